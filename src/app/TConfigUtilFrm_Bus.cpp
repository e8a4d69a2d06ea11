// Several devices on one line: the bus window and its menu item, the line lent to it, the reading
// and the question before "Записать адрес" goes to every device, a garbled broadcast answer
// named, and letting go of the port.
#include <QKeySequence>
#include <QMenu>
#include <QTimer>
#include <utility>

#include "BusScan.h"
#include "ErrorDisplay.h"
#include "Frame.h"
#include "LineSession.h"
#include "PortStatus.h"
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
    connect(ComPort, &TComPort::Opened, this, &TConfigUtilFrm::noteDeviceOpened);
    for (QLineEdit* field : {ed_jitter, ed_sensitivity}) {
        // A value typed in is the technician's own, not a stale one.
        connect(field, &QLineEdit::textEdited, this, [this, field] { markFresh(field); });
    }
}

void TConfigUtilFrm::BusItemClick() {
    if (busFrm_ == nullptr) {
        BusLink link;
        link.line = line_;
        link.portStatusText = [this] { return PortStatusText(); };
        link.setAddressField = [this](std::uint8_t address) { SetAddressField(address); };
        link.noteDevicesSeen = [this](int devices, bool wholeLine) {
            NoteDevicesSeen(devices, wholeLine);
        };
        link.pollEnd = [this] { PollEnd(); };
        link.applyProfile = [this](const std::vector<std::uint8_t>& addresses,
                                   const std::vector<std::uint8_t>& collisions,
                                   QWidget* over) { ApplyProfile(addresses, collisions, over); };
        link.lineSettingsChanged = [this] {
            portStatus->Refresh();
            LogPortEvent(tr("параметры линии: %1").arg(portStatus->LineText()));
        };
        link.factoryAddress = [this] { return busMemory_.factoryAddress; };
        link.keepFactoryAddress = [this](std::uint8_t address) {
            busMemory_.factoryAddress = address;
        };
        link.memory = [this] { return busMemory_; };
        link.keepMemory = [this](const BusMemory& memory) { busMemory_ = memory; };
        link.countCheck = [this](const std::vector<std::uint8_t>& addresses) {
            CountCheckOf(addresses);
        };
        // "Записать в журнал": the records database and technician config.ini names.
        link.configPath = [this] { return ConfigFilePath(); };
        busFrm_ = new TBusFrm(std::move(link), this);
    }
    busFrm_->show();
    busFrm_->raise();
    busFrm_->activateWindow();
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
    cancelAddressProbe();  // a question to a line that changed answers nothing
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

// ---- reading the line before the broadcast address write ----
//
// "Записать адрес" goes to FF: every device on the line takes the new address. Its echo cannot
// tell one device from several (every device echoes the same bytes), so the line is read first:
// FF is asked for the address and for the description. Several devices answer those with
// different bytes, which merge into a garbled frame; one device (or devices so alike that their
// answers are identical, which a shared address cannot make worse) answers cleanly.

void TConfigUtilFrm::rb_addr_writeClick() {
    if (probeStep_ != ProbeStep::None) {
        return;  // the reading before the write is under way
    }
    bool converts = true;
    try {
        RequestFields fields;
        fields.Addr_Edit = Addr_Edit->text().toStdString();
        (void)WriteAddressRequest(fields);
    } catch (const Exception&) {
        converts = false;  // the request itself reports the field as the design has it
    }
    if (!converts || DevicesSeen() >= 2) {
        // Several devices are known already: the question at once, nothing read.
        if (confirmBroadcastAddressWrite()) {
            sendAddressWrite();
        }
        return;
    }
    startAddressProbe();
}

void TConfigUtilFrm::startAddressProbe() {
    PollEnd();
    if (!line_->Borrow(this)) {
        // A closed port: the designed path (nothing sent, the time-out box); the line lent to the
        // bus window: what is known decides.
        if (confirmBroadcastAddressWrite()) {
            sendAddressWrite();
        }
        return;
    }
    // A request still waiting would lose its answer to the reading; the write restarts the wait.
    TimerAnswer->stop();
    if (buttonExchange_ != 0) {
        line_->End(std::exchange(buttonExchange_, 0));
    }
    probeSawGarble_ = false;
    askProbe(ProbeStep::Address);
}

void TConfigUtilFrm::askProbe(ProbeStep step) {
    probeStep_ = step;
    LineSession::Request request;
    request.frame = step == ProbeStep::Address ? ReadAddressRequest() : DeviceInfoRequest();
    request.cause = tr("проверка перед записью адреса");
    request.announce = false;  // a reading, not a request of the window
    const TComPort& port = *ComPort;
    request.timeoutMs = std::max(
        TimerAnswer->interval(),
        BusScan::TimeoutMs(port.BaudRate(), port.DataBits(), port.ParityBits(), port.StopBits()));
    request.done = [this](const ExchangeOutcome& outcome) {
        Guarded(this, [this, &outcome] { probeQuestionDone(outcome); });
    };
    try {
        probeExchange_ = line_->Ask(this, std::move(request));
    } catch (...) {
        cancelAddressProbe();
        throw;
    }
}

void TConfigUtilFrm::probeQuestionDone(const ExchangeOutcome& outcome) {
    probeExchange_ = 0;
    if (probeStep_ == ProbeStep::None) {
        return;  // cancelled meanwhile
    }
    if (outcome.status == ExchangeOutcome::Status::PortLost) {
        cancelAddressProbe();
        sendAddressWrite();  // the port closed under the reading: the designed path tells it
        return;
    }
    // Bytes that made no clean answer (a wrong CRC, a frame cut short, noise): several devices.
    probeSawGarble_ =
        probeSawGarble_ || outcome.garbled || outcome.status == ExchangeOutcome::Status::Mismatch;
    if (probeStep_ == ProbeStep::Address) {
        askProbe(ProbeStep::Description);
        return;
    }
    finishAddressProbe();
}

void TConfigUtilFrm::finishAddressProbe() {
    cancelAddressProbe();
    if (EndedBySignal()) {
        return;
    }
    if (probeSawGarble_) {
        noteGarbledBroadcast();
        if (!confirmBroadcastAddressWrite()) {
            return;  // nothing written
        }
    }
    // Clean answers: one device, the write at once. No answer at all: the designed path, the
    // write and then the time-out box.
    sendAddressWrite();
}

void TConfigUtilFrm::cancelAddressProbe() {
    if (probeStep_ == ProbeStep::None) {
        return;
    }
    probeStep_ = ProbeStep::None;
    if (probeExchange_ != 0) {
        line_->End(std::exchange(probeExchange_, 0));
    }
    line_->GiveBack(this);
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
