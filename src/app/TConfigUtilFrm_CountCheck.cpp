// The counting check of the main window: its menu item, its window, and its requests, which go
// out through the same transmit buffer and come back through the same receiver as the buttons'.
#include "ErrorDisplay.h"
#include "PortStatus.h"
#include "ProtocolState.h"
#include "Requests.h"
#include "TBusFrm.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TCountCheckFrm.h"
#include "TrafficLog.h"

void TConfigUtilFrm::CountCheckItemClick() {
    if (countCheckFrm_ == nullptr) {
        CheckLink link;
        link.address = [this] { return AddressByte(Addr_Edit->text().toStdString()); };
        link.send = [this](CheckAsk ask, std::uint8_t address) {
            return sendCheckRequest(ask, address);
        };
        // What a scan (the bus window) or a garbled answer to FF has shown of the line.
        link.line = [this] {
            CheckLine line;
            line.devicesSeen = DevicesSeen();
            if (busFrm_ != nullptr) {
                line.found = busFrm_->FoundAddresses();
            }
            line.garbled = scanDevicesSeen_ < 2 && garbledBroadcast_;
            return line;
        };
        countCheckFrm_ = new TCountCheckFrm(std::move(link), this);
        connect(this, &TConfigUtilFrm::AnswerAccepted, countCheckFrm_,
                [this](const Answer& answer) {
                    Guarded(this, [this, &answer] { countCheckFrm_->TakeAnswer(answer); });
                });
        connect(portStatus, &PortStatus::Event, countCheckFrm_,
                [this](PortEvent kind, const QString&) {
                    Guarded(this, [this, kind] {
                        if (kind == PortEvent::Lost) {
                            countCheckFrm_->PortLost();
                        } else if (kind == PortEvent::Replugged) {
                            countCheckFrm_->PortBack();
                        }
                    });
                });
        // Letting go of the port ("Отключиться от порта") pauses the check with a gap.
        connect(this, &TConfigUtilFrm::portReleasedChanged, countCheckFrm_, [this](bool released) {
            Guarded(this, [this, released] { countCheckFrm_->PortReleased(released); });
        });
        countCheckFrm_->PortReleased(PortReleased());
    }
    if (!countCheckFrm_->Running()) {
        countCheckFrm_->StartCheck();
    }
    countCheckFrm_->show();
    countCheckFrm_->raise();
    countCheckFrm_->activateWindow();
}

bool TConfigUtilFrm::sendCheckRequest(CheckAsk ask, std::uint8_t address) {
    if (!ComPort->PortOpen() || PortReleased() || LineBorrowed()) {
        return false;  // the gap shows it; the port status (or the bus window) says why
    }
    RequestFields fields;
    fields.Addr_Edit = AddressText(address);
    ByteString frame;
    switch (ask) {
        case CheckAsk::Description:
            frame = DeviceInfoRequest(address);
            break;
        case CheckAsk::Jitter:
            frame = ReadJitterRequest(fields);
            break;
        case CheckAsk::Sensitivity:
            frame = ReadSensitivityRequest(fields);
            break;
        case CheckAsk::Counters:
            frame = PollingRequest(fields);
            break;
    }
    Transmitter().SetOutData(frame);
    Traffic()->AddRequest(Transmitter().OutData(), tr("проверка счёта"));
    WriteToPort();
    return true;
}
