#include "TCounterFrm.h"

#include <QCloseEvent>

TCounterFrm::TCounterFrm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("CounterFrm"));
    setWindowTitle(QStringLiteral("Режим поллинга"));
}

void TCounterFrm::SetCounter2(std::uint8_t, const std::string&) {}

void TCounterFrm::FormClose() { emit Closed(); }

void TCounterFrm::closeEvent(QCloseEvent* event) {
    FormClose();
    QDialog::closeEvent(event);
}
