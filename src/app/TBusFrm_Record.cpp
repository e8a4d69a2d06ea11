// The bus window's "Записать в журнал": the vehicle's fleet number and a door for each device
// the last scan found alone, then each device's debounce, mode and sensitivity read at its own
// address, one request after another while the line is borrowed, and the vehicle stored in the
// commissioning records (the local file when the server cannot be reached).
#include <QLabel>
#include <QPushButton>

#include "BusWidgets.h"
#include "ErrorDisplay.h"
#include "LineSession.h"
#include "PortTypes.h"
#include "Requests.h"
#include "TBusFrm.h"
#include "TComPort.h"
#include "ValueText.h"

// Builds a vehicle record in recordVehicle_, completes it over the line and stores it whole or not
// at all. RecordVehicle fills in what the dialog and the last scan know and queues two reads per
// device in recordReads_. recordStep sends the read at the front of the queue, and its callback
// writes the answer into the device, removes the read and calls recordStep again. An empty queue
// leads to endRecord without a reason, which is what permits storing; a reason means the record is
// dropped.
void TBusFrm::RecordVehicle() {
    const std::vector<std::uint8_t> found = FoundAddresses();
    if (Busy() || scanning_ || found.empty()) {
        return;
    }
    const QString config = link_.configPath ? link_.configPath() : QString();
    TRecordDlg dialog(found, RecordsTechnicianOf(config), this);
    // Nothing has been changed or borrowed yet, so declining the dialog leaves no trace, and
    // recordFinished is not emitted.
    if (!askRecord_(dialog)) {
        return;
    }
    recordVehicle_ = VehicleRecord();
    recordVehicle_.fleetNumber = dialog.Fleet();
    recordVehicle_.technician = dialog.Technician();
    recordVehicle_.note = dialog.Note();
    const std::optional<int> baud = BaudRateValue(link_.line->Port()->BaudRate());
    recordReads_.clear();
    for (std::size_t i = 0; i < found.size(); ++i) {
        VehicleDevice d;
        // Positions are matched to devices by index, so found must keep the order in which the
        // dialog received it.
        d.position = dialog.Position(i);
        d.address = found[i];
        for (const BusDevice& device : scan_.Devices()) {
            if (device.address == found[i]) {
                d.description = QString::fromStdString(
                    DescriptionText(device.description, DescriptionTrim::Whitespace));
            }
        }
        // A speed without a known number leaves the field at its default.
        if (baud && *baud > 0) {
            d.baud = *baud;
        }
        recordVehicle_.devices.push_back(d);
        // Devices 0 and 1 queue as (0, false), (0, true), (1, false), (1, true): debounce and mode
        // first, then sensitivity, device by device.
        recordReads_.push_back({i, false});
        recordReads_.push_back({i, true});
    }
    if (!borrowLine()) {
        emit recordFinished(false);  // the status says why: nothing stored
        return;
    }
    recording_ = true;
    updateButtons();
    recordStep();
}

void TBusFrm::recordStep() {
    if (recordReads_.empty()) {
        endRecord(QString());
        return;
    }
    // Copied out of the queue, because the callback erases this entry while it still needs both
    // values.
    const auto [index, sensitivity] = recordReads_.front();
    // The cast loses nothing: RecordVehicle filled each address from a single byte.
    const std::uint8_t address = static_cast<std::uint8_t>(recordVehicle_.devices[index].address);
    showStatus(tr("Запись в журнал: настройки устройства %1.").arg(HexAddress(address)), false);
    const AnswerKind kind = sensitivity ? AnswerKind::Sensitivity : AnswerKind::Jitter;
    try {
        exchange(
            sensitivity ? ReadSensitivity(address) : ReadJitter(address),
            tr("запись в журнал: устройство %1").arg(HexAddress(address)), kAnswerMs,
            [address, kind](const Answer& a) { return a.Sender == address && a.Kind() == kind; },
            [this, index = index, sensitivity = sensitivity, address](const Outcome& o) {
                if (o.notSent) {
                    endRecord(o.deviceLost
                                  ? tr("Не записано в журнал: устройство отключено от компьютера.")
                                  : tr("Не записано в журнал: порт закрыт."));
                    return;
                }
                // One missing answer ends the whole job, so a vehicle with settings only partly
                // read is never stored. There is no second try.
                if (!o.answer) {
                    endRecord(tr("Не записано в журнал: устройство %1 не ответило.")
                                  .arg(HexAddress(address)));
                    return;
                }
                VehicleDevice& d = recordVehicle_.devices[index];
                if (sensitivity) {
                    d.sensitivity = SensitivityValue(o.answer->SensitivityByte);
                } else {
                    d.debounce = o.answer->JitterDelay;
                    d.mode = QString::fromStdString(CountingModeWord(o.answer->JitterMode));
                }
                // Removed only once its answer is in the record, so an empty queue means that
                // every read succeeded.
                recordReads_.erase(recordReads_.begin());
                recordStep();
            });
    } catch (...) {
        // Gives the line back and clears recording_ before the error travels on; otherwise Busy
        // would stay true and block the window's other actions.
        endRecord(tr("Не записано в журнал: ошибка записи в порт."));
        throw;
    }
}

void TBusFrm::endRecord(const QString& reason) {
    dropExchange();
    recording_ = false;
    recordReads_.clear();
    // The line is returned before the record is stored, so it is not held while the storing runs.
    returnLine();
    bool stored = false;
    if (reason.isEmpty()) {
        const QString config = link_.configPath ? link_.configPath() : QString();
        const RecordOutcome outcome = StoreVehicleRecord(recordVehicle_, RecordsLocationOf(config));
        stored = outcome.stored;
        // A record kept only locally is stored, yet still shown as a problem, so that the user
        // notices it.
        showStatus(outcome.text, !outcome.stored || outcome.local);
    } else {
        showStatus(reason, true);
    }
    updateButtons();
    emit recordFinished(stored);
}
