// The main window: every control the technician works the device with, the menu, the log panel,
// the two timers and the serial port. Handlers keep the names of the window's design; the
// protocol, digit and settings logic they use lives in the Qt-free core.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QString>
#include <QTextEdit>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "AnswerWait.h"
#include "BusMemory.h"
#include "ByteString.h"
#include "Controls.h"
#include "CounterRows.h"
#include "LineSession.h"
#include "ProfileRunner.h"
#include "Receiver.h"
#include "TrafficLogSettings.h"

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QFrame;
class TComPort;
class PortStatus;
class TCounterFrm;
class TConfigUtilFrm;
class TrafficLog;
class TTrafficLogFrm;
class TBusFrm;
class TCountCheckFrm;
class TRecordsFrm;
enum class CheckAsk;
class TProfileFrm;
class ProfileRunner;

// The maker's web address, opened by the link labels and shown by Label20.
extern const char* const kMakerWebAddress;

class TConfigUtilFrm : public QMainWindow {
    Q_OBJECT

public:
    // configPath: the settings file to use; empty means the normal location (see ConfigFilePath).
    explicit TConfigUtilFrm(QWidget* parent = nullptr, const QString& configPath = QString());
    ~TConfigUtilFrm() override;

    // The settings file: config.ini in the executable's folder when that folder is writable and
    // is not an installation's bin folder, otherwise in the per-user configuration folder.
    static QString DefaultConfigFilePath();
    // The same for a program in exeDir.
    static QString ConfigFilePathFor(const QString& exeDir);
    QString ConfigFilePath() const { return configPath_; }

    // ---- published methods ----
    // Sends a request of this window (a button's, the polling tick's) through the line session;
    // timeoutMs: how long the line waits for any valid answer before the next asker's turn.
    // With the port closed nothing is sent and the traffic log says so.
    LineSession::Id WriteToPort(const ByteString& frame, const QString& cause, int timeoutMs,
                                LineSession::Done done = {});
    // A request button's frame: sent as WriteToPort sends, its wait remembered for the answer
    // timer's box.
    void SendButtonRequest(const ByteString& frame, const QString& cause);
    QTextEdit* GetRichEditFromPopup() const;
    // Shows an answer the line accepted, whoever asked for it.
    void Read_Incoming_Packets(const Answer& answer);
    // Records a request frame in the traffic log; cause: the button that sent it.
    void ViewLogs(const ByteString& frame, const QString& cause = QString());
    void SetCounter(std::uint8_t row, const std::string& text, std::int32_t code);
    void SaveParameters();
    void ReadParameters();
    void PollEnd();

    // ---- components (objectName = the name below) ----
    // Header bar
    TPanel* Panel3 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lb_deviceinfo = nullptr;
    QPushButton* bt_poll = nullptr;
    // Notebook and its pages
    QStackedWidget* Notebook = nullptr;
    QWidget* PageDefault = nullptr;
    QWidget* PagePassenger = nullptr;
    QWidget* PageVerton = nullptr;
    // Passenger page
    QLabel* Label6 = nullptr;
    TLinkLabel* Label9 = nullptr;
    QPlainTextEdit* InputMemo = nullptr;
    QTextEdit* OutMemo = nullptr;
    QPushButton* Button7 = nullptr;
    TPanel* Panel1 = nullptr;
    TPanel* Panel5 = nullptr;
    TPanel* Panel6 = nullptr;
    // Work panel
    QLineEdit* Addr_Edit = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* rb_addr_read = nullptr;
    QPushButton* rb_addr_write = nullptr;
    QLabel* Label4 = nullptr;
    QFrame* Shape1 = nullptr;
    // The ten small digits: DigitIn1..5 beside Label2, DigitOut1..5 beside Label3.
    const CounterRows& Digits() const { return digits_; }
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    TPanel* Panel2 = nullptr;
    QRadioButton* rb_schetch1 = nullptr;
    QRadioButton* rb_schetch2 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button4 = nullptr;
    QLabel* lbStatus01 = nullptr;
    QLabel* Label10 = nullptr;
    QFrame* Shape2 = nullptr;
    QLineEdit* ed_jitter = nullptr;
    QLabel* lb_jitter = nullptr;
    TPanel* Panel4 = nullptr;
    QRadioButton* rb_jitter1 = nullptr;
    QRadioButton* rb_jitter2 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QLabel* lb_sensitivity1 = nullptr;
    QFrame* Shape3 = nullptr;
    QLineEdit* ed_sensitivity = nullptr;
    QLabel* lb_sensitivity2 = nullptr;
    QPushButton* rb_sensitivity_read = nullptr;
    QPushButton* rb_sensitivity_write = nullptr;
    // Verton page
    QLabel* Label19 = nullptr;
    TLinkLabel* Label20 = nullptr;
    TPanel* Panel7 = nullptr;
    TPanel* Panel8 = nullptr;
    TPanel* Panel9 = nullptr;
    // Non-visual components
    TComPort* ComPort = nullptr;
    QMenu* richEditContextMenu = nullptr;
    QAction* itemUndo = nullptr;
    QAction* N1 = nullptr;
    QAction* itemCut = nullptr;
    QAction* itemCopy = nullptr;
    QAction* itemPaste = nullptr;
    QAction* itemDelete = nullptr;
    QAction* N2 = nullptr;
    QAction* itemSelectAll = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* N3 = nullptr;
    QAction* N4 = nullptr;
    QAction* N5 = nullptr;
    QAction* N6 = nullptr;
    QAction* TrafficLogItem = nullptr;  // "Журнал обмена", Ctrl+L: not in the window's design
    QAction* BusItem = nullptr;  // "Устройства на линии", Ctrl+B: not in the design
    QAction* PortReleaseItem = nullptr;  // "Отключиться от порта" / "Подключиться к порту"
    QAction* CountCheckItem = nullptr;  // "Проверка счёта", Ctrl+G: not in the window's design
    QAction* SaveProfileItem = nullptr;  // "Сохранить профиль…": not in the window's design
    QAction* ApplyProfileItem = nullptr;  // "Применить профиль…": not in the window's design
    QAction* RecordsItem = nullptr;  // "Журнал объектов", Ctrl+J: not in the window's design
    QTimer* TimerAnswer = nullptr;
    QTimer* PollingTimer = nullptr;

    // The polling window this window fills and shows (LinkWindows sets it; none in some tests).
    void SetCounterForm(TCounterFrm* counterForm);
    // Makes the polling window when polling first starts (the program's own: it is not created
    // before it is shown). The maker links it (LinkWindows) and returns it; it then shows the last
    // counters read and whether they are stale.
    void SetCounterFormMaker(std::function<TCounterFrm*()> maker);

    // ---- beside the designed window ----
    // The port's state in the menu bar's right corner (slot, device, line, state; the reason and
    // remedy in its tool tip).
    PortStatus* portStatus = nullptr;
    QLabel* lbPortStatus = nullptr;

    // Ends the program for SIGTERM, SIGINT or SIGHUP, which cannot be refused, through the ending
    // "Выход" and the close box take (FormClose: the settings and the traffic log's section), but
    // without a box: a failure goes to standard error with the path and the reason. Releases the
    // port and returns the exit code: 0 when saved, 1 when not. A second call does nothing more.
    int EndBySignal();
    // Whether a signal has ended the run (a box or a port opening after that does nothing), and
    // with which exit code.
    bool EndedBySignal() const { return signalExit_.has_value(); }
    int SignalExitCode() const { return signalExit_.value_or(0); }
    // Releases the port without a word and without anything drawn.
    void ReleasePortAtExit();
    // The process ends by exit() outside the window's own endings (the X server went): releases
    // the port, then saves the settings unless a signal's ending did; a failure goes to standard
    // error. Nothing is drawn from here on.
    void EndAtExit();

    // ---- event handlers (names from the window's design) ----
    // Creation: hint delay, link colour, settings file into the port.
    void FormCreate();
    // First show: opens the port, or shows the connection-error message.
    void FormShow();
    // Any ending ("Выход", the close box, a signal): saves the settings (the main section, the
    // port names, the traffic log's section); returns false when the close is abandoned.
    bool FormClose();
    // Menu "Параметры связи": the settings dialog, then the port opened if closed.
    void N4Click();
    // Menu "Выход": closes the window (FormClose runs).
    void N6Click();
    // Opens the traffic-log window (creates it the first time) and brings it to the front.
    void TrafficLogItemClick();
    // Opens the counting-check window (creates it the first time) and starts a check in it
    // unless one runs.
    void CountCheckItemClick();
    // Opens the window "Журнал объектов" (created the first time) on the records database of
    // config.ini, its list read again.
    void RecordsItemClick();
    // Link labels Label9 and Label20: open the maker's web address.
    void Label9Click();
    // Mouse pressed on a link label: Label9 turns red.
    void Label9MouseDown();
    // Mouse released after that: Label9 turns purple.
    void Label9MouseUp();
    // Inactive tab panels: do nothing.
    void Panel6Click();
    void Panel7Click();
    // Header button: sends the device-description request.
    void bt_pollClick();
    // Push button "Прочитать адрес" (rb_ prefix from the design): sends the read-address request.
    void rb_addr_readClick();
    // Push button "Записать адрес": sends Addr_Edit as the device's new address.
    void rb_addr_writeClick();
    // "Прочитать": sends the read-counters request, with or without reset (rb_schetch2).
    void Button4Click();
    // "Прочитать текущие" (debounce): sends the read-debounce request.
    void Button5Click();
    // "Записать новые" (debounce): sends ed_jitter and the counting mode.
    void Button6Click();
    // Push button "Прочитать текущие" (sensitivity): sends the read-sensitivity request.
    void rb_sensitivity_readClick();
    // Push button "Записать новые" (sensitivity): sends ed_sensitivity.
    void rb_sensitivity_writeClick();
    // "Поллинг": starts polling and shows the polling window.
    void Button2Click();
    // "Clear" of the log panel: empties OutMemo.
    void Button7Click();
    // Key filter of Addr_Edit: passes hexadecimal digits and Backspace; sets others to 0 (discard).
    void Addr_EditKeyPress(QObject* sender, char& key);
    // Key filter of ed_jitter and ed_sensitivity (the design names it after ed_counter1): decimal
    // digits and Backspace; sets others to 0 (discard).
    void ed_counter1KeyPress(QObject* sender, char& key);
    // Log context menu about to open: enables its items for the memo under it.
    void richEditContextMenuPopup();
    // Log context menu items: undo, cut, copy, paste, delete, select all on that memo.
    void itemUndoClick();
    void itemCutClick();
    void itemCopyClick();
    void itemPasteClick();
    void itemDeleteClick();
    void itemSelectAllClick();
    // Answer time-out: shows the no-answer message.
    void TimerAnswerTimer();
    // Polling tick: sends the read-counters request.
    void PollingTimerTimer();

    // The line every window asks: owns ComPort, the receiver and the transmit buffer.
    LineSession* Line() const { return line_; }

    // The traffic log: recording from the start, whether or not its window is open.
    TrafficLog* Traffic() const { return trafficLog_; }
    // The traffic-log window; nullptr until the user first opens it.
    TTrafficLogFrm* TrafficLogWindow() const;
    // The counting-check window; nullptr until the user first opens it.
    TCountCheckFrm* CountCheckWindow() const { return countCheckFrm_; }
    // The records window; nullptr until the user first opens it.
    TRecordsFrm* RecordsWindow() const { return recordsFrm_; }
    // Opens the counting check of several devices at once (a vehicle's doors).
    void CountCheckOf(const std::vector<std::uint8_t>& addresses);
    // Records a port event in the traffic log ("порт открыт: ...", a failure with its reason).
    void LogPortEvent(const QString& text);

    // ---- several devices on one line ----
    // Opens the bus window "Устройства на линии" (created the first time).
    void BusItemClick();
    // nullptr until the user first opens it.
    TBusFrm* BusWindow() const { return busFrm_; }
    const BusMemory& RememberedBus() const { return busMemory_; }
    // Lets go of the port ("Отключиться от порта") or takes it again ("Подключиться к порту").
    void PortReleaseItemClick();
    // The user let go of the port: nothing opens it until the user asks.
    bool PortReleased() const { return portReleased_; }
    // The port status's text as the corner shows it.
    QString PortStatusText() const;

    // Whether a window beside the design has borrowed the line (polling pauses meanwhile).
    bool LineBorrowed() const;
    // Puts a device's address into Addr_Edit, so every request that uses the field goes to it.
    void SetAddressField(std::uint8_t address);
    // A scan saw this many devices (a collision counts two); wholeLine: it asked 00..FE to the end.
    void NoteDevicesSeen(int devices, bool wholeLine);
    // How many devices the program has evidence of: the last scan's count, at least 2 after a
    // garbled answer to a broadcast request; 0 when nothing is known.
    int DevicesSeen() const;

    // ---- device profiles ----
    // What a profile run needs of this window: the line, the answer time, polling ended.
    ProfileLink ProfileLineLink();
    // "Сохранить профиль…": asks for a file, then saves the settings of the device at the address
    // field.
    void SaveProfileItemClick();
    // Asks for the profile's name and note (TProfileInfoDlg), then saves as SaveProfileTo does;
    // cancelled, nothing is read or written. False when cancelled.
    bool SaveProfileAs(const QString& path, std::uint8_t address);
    // Reads the device at `address` and writes its profile to path with the name and note given
    // (empty: none); a box says what happened.
    void SaveProfileTo(const QString& path, std::uint8_t address, const QString& name = QString(),
                       const QString& note = QString());
    // "Применить профиль…": asks for a profile, then applies it to the device at the address field.
    void ApplyProfileItemClick();
    // Asks for a profile and applies it to these devices (the bus window's selection).
    // collisions: addresses where several devices answer, named in the results and never written;
    // over: the window the file dialog and the apply window open over (modal to it); nullptr:
    // this one.
    void ApplyProfile(const std::vector<std::uint8_t>& addresses,
                      const std::vector<std::uint8_t>& collisions = {}, QWidget* over = nullptr);
    // Reads the profile at path and opens the apply window for the devices; a file that does not
    // read completely gives a box naming the field and why, and nothing is sent. nullptr then.
    TProfileFrm* ApplyProfileFrom(const QString& path, const std::vector<std::uint8_t>& addresses,
                                  const std::vector<std::uint8_t>& collisions = {},
                                  QWidget* over = nullptr);
    // A profile being written to devices (the apply window's "Записать"): set by its runner.
    void SetProfileWrite(ProfileRunner* runner);
    // An ending by signal during a profile write: the device in hand is finished within its
    // time-outs, the devices after it are not begun, standard error says what was and was not
    // written, then `end` runs. False when no profile is being written (end is not run).
    bool FinishProfileWriteThen(const std::function<void()>& end);
    // The profile file last saved or applied (config.ini, section "PROFILES"); empty: none yet.
    QString LastProfileFile() const { return profileFile_; }
    QString ProfileFolder() const { return profileFolder_; }

signals:
    // The user let go of the port (true) or took it again (false).
    void portReleasedChanged(bool released);
    // Every answer the receiver accepted, after the window has shown it.
    void AnswerAccepted(const Answer& answer);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildNotebook();
    void buildPassengerPage();
    void buildWorkPanel();
    void buildVertonPage();
    void buildMenus();
    // Names and descriptions for screen readers where a control's caption is missing or not
    // enough (fields, the twin read and write buttons); beside the design, nothing visible.
    void setAccessibleTexts();
    void buildLogPanel();
    void connectHandlers();
    void setDesignTabOrder();
    // Runs steps (which end by opening the port); the program's own error in them becomes the
    // connection-error message with the port closed. Used by FormShow and N4Click.
    void OpenPortOrShowConnectionError(const std::function<void()>& steps);
    // Key filter of the three entry fields: true when the key is to be discarded.
    bool filterEntryKey(QObject* field, QKeyEvent* event);
    // Opens richEditContextMenu for OutMemo at a position in its viewport.
    void popupRichEditContextMenu(const QPoint& viewportPos);
    void buildPortStatus();
    void showPortStatus();
    // While the device is lost, the polling window's caption says since when no answer came.
    void updatePollingCaption();

    // Records the port status's events (opened, closed, failed with the reason, lost, back).
    void connectTrafficLog();
    void readTrafficLogSettings();
    void saveTrafficLogSettings();
    void readProfileSettings();
    void saveProfileSettings();
    void rememberProfileFile(const QString& path);
    // The bus as last seen (section "BUS"): read at the start, written at the end when it changed.
    void readBusMemory();
    void saveBusMemory();

    // The bus window's menu items, and what they follow.
    void buildBusItems();
    void connectBus();
    // A garbled answer after a request to the broadcast address: several devices answered.
    void noteGarbledBroadcast();
    // Before "Записать адрес" goes to the broadcast address with several devices seen: true to
    // send.
    bool confirmBroadcastAddressWrite();
    // The port changed: what was known of the line no longer holds.
    void forgetLine();

    // Values on screen that came from a device no longer asked (another port, a profile applied
    // to several devices): drawn grey until an answer brings each of them again.
    void markValuesStale();
    void markFresh(QWidget* widget);
    // The port opened: stale values when it is another device than the one they came from.
    void noteDeviceOpened();

    // ---- reading the line before "Записать адрес" goes to the broadcast address ----
    enum class ProbeStep { None, Address, Description };
    // Asks FF for the address, then for the description, on the borrowed line; a garbled answer
    // to either is several devices: the question comes before anything is written.
    void startAddressProbe();
    void askProbe(ProbeStep step);
    // One question's wait ended (an answer, a garble or the time).
    void probeQuestionDone(const ExchangeOutcome& outcome);
    // Both questions done: the line goes back, then the write or the question.
    void finishAddressProbe();
    void cancelAddressProbe();
    // The designed request of "Записать адрес", as it has always been sent.
    void sendAddressWrite();
    // The counting check's request to the device at address; false when the port is closed.
    void makeCountCheckFrm();
    bool sendCheckRequest(CheckAsk ask, std::uint8_t address,
                          std::function<void(const Answer&)> take);
    // The line session's events into the traffic log, the shown values and polling.
    void connectLine();
    // A button's wait ended (answer, time-out of the line's wait, or the port).
    void buttonExchangeDone(const ExchangeOutcome& outcome);

    QString configPath_;
    CounterRows digits_;
    QTimer* captionTimer_ = nullptr;  // ticks the polling caption while the device is lost
    QString pollingCaption_;          // the polling window's own caption
    QElapsedTimer lastAnswer_;        // since the last accepted answer
    TrafficLog* trafficLog_ = nullptr;
    TTrafficLogFrm* trafficLogFrm_ = nullptr;  // child window, created on first opening
    TCountCheckFrm* countCheckFrm_ = nullptr;  // child window, created on first opening
    TRecordsFrm* recordsFrm_ = nullptr;        // child window, created on first opening
    TrafficLogSettings trafficLogSettings_;
    QString profileFile_;    // section "PROFILES", key "File"
    QString profileFolder_;  // key "Folder"
    bool profileFileChanged_ = false;
    // The apply window's write while it runs, and whether a signal waits for its device.
    QPointer<ProfileRunner> profileWrite_;
    bool profileWriteEnding_ = false;
    bool shownOnce_ = false;
    std::optional<int> signalExit_;               // set when a signal ended the run
    QTextEdit* popupComponent_ = nullptr;         // where richEditContextMenu was last opened
    QPointer<TCounterFrm> counterFrm_;            // the polling window, while it exists
    std::function<TCounterFrm*()> counterMaker_;  // makes it at the first polling
    // What the polling window would show had it existed: the last counters and their state.
    std::optional<std::pair<std::string, std::string>> lastCounters_;
    bool countersStale_ = false;
    TBusFrm* busFrm_ = nullptr;  // child window, created on first opening
    BusMemory busMemory_;        // the bus as last seen; the bus window keeps it up to date
    BusMemory busMemoryRead_;    // as the settings file had it at the start
    LineSession* line_ = nullptr;
    LineSession::Id buttonExchange_ = 0;            // the last button's request while its wait runs
    std::optional<ExchangeOutcome> buttonOutcome_;  // how it ended, for the time-out's box
    LineSession::Id pollExchange_ = 0;
    std::map<std::uint8_t, LineSession::Id> checkExchanges_;  // the counting check's, per device
    LineSession::Id probeExchange_ = 0;
    bool pollingPaused_ = false;     // the borrower stopped polling; ReturnLine starts it again
    int scanDevicesSeen_ = 0;        // the last scan's count of devices
    bool garbledBroadcast_ = false;  // a broadcast request got a garbled answer on this port
    QString lineNote_;               // shown before the port status in the corner
    bool portReleased_ = false;
    bool goingDown_ = false;  // the process is ending by exit(): no widget work any more
    QHash<QWidget*, QPalette> freshPalettes_;  // a stale widget's own palette
    QString valuesDevice_;                     // the device the values on screen came from
    ProbeStep probeStep_ = ProbeStep::None;
    bool probeSawGarble_ = false;  // either question's bytes made no answer
};
