// Seven-segment digit control: a transparent child widget (no background of its own, so
// overlapping neighbours do not erase each other) that shows one character or a set of segments.
#pragma once

#include <QColor>
#include <QObject>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "DigitGeometry.h"

// A pen or brush object owned by a digit: a colour whose effective change notifies the owner.
class TGraphicsObject : public QObject {
    Q_OBJECT

public:
    explicit TGraphicsObject(QColor color, QObject* parent = nullptr)
        : QObject(parent), color_(color) {}
    QColor Color() const { return color_; }
    // Writing the colour it already has is no change and notifies nobody.
    void SetColor(const QColor& color);

signals:
    void Changed();

private:
    QColor color_;
};

using TPen = TGraphicsObject;
using TBrush = TGraphicsObject;

class TDigit : public QWidget {
    Q_OBJECT

public:
    using MouseMoveHandler =
        std::function<void(TDigit* sender, Qt::KeyboardModifiers, Qt::MouseButtons, int x, int y)>;

    explicit TDigit(QWidget* parent = nullptr);

    TBars Bars() const { return bars_; }
    void SetBars(TBars bars);
    TPen* OnPen() const { return onPen_; }
    void SetOnPen(TPen* pen);
    TPen* OffPen() const { return offPen_; }
    void SetOffPen(TPen* pen);
    TBrush* OnBrush() const { return onBrush_; }
    void SetOnBrush(TBrush* brush);
    TBrush* OffBrush() const { return offBrush_; }
    void SetOffBrush(TBrush* brush);
    // Character code 0 after Bars was written or a character was not accepted.
    char Value() const { return value_; }
    void SetValue(char value);
    int Shift() const { return shift_; }
    void SetShift(int shift);
    MouseMoveHandler OnMouseMove;

    // Number of repaints so far (every effective change repaints at once).
    int RepaintCount() const { return repaintCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Paint();
    void RepaintNow();
    void replaceObject(TGraphicsObject*& slot, TGraphicsObject* object);

    TBars bars_ = 0;
    TPen* onPen_;
    TPen* offPen_;
    TBrush* onBrush_;
    TBrush* offBrush_;
    char value_ = 0;
    int shift_ = 2;
    int repaintCount_ = 0;
};
