// Seven-segment digit control: a transparent child widget (no background of its own, so
// overlapping neighbours do not erase each other) that shows one character or a set of segments.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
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

    // Size 18 x 30, Shift 2, Value and Bars 0; black/grey on, grey/silver off.
    explicit TDigit(QWidget* parent = nullptr);

    // Every write below that changes nothing does nothing; an effective change repaints at once.
    // A different set of segments sets Value to 0.
    TBars Bars() const { return bars_; }
    void SetBars(TBars bars);
    // Pen and brush writes: another object is referred to (not owned, not subscribed to) and the
    // digit repaints; nullptr is ignored. When a referred-to object is destroyed, the digit draws
    // with its own object again.
    TPen* OnPen() const { return inUse(onPen_, ownOnPen_); }
    void SetOnPen(TPen* pen);
    TPen* OffPen() const { return inUse(offPen_, ownOffPen_); }
    void SetOffPen(TPen* pen);
    TBrush* OnBrush() const { return inUse(onBrush_, ownOnBrush_); }
    void SetOnBrush(TBrush* brush);
    TBrush* OffBrush() const { return inUse(offBrush_, ownOffBrush_); }
    void SetOffBrush(TBrush* brush);
    // Character code 0 after Bars was written or a character was not accepted. An accepted
    // character replaces Bars; one that is not accepted leaves Bars (and the figure) as it was.
    char Value() const { return value_; }
    void SetValue(char value);
    int Shift() const { return shift_; }
    void SetShift(int shift);
    // Called on every mouse move over the digit (mouse tracking is on). It runs inside Qt's event
    // delivery, so whoever assigns it keeps exceptions inside (Guarded in the application).
    MouseMoveHandler OnMouseMove;

    // Number of immediate repaints requested so far (every effective change repaints at once).
    int RepaintCount() const { return repaintCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Paint();
    void RepaintNow();
    void replaceObject(QPointer<TGraphicsObject>& slot, TGraphicsObject* object);
    TGraphicsObject* inUse(const QPointer<TGraphicsObject>& slot, TGraphicsObject* own) const;
    void OwnObjectChanged(TGraphicsObject* object);

    TBars bars_ = 0;
    // The digit's own pen and brush objects (children of the digit)...
    TPen* ownOnPen_;
    TPen* ownOffPen_;
    TBrush* ownOnBrush_;
    TBrush* ownOffBrush_;
    // ...and the ones it draws with: its own, or objects handed in through the setters.
    QPointer<TPen> onPen_;
    QPointer<TPen> offPen_;
    QPointer<TBrush> onBrush_;
    QPointer<TBrush> offBrush_;
    char value_ = 0;
    int shift_ = 2;
    int repaintCount_ = 0;
};
