// Several devices on one line: the bus window and its menu item, the line lent to it, the question
// before "Записать адрес" goes to every device, a garbled broadcast answer named, and letting go
// of the port.
#include <QKeySequence>
#include <QMenu>

#include "ErrorDisplay.h"
#include "Frame.h"
#include "PortStatus.h"
#include "ProtocolState.h"
#include "Requests.h"
#include "TBusFrm.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TrafficLog.h"

void TConfigUtilFrm::buildBusItems() {
    BusItem = N3->addAction(tr("Устройства на линии"));
    BusItem->setObjectName(QStringLiteral("BusItem"));
    BusItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    PortReleaseItem = N3->addAction(tr("Отключиться от порта"));
    PortReleaseItem->setObjectName(QStringLiteral("PortReleaseItem"));
}

void TConfigUtilFrm::connectBus() {
    connect(BusItem, &QAction::triggered, this,
            [this] { Guarded(this, [this] { BusItemClick(); }); });
    connect(PortReleaseItem, &QAction::triggered, this,
            [this] { Guarded(this, [this] { PortReleaseItemClick(); }); });
    for (auto signal : {&TComPort::Opened, &TComPort::Closed, &TComPort::DeviceLost}) {
        connect(ComPort, signal, this, &TConfigUtilFrm::forgetLine);
    }
}

void TConfigUtilFrm::BusItemClick() {
    if (busFrm_ == nullptr) {
        busFrm_ = new TBusFrm(this);
    }
    busFrm_->show();
    busFrm_->raise();
    busFrm_->activateWindow();
}

// ---- the line lent to a window beside the design ----

bool TConfigUtilFrm::BorrowLine(std::function<void(const ByteString&)> onBytes) {
    if (!ComPort->PortOpen() || lineBorrower_) {
        return false;
    }
    pollingPaused_ = PollingTimer->isActive();
    PollingTimer->stop();
    lineBorrower_ = std::move(onBytes);
    return true;
}

void TConfigUtilFrm::ReturnLine() {
    lineBorrower_ = nullptr;
    if (pollingPaused_) {
        pollingPaused_ = false;
        if (!portReleased_) {
            PollingTimer->start();
        }
    }
}

bool TConfigUtilFrm::SendOnLine(const ByteString& frame, const QString& cause) {
    if (!ComPort->PortOpen()) {
        Traffic()->AddNotSent(portStatus->Text());
        return false;
    }
    Traffic()->AddRequest(frame, cause);
    try {
        ComPort->WriteBytes(frame);
    } catch (const Exception& e) {
        Traffic()->AddWriteFailure(QString::fromStdString(e.Message()));
        throw;
    }
    return true;
}

void TConfigUtilFrm::SetAddressField(std::uint8_t address) {
    Addr_Edit->setText(QString::fromLatin1(AddressText(address).c_str()));
}

// ---- what is known of the line ----

void TConfigUtilFrm::NoteDevicesSeen(int devices, bool wholeLine) {
    scanDevicesSeen_ = devices;
    if (wholeLine && devices <= 1) {
        // Every address was asked and at most one answered: the garbled answer is explained
        // (a noisy line, a device since removed).
        garbledBroadcast_ = false;
        lineNote_.clear();
        showPortStatus();
    }
}

int TConfigUtilFrm::DevicesSeen() const {
    return std::max(scanDevicesSeen_, garbledBroadcast_ ? 2 : 0);
}

void TConfigUtilFrm::noteGarbledBroadcast() {
    garbledBroadcast_ = true;
    lineNote_ = tr("ответили несколько устройств — выберите адрес");
    Traffic()->AddCollision(lineNote_);
    showPortStatus();
}

void TConfigUtilFrm::forgetLine() {
    scanDevicesSeen_ = 0;
    garbledBroadcast_ = false;
    lineNote_.clear();
    if (busFrm_ != nullptr) {
        busFrm_->ClearResult();
    }
    showPortStatus();
}

QString TConfigUtilFrm::PortStatusText() const {
    return lineNote_.isEmpty() ? portStatus->Text()
                               : lineNote_ + QStringLiteral(" · ") + portStatus->Text();
}

bool TConfigUtilFrm::confirmBroadcastAddressWrite() {
    const int seen = DevicesSeen();
    if (seen < 2) {
        return true;
    }
    RequestFields fields;
    fields.Addr_Edit = Addr_Edit->text().toStdString();
    ByteString frame;
    try {
        frame = WriteAddressRequest(fields);
    } catch (const Exception&) {
        return true;  // the request itself reports the field as the design has it
    }
    const QString address = QString::fromLatin1(AddressText(ByteAt(frame, 3)).c_str());
    const QString seenText =
        scanDevicesSeen_ >= 2
            ? tr("При поиске на линии найдено устройств: %1.").arg(scanDevicesSeen_)
            : tr("На запрос к общему адресу FF ответили сразу несколько устройств (не меньше "
                 "двух).");
    const QString text =
        seenText + QStringLiteral("\n\n") +
        tr("«Записать адрес» отправляется на общий адрес FF: все устройства на линии получат адрес "
           "%1, и различить их будет нельзя. Одно устройство выбирается в окне «Устройства на "
           "линии» (Ctrl+B).")
            .arg(address) +
        QStringLiteral("\n\n") + tr("Записать адрес %1 всем устройствам?").arg(address);
    return MessageBoxes::Ask(this, tr("Несколько устройств на линии"), text, tr("Записать всем"));
}

// ---- letting go of the port ----

void TConfigUtilFrm::PortReleaseItemClick() {
    if (!portReleased_) {
        PollEnd();
        TimerAnswer->stop();  // no answer can come to a request still waiting
        portReleased_ = true;
        portStatus->SetReleased(true);
        ComPort->SetPortOpen(false);
        PortReleaseItem->setText(tr("Подключиться к порту"));
        LogPortEvent(tr("порт освобождён по команде пользователя"));
        emit portReleasedChanged(true);
        return;
    }
    portReleased_ = false;
    portStatus->SetReleased(false);
    PortReleaseItem->setText(tr("Отключиться от порта"));
    emit portReleasedChanged(false);
    OpenPortOrShowConnectionError([this] { ComPort->SetPortOpen(true); });
}
