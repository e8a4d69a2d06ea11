/*
 * Makes fields that accept up to two hexadecimal digits, turns their text back into an address and
 * colours status messages. The validator also lets through an empty field and FF, so callers rely
 * on FieldAddress to turn those down.
 */
#include "BusWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "BusScan.h"
#include "Receiver.h"

QLineEdit* MakeAddressEdit(QWidget* parent, const char* name, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,2}")), edit));
    edit->setMaxLength(2);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 12);
    return edit;
}

std::optional<std::uint8_t> FieldAddress(const QLineEdit* edit) {
    bool ok = false;
    const uint value = edit->text().toUInt(&ok, 16);
    // "1f" gives 31 and passes; "FF" can be typed but lies above kLast, so it yields no address.
    if (!ok || edit->text().isEmpty() || value > BusScan::kLast) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

QString HexAddress(std::uint8_t value) {
    return QString::fromLatin1(AddressText(value).c_str());
}

void ShowStatusLine(QLabel* label, const QString& text, bool problem) {
    label->setText(text);
    QPalette palette = label->palette();
    const QWidget* window = label->window();
    // The normal colour comes from the window, because the label's own palette may still hold the
    // red of an earlier problem.
    palette.setColor(QPalette::WindowText, problem ? QColor(0xC0, 0x00, 0x00)
                                                   : window->palette().color(QPalette::WindowText));
    label->setPalette(palette);
}
