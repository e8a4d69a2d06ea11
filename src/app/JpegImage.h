// Decodes the program's JPEG pictures with libjpeg.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes a JPEG held in memory into an RGB image. Damaged or truncated data (libjpeg errors
// and warnings alike) gives a null image and, when error is given, libjpeg's message.
QImage DecodeJpeg(const QByteArray& data, QString* error = nullptr);
