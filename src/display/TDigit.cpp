#include "TDigit.h"

#include <QMouseEvent>
#include <QPaintEvent>

void TGraphicsObject::SetColor(const QColor& color) {
    if (color == color_) {
        return;
    }
    color_ = color;
    emit Changed();
}

TDigit::TDigit(QWidget* parent)
    : QWidget(parent),
      onPen_(new TPen(Qt::black, this)),
      offPen_(new TPen(QColor(0x80, 0x80, 0x80), this)),
      onBrush_(new TBrush(QColor(0x80, 0x80, 0x80), this)),
      offBrush_(new TBrush(QColor(0xC0, 0xC0, 0xC0), this)) {
    resize(18, 30);
}

void TDigit::SetBars(TBars) {}
void TDigit::SetOnPen(TPen*) {}
void TDigit::SetOffPen(TPen*) {}
void TDigit::SetOnBrush(TBrush*) {}
void TDigit::SetOffBrush(TBrush*) {}
void TDigit::SetValue(char) {}
void TDigit::SetShift(int) {}
void TDigit::paintEvent(QPaintEvent*) {}
void TDigit::mouseMoveEvent(QMouseEvent*) {}
void TDigit::Paint() {}
void TDigit::RepaintNow() {}
void TDigit::replaceObject(TGraphicsObject*&, TGraphicsObject*) {}
