/*
 * Draws a seven-segment figure from a set of bits, one per segment. SetValue translates a
 * character into that set and SetBars writes it directly. Effective changes to the figure, the
 * slant or an object slot end in RepaintNow, which repaints synchronously through paintEvent and
 * Paint. Colour changes of the digit's own pens and brushes arrive by their Changed signal;
 * objects handed in from outside are drawn with but not watched.
 */
#include "TDigit.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPoint>

void TGraphicsObject::SetColor(const QColor& color) {
    if (color == color_) {
        return;
    }
    color_ = color;
    emit Changed();
}

TDigit::TDigit(QWidget* parent)
    : QWidget(parent),
      ownOnPen_(new TPen(Qt::black, this)),
      ownOffPen_(new TPen(QColor(0x80, 0x80, 0x80), this)),
      ownOnBrush_(new TBrush(QColor(0x80, 0x80, 0x80), this)),
      ownOffBrush_(new TBrush(QColor(0xC0, 0xC0, 0xC0), this)),
      onPen_(ownOnPen_),
      offPen_(ownOffPen_),
      onBrush_(ownOnBrush_),
      offBrush_(ownOffBrush_) {
    // No background of its own: the parent (and an overlapping neighbour) shows through wherever
    // no segment is drawn.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setMouseTracking(true);
    for (TGraphicsObject* own : {ownOnPen_, ownOffPen_, ownOnBrush_, ownOffBrush_}) {
        // The lambda remembers which object sent the signal, so OwnObjectChanged can check whether
        // that object is in use.
        connect(own, &TGraphicsObject::Changed, this, [this, own] { OwnObjectChanged(own); });
    }
    resize(18, 30);
}

TGraphicsObject* TDigit::inUse(const QPointer<TGraphicsObject>& slot, TGraphicsObject* own) const {
    // A QPointer becomes null when its object is destroyed; the own object is a child of the digit
    // and is there to fall back on.
    return slot ? slot.data() : own;
}

void TDigit::OwnObjectChanged(TGraphicsObject* object) {
    // An own object that was replaced by another is not drawn with, so its change shows nothing.
    if (object == OnPen() || object == OffPen() || object == OnBrush() || object == OffBrush()) {
        RepaintNow();
    }
}

void TDigit::SetBars(TBars bars) {
    if (bars == bars_) {
        return;
    }
    bars_ = bars;
    // Clearing the character also lets a later SetValue with the former character pass its
    // equality test and restore the figure.
    value_ = 0;
    RepaintNow();
}

void TDigit::SetValue(char value) {
    if (value == value_) {
        return;
    }
    value_ = value;
    // '1' gives 0x24, bits 2 and 5: the two right-hand segments. 'M' is not accepted, so bars_ is
    // kept, yet the digit still repaints.
    if (const std::optional<TBars> bars = CharacterBars(static_cast<unsigned char>(value))) {
        bars_ = *bars;
    } else {
        value_ = 0;  // the previous figure stays
    }
    RepaintNow();
}

void TDigit::SetShift(int shift) {
    if (shift == shift_) {
        return;
    }
    shift_ = shift;
    RepaintNow();
}

void TDigit::SetOnPen(TPen* pen) {
    replaceObject(onPen_, pen);
}
void TDigit::SetOffPen(TPen* pen) {
    replaceObject(offPen_, pen);
}
void TDigit::SetOnBrush(TBrush* brush) {
    replaceObject(onBrush_, brush);
}
void TDigit::SetOffBrush(TBrush* brush) {
    replaceObject(offBrush_, brush);
}

void TDigit::replaceObject(QPointer<TGraphicsObject>& slot, TGraphicsObject* object) {
    // An own object can be handed back to its slot after a replacement, because its signal
    // connection was kept.
    if (object == nullptr || object == slot.data()) {
        return;
    }
    slot = object;
    RepaintNow();
}

void TDigit::RepaintNow() {
    // Counts requests, not paintings: repaint() draws nothing while the widget is hidden.
    ++repaintCount_;
    repaint();  // synchronous: parent's background first, then our segments
}

void TDigit::paintEvent(QPaintEvent*) {
    Paint();
}

void TDigit::Paint() {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const TGraphicsObject* onPen = OnPen();
    const TGraphicsObject* offPen = OffPen();
    const TGraphicsObject* onBrush = OnBrush();
    const TGraphicsObject* offBrush = OffBrush();
    QPen pen(Qt::SolidLine);
    pen.setWidth(1);
    // A cosmetic pen keeps its one-pixel width under any painter transformation.
    pen.setCosmetic(true);
    std::array<QPoint, 6> points;
    for (int n = 0; n < kBarCount; ++n) {
        const TBar bar = static_cast<TBar>(n);
        // Unlit segments are drawn as well, in the off colours, so seven polygons are painted for
        // any figure.
        const bool lit = (bars_ & BarBit(bar)) != 0;
        pen.setColor((lit ? onPen : offPen)->Color());
        painter.setPen(pen);
        painter.setBrush(QBrush((lit ? onBrush : offBrush)->Color(), Qt::SolidPattern));
        // The corners are computed from the current size at each painting, so a resize leaves no
        // stale geometry.
        const SegmentPolygon polygon = SegmentPoints(width(), height(), shift_, bar);
        for (std::size_t i = 0; i < points.size(); ++i) {
            points[i] = QPoint(polygon[i].x, polygon[i].y);
        }
        painter.drawPolygon(points.data(), static_cast<int>(points.size()));
    }
}

void TDigit::mouseMoveEvent(QMouseEvent* event) {
    // Only the handler: the move is not passed on to the parent.
    event->accept();
    // Calling an empty std::function would throw std::bad_function_call. The handler gets
    // coordinates relative to the digit, rounded to whole pixels.
    if (OnMouseMove) {
        const QPoint pos = event->position().toPoint();
        OnMouseMove(this, event->modifiers(), event->buttons(), pos.x(), pos.y());
    }
}
