// The window "Проверка счёта": a counting check of the device at the address field. Opening it
// starts a check: every 300 ms it asks the device for its counters (after one reading each of the
// description, the debounce and the sensitivity, for the report), takes the answers the main
// window's receiver accepts, and shows them on a live chart beside a hand tally and the accuracy
// of the one against the other. The whole check goes to a CSV file as it happens.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "CheckRecord.h"
#include "CountCheck.h"
#include "Receiver.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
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

    // Starts a new check (ending a running one); throws when the address field is not a number.
    // At FF with several devices known on the line, it first asks which device (TCheckDeviceDlg);
    // cancelled, nothing changes.
    void StartCheck();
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

    const CountCheck& Check() const { return check_; }
    std::uint8_t Address() const { return address_; }

    // Controls (objectName = the name below).
    TCountChart* Chart = nullptr;
    QPushButton* StopButton = nullptr;    // "Стоп"
    QPushButton* NewButton = nullptr;     // "Новая проверка"
    QPushButton* ReportButton = nullptr;  // "Сохранить отчёт…"
    QPushButton* InButton = nullptr;      // "+1 вошёл"
    QPushButton* OutButton = nullptr;     // "+1 вышел"
    QPushButton* UndoButton = nullptr;    // "Отменить"
    QLabel* StateLabel = nullptr;         // device, duration, answers, the file
    QLabel* AccuracyLabels[3][4] = {};    // rows in, out, both; columns sensor, hand, error, acc.

public slots:
    void ManualIn();
    void ManualOut();
    void UndoPress();
    void ReportButtonClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Writes bytes to path through a file beside it that takes the name only when whole; false
    // with the path and the system's reason in error, nothing left behind.
    static bool WriteWhole(const QString& path, const QByteArray& bytes, QString& error);
    void tick();
    void manual(bool in);
    void writeEvent(CountEvent event);
    void showNumbers();
    void showState();
    std::int64_t nowMs() const { return clock_.elapsed(); }

    CheckLink link_;
    CountCheck check_;
    CheckRecord record_;
    QTimer* timer_ = nullptr;
    QElapsedTimer clock_;
    QString folder_;
    QString started_;  // the start (UTC and local with its offset), for the report
    std::uint8_t address_ = 0xFF;
    bool running_ = false;
    bool released_ = false;
    // What each poll asks, the answers that are the check's, the settings read for the report.
    CheckAsking asking_;
};
