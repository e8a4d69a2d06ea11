// The window "Проверка счёта": a counting check of the device at the address field, or of several
// devices at once (the doors of a vehicle, chosen in the bus window). Opening it starts a check:
// every 300 ms it asks each device for its counters (after one reading each of the description,
// the debounce and the sensitivity, for the report), takes their answers, and shows them on a
// live chart per device beside a hand tally per device and the accuracy of the one against the
// other, per door and for the vehicle. The whole check goes to one CSV file as it happens (with an
// address column when it has several devices).
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "CheckRecord.h"
#include "CountCheck.h"
#include "Receiver.h"
#include "TRecordDlg.h"

class QComboBox;
class QLabel;
class QButtonGroup;
class QHBoxLayout;
class QPushButton;
class QTableWidget;
class QTimer;
class QVBoxLayout;
class TCountChart;

// What the program has seen of the line, for a check asked at the broadcast address FF.
struct CheckLine {
    int devicesSeen = 0;              // 0: nothing known; 2 or more: FF reaches several devices
    bool garbled = false;             // the count comes from a garbled answer to FF, not a scan
    std::vector<std::uint8_t> found;  // the devices the last scan found alone, ascending
};

// What the check needs of the main window.
struct CheckLink {
    // The device address in the address field; throws the field's conversion error.
    std::function<std::uint8_t()> address;
    // Sends one request to the address; false when the port is closed and nothing was sent.
    std::function<bool(CheckAsk, std::uint8_t)> send;
    // What is known of the line; not set: nothing.
    std::function<CheckLine()> line;
    // The settings file whose [RECORDS] names the records database and the technician; not set:
    // the local file and the login name.
    std::function<QString()> configPath;
};

// Asked before a check at FF when several devices are known to be on the line: which one to
// check. The devices found are listed; another address may be typed (00..FE).
class TCheckDeviceDlg : public QDialog {
    Q_OBJECT

public:
    TCheckDeviceDlg(const CheckLine& line, std::uint8_t preselect, QWidget* parent = nullptr);
    // The address chosen; nothing while the text is not one device's address.
    std::optional<std::uint8_t> Chosen() const;

    QComboBox* AddressBox = nullptr;  // editable, the devices found
    QPushButton* StartButton = nullptr;

private:
    void update();
};

class TCountCheckFrm : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPollIntervalMs = 300;

    TCountCheckFrm(CheckLink link, QWidget* parent = nullptr);
    ~TCountCheckFrm() override;

    // Starts a new check of the device at the address field (ending a running one); throws when
    // the field is not a number. At FF with several devices known on the line, it first asks
    // which device (TCheckDeviceDlg); cancelled, nothing changes.
    void StartCheck();
    // Starts a new check of several devices at once, one door each in this order (00..FE, none
    // twice); one address is a check of that device alone.
    void StartCheckOf(const std::vector<std::uint8_t>& addresses);
    // "Новая проверка": the same devices again when the check has several, else StartCheck.
    void NewCheck();
    // Ends the check: the file gets its last row and is closed. Nothing when none runs.
    void StopCheck();
    bool Running() const { return running_; }

    // Every answer the receiver accepts (counters of other devices and of other requests are
    // sorted out here).
    void TakeAnswer(const Answer& answer);
    // The adapter vanished / came back.
    void PortLost();
    void PortBack();
    // The port was given up for other programs (true) or taken back (false): the check pauses.
    void PortReleased(bool released);

    // Where the check files go (default: the documents folder's "configutil-checks").
    void SetRecordFolder(const QString& folder) { folder_ = folder; }
    QString RecordPath() const { return record_.Path(); }
    // Writes base + ".png" (the whole check's chart) and base + ".txt" (the report); false with
    // the reason in error.
    bool SaveReport(const QString& base, QString& error);
    // The report's text.
    QString ReportText() const;
    // How error and accuracy are computed, as the window and the report say it.
    static QString MethodText();

    // The first (or only) device's check and address.
    const CountCheck& Check() const { return doors_.front()->check; }
    std::uint8_t Address() const { return doors_.front()->address; }
    // The devices of the check (doors), in their order.
    std::size_t DoorCount() const { return doors_.size(); }
    const CountCheck& DoorCheck(std::size_t door) const { return doors_.at(door)->check; }
    std::uint8_t DoorAddress(std::size_t door) const { return doors_.at(door)->address; }
    TCountChart* DoorChart(std::size_t door) const { return doors_.at(door)->chart; }
    // The door the hand tally goes to (number keys 1..9 pick it).
    std::size_t SelectedDoor() const { return selected_; }
    void SelectDoor(std::size_t door);
    // Every door together.
    VehicleAccuracy Vehicle() const;

    // Controls (objectName = the name below).
    TCountChart* Chart = nullptr;
    QPushButton* StopButton = nullptr;    // "Стоп"
    QPushButton* NewButton = nullptr;     // "Новая проверка"
    QPushButton* ReportButton = nullptr;  // "Сохранить отчёт…"
    QPushButton* RecordButton = nullptr;  // "Записать в журнал": a stopped check with answers
    QLabel* RecordLabel = nullptr;     // what "Записать в журнал" did; hidden before
    QPushButton* InButton = nullptr;   // "+1 вошёл"
    QPushButton* OutButton = nullptr;  // "+1 вышел"
    QPushButton* UndoButton = nullptr;  // "Отменить"
    QLabel* StateLabel = nullptr;       // device, duration, answers, the file
    QLabel* AccuracyLabels[3][4] = {};  // rows in, out, both; columns sensor, hand, error, acc.
    // With several devices: the grid above shows the vehicle; these show each door.
    QLabel* GridCaption = nullptr;      // "Весь автомобиль"; hidden with one device
    QWidget* DoorBar = nullptr;         // the door buttons; hidden with one device
    QTableWidget* DoorTable = nullptr;  // a row per door; hidden with one device

public slots:
    void ManualIn();
    void ManualOut();
    void UndoPress();
    void ReportButtonClick();
    // "Записать в журнал": asks the fleet number and the doors (TRecordDlg), then stores the
    // vehicle with a device and a check per door.
    void RecordButtonClick();

public:
    // How the record's dialog is asked (tests fill it); default: exec.
    void SetRecordAsker(RecordAsker asker) { askRecord_ = std::move(asker); }
    // The record "Записать в журнал" stores, with the doors named as given (one per door).
    VehicleRecord MakeRecord(const QString& fleet, const std::vector<QString>& positions,
                             const QString& technician, const QString& note) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Writes bytes to path through a file beside it that takes the name only when whole; false
    // with the path and the system's reason in error, nothing left behind.
    static bool WriteWhole(const QString& path, const QByteArray& bytes, QString& error);
    void tick();
    void manual(bool in);
    struct Door {
        std::uint8_t address = 0xFF;
        CountCheck check;
        // What each poll asks, the answers that are this door's, the settings read for the report.
        CheckAsking asking;
        TCountChart* chart = nullptr;
        QPushButton* button = nullptr;  // in DoorBar
    };
    // Makes the doors (the first door's chart is kept, so Chart stays valid), their charts,
    // buttons and table rows.
    void setDoors(const std::vector<std::uint8_t>& addresses);
    void begin(const std::vector<std::uint8_t>& addresses);
    bool several() const { return doors_.size() > 1; }
    QString doorName(std::size_t door) const;
    // A row of the file: a door's (with its tally) or the whole check's (door: none).
    void writeEvent(CountEvent event, std::optional<std::size_t> door = std::nullopt);
    QString doorReport(const Door& door) const;
    void showNumbers();
    void showState();
    std::int64_t nowMs() const { return clock_.elapsed(); }

    CheckLink link_;
    std::vector<std::unique_ptr<Door>> doors_;  // never empty
    std::size_t selected_ = 0;
    std::vector<std::size_t> presses_;  // the door of each press still standing, for Undo
    QVBoxLayout* charts_ = nullptr;
    QHBoxLayout* doorButtons_ = nullptr;
    QButtonGroup* doorGroup_ = nullptr;
    CheckRecord record_;
    QTimer* timer_ = nullptr;
    QElapsedTimer clock_;
    QString folder_;
    QString started_;  // the start (UTC and local with its offset), for the report
    bool running_ = false;
    bool released_ = false;
    RecordAsker askRecord_ = ExecRecordDlg;
    void updateRecordButton();
};
