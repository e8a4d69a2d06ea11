// The counting check of the main window: its menu item, its window, and its requests, which take
// their turn on the line with the buttons' and polling's; each answer goes back to the check that
// asked for it (and is shown in the main window as every answer is).
#include "ErrorDisplay.h"
#include "LineSession.h"
#include "PortStatus.h"
#include "Requests.h"
#include "TBusFrm.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TCountCheckFrm.h"
#include "TrafficLog.h"

void TConfigUtilFrm::CountCheckItemClick() {
    makeCountCheckFrm();
    if (!countCheckFrm_->Running()) {
        countCheckFrm_->StartCheck();
    }
    countCheckFrm_->show();
    countCheckFrm_->raise();
    countCheckFrm_->activateWindow();
}

void TConfigUtilFrm::CountCheckOf(const std::vector<std::uint8_t>& addresses) {
    makeCountCheckFrm();
    countCheckFrm_->StartCheckOf(addresses);
    countCheckFrm_->show();
    countCheckFrm_->raise();
    countCheckFrm_->activateWindow();
}

void TConfigUtilFrm::makeCountCheckFrm() {
    if (countCheckFrm_ == nullptr) {
        CheckLink link;
        link.address = [this] { return AddressByte(Addr_Edit->text().toStdString()); };
        link.send = [this](CheckAsk ask, std::uint8_t address) {
            return sendCheckRequest(ask, address, [this](const Answer& answer) {
                Guarded(this, [this, &answer] { countCheckFrm_->TakeAnswer(answer); });
            });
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
        // "Записать в журнал": the records database and technician config.ini names.
        link.configPath = [this] { return ConfigFilePath(); };
        countCheckFrm_ = new TCountCheckFrm(std::move(link), this);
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
}

bool TConfigUtilFrm::sendCheckRequest(CheckAsk ask, std::uint8_t address,
                                      std::function<void(const Answer&)> take) {
    if (!ComPort->PortOpen() || PortReleased() || !line_->Available(countCheckFrm_)) {
        return false;  // the gap shows it; the port status (or the bus window) says why
    }
    // Each device of the check has one request at a time: the last one still waits for its turn
    // or its answer.
    const auto last = checkExchanges_.find(address);
    if (last != checkExchanges_.end() && line_->Pending(last->second)) {
        return false;
    }
    ByteString frame;
    switch (ask) {
        case CheckAsk::Description:
            frame = DeviceInfoRequest(address);
            break;
        case CheckAsk::Jitter:
            frame = ReadJitter(address);
            break;
        case CheckAsk::Sensitivity:
            frame = ReadSensitivity(address);
            break;
        case CheckAsk::Counters:
            frame = ReadCounters(address, false);
            break;
    }
    LineSession::Request request;
    request.frame = frame;
    request.cause = tr("проверка счёта");
    request.timeoutMs = TCountCheckFrm::kPollIntervalMs;
    request.done = [take = std::move(take)](const ExchangeOutcome& outcome) {
        if (outcome.status == ExchangeOutcome::Status::Answered) {
            take(outcome.answer);
        }
    };
    checkExchanges_[address] = line_->Ask(countCheckFrm_, std::move(request));
    return true;
}
