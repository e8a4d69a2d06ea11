// The main window: every control the technician works the device with, the menu, the log panel,
// the two timers and the serial port. Handlers keep the names of the window's design; the
// protocol, digit and settings logic they use lives in the Qt-free core.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QString>
#include <QTextEdit>
#include <QTimer>
#include <cstdint>
#include <string>

#include "ByteString.h"
#include "Controls.h"
#include "CounterRows.h"

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QFrame;
class TComPort;
class TCounterFrm;
class TConfigUtilFrm;

// Program-wide references to the two windows (set by main() and by tests).
extern TConfigUtilFrm* ConfigUtilFrm;
extern TCounterFrm* CounterFrm;

// The maker's web address, opened by the link labels and shown by Label20.
extern const char* const kMakerWebAddress;

class TConfigUtilFrm : public QMainWindow {
    Q_OBJECT

public:
    // configPath: the settings file to use; empty means the normal location (see ConfigFilePath).
    explicit TConfigUtilFrm(QWidget* parent = nullptr, const QString& configPath = QString());
    ~TConfigUtilFrm() override;

    // The settings file: config.ini in the executable's folder when that folder is writable,
    // otherwise in the per-user configuration folder.
    static QString DefaultConfigFilePath();
    QString ConfigFilePath() const { return configPath_; }

    // ---- published methods ----
    void WriteToPort();
    QTextEdit* GetRichEditFromPopup() const;
    void Read_Incoming_Packets();
    void ViewLogs(const ByteString& frame);
    std::uint16_t GetWordData(const ByteString& data, int pos);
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
    QTimer* TimerAnswer = nullptr;
    QTimer* PollingTimer = nullptr;

    // ---- event handlers ----
    void FormCreate();
    void FormShow();
    // Returns false when the close is abandoned (the settings could not be written).
    bool FormClose();
    void N4Click();
    void N6Click();
    void Label9Click();
    void Label9MouseDown();
    void Label9MouseUp();
    void Panel6Click();
    void Panel7Click();
    void bt_pollClick();
    void rb_addr_readClick();
    void rb_addr_writeClick();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void rb_sensitivity_readClick();
    void rb_sensitivity_writeClick();
    void Button2Click();
    void Button7Click();
    // Key filters: receive each typed character; set it to 0 to discard it.
    void Addr_EditKeyPress(QObject* sender, char& key);
    void ed_counter1KeyPress(QObject* sender, char& key);
    void richEditContextMenuPopup();
    void itemUndoClick();
    void itemCutClick();
    void itemCopyClick();
    void itemPasteClick();
    void itemDeleteClick();
    void itemSelectAllClick();
    void TimerAnswerTimer();
    void PollingTimerTimer();
    void ComPortRxChar(int count);
    void ComPortTxEmpty();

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
    void buildLogPanel();
    void connectHandlers();
    void setDesignTabOrder();
    // Key filter of the three entry fields: true when the key is to be discarded.
    bool filterEntryKey(QObject* field, QKeyEvent* event);
    // Opens richEditContextMenu for OutMemo at a position in its viewport.
    void popupRichEditContextMenu(const QPoint& viewportPos);

    QString configPath_;
    CounterRows digits_;
    bool shownOnce_ = false;
    QTextEdit* popupComponent_ = nullptr;  // where richEditContextMenu was last opened
    std::uint8_t wordWork_[2] = {0, 0};    // work area of GetWordData
};
