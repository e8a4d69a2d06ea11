// The window "Устройства на линии": scans an address range of the line session's port,
// lists every device found (address, description, counters) and every address where several
// devices answer at once, puts a chosen device's address into the main window's address field, and
// gives one device a new address by AddressChange's rules (its old address answered by it alone,
// the new one free). While it asks, the line is the window's: polling pauses and resumes
// afterwards. The numbers and rules are BusScan's and AddressChange's; every request is an
// exchange of the line session.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "AddressChange.h"
#include "BaudSearch.h"
#include "BusMemory.h"
#include "BusScan.h"
#include "ByteString.h"
#include "Receiver.h"
#include "TRecordDlg.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class LineSession;
class TAssignFrm;
struct ExchangeOutcome;

// What the bus window needs of the program around it.
struct BusLink {
    LineSession* line = nullptr;
    // The port's state in words, for "the port is not open".
    std::function<QString()> portStatusText;
    // Puts a device's address into the address the other requests use.
    std::function<void(std::uint8_t)> setAddressField;
    // A scan saw this many devices; wholeLine: it asked 00..FE to the end.
    std::function<void(int devices, bool wholeLine)> noteDevicesSeen;
    // Ends polling (before a profile is applied).
    std::function<void()> pollEnd;
    // Asks for a profile and applies it to the devices (collisions named and skipped), in a
    // window modal to `over`.
    std::function<void(const std::vector<std::uint8_t>& addresses,
                       const std::vector<std::uint8_t>& collisions, QWidget* over)>
        applyProfile;
    // The open line's settings changed here (a speed kept after a search): the port's state and
    // the traffic log say so.
    std::function<void()> lineSettingsChanged;
    // The factory address of new sensors last used (kept in config.ini), and a new one to keep.
    std::function<std::uint8_t()> factoryAddress;
    std::function<void(std::uint8_t)> keepFactoryAddress;
    // The bus as last seen (kept in config.ini): shown until this run's first scan; a scan that
    // ran to its end and the device chosen replace it.
    std::function<BusMemory()> memory;
    std::function<void(const BusMemory&)> keepMemory;
    // Starts a counting check of these devices at once (a vehicle's doors, in this order).
    std::function<void(const std::vector<std::uint8_t>& addresses)> countCheck;
    // The settings file whose [RECORDS] names the records database and the technician; not set:
    // the local file and the login name.
    std::function<QString()> configPath;
};

class TBusFrm : public QWidget {
    Q_OBJECT

public:
    // The window's answer time: the wait for each request of an address change (the free-address
    // check waits longer, AddressChange::WaitMs) and for late answers after a scan's last address.
    static constexpr int kAnswerMs = 300;

    TBusFrm(BusLink link, QWidget* parent);
    ~TBusFrm() override;

    // The addresses of the selected devices that answered alone (collisions excluded), ascending.
    std::vector<std::uint8_t> SelectedAddresses() const;
    // The addresses of every device the last scan found alone, ascending.
    std::vector<std::uint8_t> FoundAddresses() const;
    // The addresses where the last scan heard several devices at once, ascending.
    std::vector<std::uint8_t> CollisionAddresses() const;
    // An empty row under the window's buttons for further actions on the selected devices.
    QHBoxLayout* ActionRow() const { return actionRow_; }

    // The last scan (or the one running).
    const BusScan& Scan() const { return scan_; }
    // A scan, a speed search or a renumbering is using the line.
    bool Busy() const {
        return pending_ != 0 || searchingBaud_ || resetting_ || live_ || recording_;
    }
    // The last speed search (or the one running).
    const BaudSearch& Search() const { return search_; }

    // The buttons' actions.
    void StartScan();
    void CancelScan();
    // Puts the selected device's address into the main window's address field and closes.
    void ChooseSelected();
    // Gives the selected device the address in NewAddressEdit, once that address is found free.
    void RenumberSelected();
    // The port changed: the list no longer describes the line.
    void ClearResult();
    // Ask for a profile and open the apply window over this one for the selected devices, or for
    // every device found (the collisions named there and skipped). The apply window is modal to
    // this one, so nothing here uses the line while it writes.
    void ApplyProfileToSelected();
    void ApplyProfileToAll();
    // Looks for the line speed of a device whose speed is not known: one broadcast description
    // request at each speed (the port's own first, then fastest first) until one is answered
    // clean. The port goes back to its own speed at the end; a speed found is offered with
    // KeepBaudButton. "Остановить" ends it.
    void FindBaud();
    // The port takes the speed the last search found and keeps it (config.ini gets it when the
    // program ends, as with the settings dialog).
    void KeepFoundBaud();
    // After a question, reads the counters of every device the last scan found alone with
    // reset, one request to each device's own address (collisions skipped); the list shows what
    // each had before the reset.
    void ResetAllCounters();
    // A counting check of the selected devices at once, one door each (collisions left out);
    // live polling ends first, as the check polls them itself, and the window closes, as it
    // would block the check's window.
    void CheckSelected();
    // Polls every device the last scan found alone, in turn, while `on`: rounds every kRoundMs
    // (back to back, with the reason said, when a round takes longer on the line), the list's
    // counters and door updating in place, a device that stops answering greyed until it answers
    // again. The line is the window's meanwhile (the main window's polling pauses).
    void SetLivePolling(bool on);
    bool LivePolling() const { return live_; }
    // Devices that did not answer their last poll.
    const std::vector<std::uint8_t>& SilentDevices() const { return liveSilent_; }
    static constexpr int kRoundMs = 300;
    // Opens "Адресация новых датчиков" over this window (modal to it); the addresses of the last
    // scan are never handed out there.
    void OpenAssign();
    TAssignFrm* AssignWindow() const { return assignFrm_; }
    // "Записать в журнал": asks the fleet number and a door for each device the last scan found
    // alone (TRecordDlg), reads each one's debounce, mode and sensitivity over the line, then
    // stores the vehicle; a device that does not answer stores nothing.
    void RecordVehicle();
    // How the record's dialog is asked (tests fill it); default: exec.
    void SetRecordAsker(RecordAsker asker) { askRecord_ = std::move(asker); }
    QPushButton* RecordButton = nullptr;  // in ActionRow()

    // ---- controls (objectName = the name) ----
    QLineEdit* FromEdit = nullptr;
    QLineEdit* ToEdit = nullptr;
    QPushButton* ScanButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QProgressBar* Progress = nullptr;
    QTreeWidget* DeviceList = nullptr;
    QLabel* StatusLabel = nullptr;
    QPushButton* ChooseButton = nullptr;
    QLineEdit* NewAddressEdit = nullptr;
    QPushButton* RenumberButton = nullptr;
    QPushButton* ApplySelectedButton = nullptr;  // in ActionRow()
    QPushButton* ApplyAllButton = nullptr;       // in ActionRow()
    QPushButton* ResetAllButton = nullptr;       // in ActionRow()
    QPushButton* CheckSelectedButton = nullptr;  // "Проверка счёта выбранных…"
    QPushButton* FindBaudButton = nullptr;
    QPushButton* AssignButton = nullptr;
    QPushButton* LiveButton = nullptr;      // checkable: "Опрашивать все"
    QPushButton* KeepBaudButton = nullptr;  // shown while a speed found can be kept

signals:
    // A scan ended (finished, cancelled or cut short by the port).
    void scanFinished();
    // A renumbering ended; ok: the device took the new address.
    void renumberFinished(bool ok);
    // One round of live polling ended (every device asked once).
    void liveRoundFinished();
    // A speed search ended (found, not found, stopped or cut short by the port).
    void baudSearchFinished();
    // The counters of every device found were read with reset (or the port cut it short).
    void resetAllFinished();
    // "Записать в журнал" ended (stored, or why not: the status line says).
    void recordFinished(bool stored);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // What one request got: its answer, or whether bytes came that made none.
    struct Outcome {
        std::optional<Answer> answer;
        bool garbled = false;
        bool notSent = false;     // the port was closed
        bool deviceLost = false;  // notSent because the device vanished
        // Valid answers that were not the one asked for (late answers, other devices).
        std::vector<Answer> others;
    };
    using Matches = std::function<bool(const Answer&)>;
    using Done = std::function<void(const Outcome&)>;

    // Sends request (cause: for the traffic log) and waits up to timeoutMs for an answer that
    // matches; then done runs with what came. The line must be borrowed.
    void exchange(const ByteString& request, const QString& cause, int timeoutMs, Matches matches,
                  Done done);
    // Listens up to ms milliseconds without sending (late answers); then done runs.
    void listen(int ms, Done done);
    void told(const ExchangeOutcome& outcome, const Done& done);
    // A valid answer that was not the one waited for.
    void passedOver(const Answer& answer);
    // Ends the exchange on the line, if any, without its done.
    void dropExchange();

    bool borrowLine();
    void returnLine();
    void scanStep();
    void endScan(const QString& reason);
    void showScan();
    // The bus as last seen, greyed, before this run's first scan.
    void showRemembered();
    // The status line for it; empty when nothing is kept.
    QString rememberedText() const;
    void showStatus(const QString& text, bool problem);
    void updateButtons();
    // The selected devices a counting check can take: the collisions left out.
    std::vector<std::uint8_t> checkable() const;
    // The address change's next request, or its end.
    void renumberStep();
    void endRenumber();
    int scanTimeoutMs() const;
    // The speed search's steps (TBusFrm_Baud.cpp).
    void baudStep();
    void endBaud(const QString& reason);
    // The port back at the speed it had before the search.
    void restoreRate();
    // Live polling's steps (TBusFrm_Live.cpp).
    void liveStep();
    void liveShow(std::uint8_t address, const Answer* answer);
    void endLive(const QString& reason);
    // The reset of every device's counters, one device at a time (TBusFrm_Reset.cpp).
    void resetStep();
    void endReset(const QString& reason);
    // "Записать в журнал" (TBusFrm_Record.cpp).
    void recordStep();
    void endRecord(const QString& reason);

    BusLink link_;
    BusScan scan_;
    quint64 pending_ = 0;  // the exchange on the line (or waiting its turn)
    std::optional<AddressChange> change_;
    bool lineBorrowed_ = false;
    bool scanning_ = false;
    BaudSearch search_;
    bool searchingBaud_ = false;
    std::optional<TBaudRate> rateBefore_;  // while a search runs: the port's own speed
    std::optional<TBaudRate> foundRate_;   // the last search's speed, until kept or searched again
    // While counters are reset: the devices still to reset, and what came so far.
    std::vector<std::uint8_t> toReset_;
    std::vector<std::uint8_t> resetSilent_;
    int resetDone_ = 0;
    bool resetting_ = false;
    // While "Записать в журнал" reads: the vehicle, the reads still to make (device, ask).
    bool recording_ = false;
    VehicleRecord recordVehicle_;
    std::vector<std::pair<std::size_t, bool>> recordReads_;  // device index; true: sensitivity
    RecordAsker askRecord_ = ExecRecordDlg;
    QHBoxLayout* actionRow_ = nullptr;
    TAssignFrm* assignFrm_ = nullptr;  // made when first opened
    bool live_ = false;
    std::vector<std::uint8_t> liveDevices_;
    std::size_t liveNext_ = 0;
    std::vector<std::uint8_t> liveSilent_;
    QElapsedTimer liveClock_;
    qint64 roundStart_ = 0;
    bool slowSaid_ = false;
    QTimer* liveTimer_ = nullptr;
};
