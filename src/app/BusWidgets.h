// What the bus window and the addressing window share: the address fields, the names of
// controls, and the status line.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QWidget;

// A hexadecimal address field of one or two digits, named `name`.
QLineEdit* MakeAddressEdit(QWidget* parent, const char* name, const QString& text);
// The field's address, 00..FE; nothing for anything else.
std::optional<std::uint8_t> FieldAddress(const QLineEdit* edit);
// The address as two hexadecimal digits.
QString HexAddress(std::uint8_t value);
// Shows text in the status line, red when it tells a problem, else in the window's text colour.
void ShowStatusLine(QLabel* label, const QString& text, bool problem);
