// The menu item "Параметры связи" on the main window: the settings dialog, then the opening of
// the port, against the real port on pseudo-terminals (COM1, COM2) and a missing device (COM3).
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <stdexcept>
#include <vector>

#include "AppSetup.h"
#include "DialogDriver.h"
#include "ErrorDisplay.h"
#include "IniFile.h"
#include "PtyPair.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TSerialFrm.h"

namespace {

const QString kCaption = QStringLiteral("Ошибка связи");
const QString kText =
    QStringLiteral("Порт I/O недоступен.\r\nПроверьте установленные параметры соединения.");

}  // namespace

class TestN4Click : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpApplication(); }
    void init();
    void cleanup();
    void menuRunsDialogThenOpens_data();
    void menuRunsDialogThenOpens();
    void clearAllLeavesDtrAndRtsLow();
    void refusedChoiceClosesThePort();
    void foreignErrorReachesTheGuard();

private:
    // Runs the handler the way the menu does: inside the guard.
    void clickMenu() {
        Guarded(frm_.get(), [this] { frm_->N4Click(); });
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<PtyPair> ptyA_, ptyB_;
    std::unique_ptr<TConfigUtilFrm> frm_;
    std::vector<MessageBoxes::Request> boxes_;
};

void TestN4Click::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    ptyA_ = std::make_unique<PtyPair>();
    ptyB_ = std::make_unique<PtyPair>();
    QVERIFY(ptyA_->ok() && ptyB_->ok());
    boxes_.clear();
    MessageBoxes::SetInterceptor([this](const MessageBoxes::Request& r) { boxes_.push_back(r); });
    frm_ = std::make_unique<TConfigUtilFrm>(nullptr, dir_->filePath(QStringLiteral("config.ini")));
    frm_->ComPort->SetPortNames(
        {ptyA_->slavePath(), ptyB_->slavePath(), dir_->filePath(QStringLiteral("no-such-tty"))});
}

void TestN4Click::cleanup() {
    TSerialFrm::SetShowHook(nullptr);
    frm_.reset();
    MessageBoxes::SetInterceptor(nullptr);
    ptyA_.reset();
    ptyB_.reset();
    dir_.reset();
}

// Rows of the dialog's state table. Devices: 0 = COM1 (pty A), 1 = COM2 (pty B), -1 = none;
// COM3 is a missing device, COM9 names none. -1 in a choice column leaves that list alone.
void TestN4Click::menuRunsDialogThenOpens_data() {
    QTest::addColumn<bool>("startOpen");
    QTest::addColumn<int>("startPort");
    QTest::addColumn<int>("choosePort");
    QTest::addColumn<int>("chooseBaud");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("shownPort");  // list index the dialog showed, -1 = none
    QTest::addColumn<bool>("expOpen");
    QTest::addColumn<int>("expMessages");
    QTest::addColumn<int>("expPort");
    QTest::addColumn<int>("expBaud");
    QTest::addColumn<int>("expDevice");

    QTest::newRow("closed, Cancel, the retry opens")
        << false << 0 << -1 << -1 << false << 0 << true << 0 << 0 << 8 << 0;
    QTest::newRow("closed, Cancel, the retry fails")
        << false << 2 << -1 << -1 << false << 2 << false << 1 << 2 << 8 << -1;
    QTest::newRow("open, Cancel: nothing changes")
        << true << 0 << -1 << -1 << false << 0 << true << 0 << 0 << 8 << 0;
    QTest::newRow("open, OK, new speed in force")
        << true << 0 << -1 << 9 << true << 0 << true << 0 << 0 << 9 << 0;
    QTest::newRow("open, OK, another port with a new speed")
        << true << 0 << 1 << 11 << true << 0 << true << 0 << 1 << 11 << 1;
    QTest::newRow("open, OK, missing port and new speed")
        << true << 0 << 2 << 6 << true << 0 << false << 1 << 2 << 8 << -1;
    QTest::newRow("closed, OK, an existing port")
        << false << 2 << 1 << -1 << true << 2 << true << 0 << 1 << 8 << 1;
    QTest::newRow("COM9, Cancel: no port selected")
        << false << 8 << -1 << -1 << false << -1 << false << 1 << 8 << 8 << -1;
    QTest::newRow("COM9, OK with the port left unselected")
        << false << 8 << -1 << 9 << true << -1 << false << 1 << 8 << 9 << -1;
}

void TestN4Click::menuRunsDialogThenOpens() {
    QFETCH(bool, startOpen);
    QFETCH(int, startPort);
    QFETCH(int, choosePort);
    QFETCH(int, chooseBaud);
    QFETCH(bool, ok);
    QFETCH(int, shownPort);
    QFETCH(bool, expOpen);
    QFETCH(int, expMessages);
    QFETCH(int, expPort);
    QFETCH(int, expBaud);
    QFETCH(int, expDevice);

    TComPort& port = *frm_->ComPort;
    port.SetPort(static_cast<TPortType>(startPort));
    if (startOpen) {
        port.SetPortOpen(true);
        QVERIFY(port.PortOpen());
    }

    Shown shown;
    DriveNextDialog(
        ok ? EndBy::Ok : EndBy::Cancel,
        [=](TSerialFrm& d) {
            if (choosePort >= 0) {
                d.cbPort->setCurrentIndex(choosePort);
            }
            if (chooseBaud >= 0) {
                d.cbBaudRate->setCurrentIndex(chooseBaud);
            }
        },
        &shown);
    clickMenu();

    QCOMPARE(shown.port, shownPort);
    QCOMPARE(port.PortOpen(), expOpen);
    QCOMPARE(int(boxes_.size()), expMessages);
    for (const auto& box : boxes_) {
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.caption, kCaption);
        QCOMPARE(box.text, kText);
    }
    QCOMPARE(int(port.Port()), expPort);
    QCOMPARE(int(port.BaudRate()), expBaud);
    // What the close of the main window would keep.
    frm_->SaveParameters();
    const TIniFile ini(QFileInfo(frm_->ConfigFilePath()).filesystemFilePath());
    QCOMPARE(int(ini.ReadInteger("MAIN PARAMETERS", "ComPort", -1)), expPort);
    QCOMPARE(int(ini.ReadInteger("MAIN PARAMETERS", "ComBaudRate", -1)), expBaud);

    // The device in use is held and gets what the port writes, at the speed in force; the other
    // one is released.
    const PtyPair* devices[] = {ptyA_.get(), ptyB_.get()};
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(devices[i]->slaveHeld(), i == expDevice);
    }
    if (expDevice >= 0) {
        const PtyPair& pty = *devices[expDevice];
        termios t{};
        QVERIFY(pty.settings(t));
        const speed_t speeds[] = {B110, B300,   B600,   B1200, B2400,  B4800,  B9600,
                                  0,    B19200, B38400, 0,     B57600, B115200};
        QCOMPARE(cfgetospeed(&t), speeds[expBaud]);
        pty.drain();
        port.WriteBytes(ByteString{0x11, 0x01, 0x01});
        QCOMPARE(pty.read(3), QByteArray("\x11\x01\x01", 3));
    }
}

// The "Clear all" preset and OK: both radio groups "Disable", so DTR and RTS are held low on the
// open line and no handshake of any kind is asked of the driver.
void TestN4Click::clearAllLeavesDtrAndRtsLow() {
    TComPort& port = *frm_->ComPort;
    port.SetPortOpen(true);
    QVERIFY(port.PortOpen());
    QVERIFY(port.LineRequest().dtrHigh);
    QVERIFY(port.LineRequest().rtsHigh);

    DriveNextDialog(EndBy::Ok, [](TSerialFrm& d) {
        d.SpeedButton1->click();  // ask for everything first, so clearing has work to do
        d.SpeedButton3->click();
        d.SpeedButton4->click();
    });
    clickMenu();

    QVERIFY(boxes_.empty());
    QVERIFY(port.PortOpen());
    QCOMPARE(port.FlowControl().ControlDTR, dtrDisable);
    QCOMPARE(port.FlowControl().ControlRTS, rtsDisable);
    const TLineRequest& line = port.LineRequest();
    QVERIFY(!line.dtrHigh);
    QVERIFY(!line.rtsHigh);
    QVERIFY(!line.rtsHandshake);
    QVERIFY(!line.xonXoff);
    termios t{};
    QVERIFY(ptyA_->settings(t));
    QVERIFY(!(t.c_cflag & CRTSCTS));
    QVERIFY(!(t.c_iflag & (IXON | IXOFF)));
}

// A choice the line refuses ends the applying with an error: the message, and the port closed.
// The choices before it stay; retrying with Cancel meets the same refusal.
void TestN4Click::refusedChoiceClosesThePort() {
    TComPort& port = *frm_->ComPort;
    port.SetPortOpen(true);
    QVERIFY(port.PortOpen());

    DriveNextDialog(EndBy::Ok, [](TSerialFrm& d) {
        d.cbBaudRate->setCurrentIndex(br9600);
        TSerialFrm::SetRadioIndex(d.rtsButtons, rtsToggle);  // RTS only while sending: not here
    });
    clickMenu();
    QCOMPARE(int(boxes_.size()), 1);
    QCOMPARE(boxes_[0].text, kText);
    QVERIFY(!port.PortOpen());
    QVERIFY(!ptyA_->slaveHeld());
    QCOMPARE(port.BaudRate(), br9600);

    DriveNextDialog(EndBy::Cancel);
    clickMenu();
    QCOMPARE(int(boxes_.size()), 2);
    QVERIFY(!port.PortOpen());

    // Choosing "Enable" again lets the retry open.
    DriveNextDialog(EndBy::Ok,
                    [](TSerialFrm& d) { TSerialFrm::SetRadioIndex(d.rtsButtons, rtsEnable); });
    clickMenu();
    QCOMPARE(int(boxes_.size()), 2);
    QVERIFY(port.PortOpen());
    termios t{};
    QVERIFY(ptyA_->settings(t));
    QCOMPARE(cfgetospeed(&t), speed_t(B9600));
}

// Only the program's own errors become the connection-error message: anything else (here a
// standard exception out of the dialog's set-up) reaches the guard's default error box.
void TestN4Click::foreignErrorReachesTheGuard() {
    TSerialFrm::SetShowHook([](TSerialFrm&) { throw std::runtime_error("not a port error"); });
    clickMenu();
    QCOMPARE(int(boxes_.size()), 1);
    QCOMPARE(boxes_[0].caption, ApplicationTitle());
    QCOMPARE(boxes_[0].text, QStringLiteral("not a port error."));
}

QTEST_MAIN(TestN4Click)
#include "tst_n4click.moc"
