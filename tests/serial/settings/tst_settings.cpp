// The main window's settings file and port opening: ReadParameters at creation, SaveParameters,
// the opening when the window first shows, and closing with a settings file that cannot be
// written.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <memory>
#include <vector>

#include "AppSetup.h"
#include "ErrorDisplay.h"
#include "FileSizeLimit.h"
#include "IniFile.h"
#include "PtyPair.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"

namespace {

const QString kCaption = QStringLiteral("Ошибка связи");
const QString kText =
    QStringLiteral("Порт I/O недоступен.\r\nПроверьте установленные параметры соединения.");

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}  // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpApplication(); }
    void init();
    void cleanup();
    void readParameters_data();
    void readParameters();
    void readPortNames();
    void saveKeepsPortNamesAndOtherLines();
    void savePortNamesInPlace_data();
    void savePortNamesInPlace();
    void firstRunSavesTheDeclaredSettings();
    void failedWriteLeavesLaterKeysUnwritten();
    void folderWithCyrillicName();
    void formShow_data();
    void formShow();
    void closeWithUnwritableFileKeepsTheWindowOpen();
    void portHandlerErrorIsShown();

private:
    QString configPath() const { return dir_->filePath(QStringLiteral("config.ini")); }
    void makeWindow(const QString& path) { frm_ = std::make_unique<TConfigUtilFrm>(nullptr, path); }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TConfigUtilFrm> frm_;
    std::vector<MessageBoxes::Request> boxes_;
};

void TestSettings::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    boxes_.clear();
    MessageBoxes::SetInterceptor([this](const MessageBoxes::Request& r) { boxes_.push_back(r); });
}

void TestSettings::cleanup() {
    frm_.reset();
    MessageBoxes::SetInterceptor(nullptr);
    dir_.reset();
}

void TestSettings::readParameters_data() {
    QTest::addColumn<QByteArray>("contents");  // empty: no file
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("stop");

    const auto main = [](const char* entries) {
        return QByteArray("[MAIN PARAMETERS]\n") + entries;
    };
    QTest::newRow("no file") << QByteArray() << 0 << 8 << 3 << 0 << 2;
    QTest::newRow("ComBaudRate 6") << main("ComBaudRate=6\n") << 0 << 6 << 3 << 0 << 2;
    QTest::newRow("ComPort -1 is 255") << main("ComPort=-1\n") << 255 << 8 << 3 << 0 << 2;
    QTest::newRow("ComPort 264 is 8") << main("ComPort=264\n") << 8 << 8 << 3 << 0 << 2;
    QTest::newRow("ComPort 0x02") << main("ComPort=0x02\n") << 2 << 8 << 3 << 0 << 2;
    QTest::newRow("ComPort $1F") << main("ComPort=$1F\n") << 31 << 8 << 3 << 0 << 2;
    QTest::newRow("ComPort 0x alone") << main("ComPort=0x\n") << 0 << 8 << 3 << 0 << 2;
    QTest::newRow("ComBaudRate letters") << main("ComBaudRate=fast\n") << 0 << 8 << 3 << 0 << 2;
    QTest::newRow("ComBaudRate 13 keeps 19200")
        << main("ComBaudRate=13\n") << 0 << 8 << 3 << 0 << 2;
    QTest::newRow("ComBaudRate 268 cut to 12")
        << main("ComBaudRate=268\n") << 0 << 12 << 3 << 0 << 2;
    QTest::newRow("ComBits 4 keeps 8 bits") << main("ComBits=4\n") << 0 << 8 << 3 << 0 << 2;
    QTest::newRow("ComBits -254 cut to 2") << main("ComBits=-254\n") << 0 << 8 << 2 << 0 << 2;
    QTest::newRow("ComParity 5 keeps none") << main("ComParity=5\n") << 0 << 8 << 3 << 0 << 2;
    QTest::newRow("ComParity 4") << main("ComParity=4\n") << 0 << 8 << 3 << 4 << 2;
    QTest::newRow("ComStopbits 3 keeps 2") << main("ComStopbits=3\n") << 0 << 8 << 3 << 0 << 2;
    QTest::newRow("ComStopbits 0") << main("ComStopbits=0\n") << 0 << 8 << 3 << 0 << 0;
    QTest::newRow("all five, other case, CRLF")
        << QByteArray(
               "[Main Parameters]\r\ncomport=3\r\nCOMBAUDRATE=12\r\ncombits=0\r\n"
               "ComParity=2\r\ncomstopbits=1\r\n")
        << 3 << 12 << 0 << 2 << 1;
    QTest::newRow("keys of another section")
        << QByteArray("[OTHER]\nComPort=5\nComBits=1\n") << 0 << 8 << 3 << 0 << 2;
}

void TestSettings::readParameters() {
    QFETCH(QByteArray, contents);
    QFETCH(int, port);
    QFETCH(int, baud);
    QFETCH(int, bits);
    QFETCH(int, parity);
    QFETCH(int, stop);
    if (!contents.isEmpty()) {
        QVERIFY(WriteAll(configPath(), contents));
    }
    makeWindow(configPath());  // FormCreate reads the file
    QCOMPARE(int(frm_->ComPort->Port()), port);
    QCOMPARE(int(frm_->ComPort->BaudRate()), baud);
    QCOMPARE(int(frm_->ComPort->DataBits()), bits);
    QCOMPARE(int(frm_->ComPort->ParityBits()), parity);
    QCOMPARE(int(frm_->ComPort->StopBits()), stop);
    QVERIFY(!frm_->ComPort->PortOpen());
    QVERIFY(boxes_.empty());
}

void TestSettings::readPortNames() {
    QVERIFY(WriteAll(configPath(),
                     "[port names]\r\nCOM1 = /dev/ttyUSB0\r\ncom3=/tmp/my tty\r\n"
                     "COM9=/dev/ttyUSB9\r\n"));
    makeWindow(configPath());
    QCOMPARE(frm_->ComPort->DeviceName(COM1), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(frm_->ComPort->DeviceName(COM2), TComPort::DefaultDeviceName(COM2));
    QCOMPARE(frm_->ComPort->DeviceName(COM3), QStringLiteral("/tmp/my tty"));
    QCOMPARE(frm_->ComPort->DeviceName(COM8), TComPort::DefaultDeviceName(COM8));
    QVERIFY(frm_->ComPort->DeviceName(COM9).isEmpty());  // only COM1..COM8 name devices
}

void TestSettings::saveKeepsPortNamesAndOtherLines() {
    QVERIFY(WriteAll(configPath(),
                     "; my adapter\r\n[PORT NAMES]\r\nCOM1=/dev/ttyUSB0\r\n\r\n"
                     "[MAIN PARAMETERS]\r\nComStopbits=1\r\nComPort=-1\r\nComBaudRate=99\r\n"
                     "\r\n[Other]\r\nx=1\r\n"));
    makeWindow(configPath());
    frm_->ComPort->SetDataBits(dbSeven);
    frm_->ComPort->SetParityBits(prEven);
    frm_->SaveParameters();
    // Present keys keep their places; the missing ones follow the section's last entry.
    QCOMPARE(ReadAll(configPath()),
             QByteArray("; my adapter\r\n[PORT NAMES]\r\nCOM1=/dev/ttyUSB0\r\n\r\n"
                        "[MAIN PARAMETERS]\r\nComStopbits=1\r\nComPort=255\r\nComBaudRate=8\r\n"
                        "ComBits=2\r\nComParity=2\r\n\r\n[Other]\r\nx=1\r\n"));
}

// A slot's device chosen in the dialog (through the port) is written into "PORT NAMES" by the
// same in-place rules as every key; the main section already holds what the save writes.
void TestSettings::savePortNamesInPlace_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QByteArray>("after");
    const QByteArray crlfMain(
        "[MAIN PARAMETERS]\r\nComPort=0\r\nComBaudRate=8\r\nComBits=3\r\nComParity=0\r\n"
        "ComStopbits=2\r\n");
    const QByteArray lfMain(
        "[MAIN PARAMETERS]\nComPort=0\nComBaudRate=8\nComBits=3\nComParity=0\nComStopbits=2\n");
    const QString byId = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_A50285BI-if00-port0");

    QTest::newRow("section missing: created at the end")
        << crlfMain << 1 << QStringLiteral("/dev/ttyUSB0")
        << crlfMain + "\r\n[PORT NAMES]\r\nCOM2=/dev/ttyUSB0\r\n";
    QTest::newRow("present key replaced where it stands")
        << "[PORT NAMES]\r\nCOM1=/dev/ttyS0\r\nCOM2=/dev/old\r\nCOM3=/dev/ttyS2\r\n" + crlfMain << 1
        << byId
        << "[PORT NAMES]\r\nCOM1=/dev/ttyS0\r\nCOM2=" + byId.toUtf8() + "\r\nCOM3=/dev/ttyS2\r\n" +
               crlfMain;
    QTest::newRow("missing key after the section's last entry")
        << "[PORT NAMES]\r\nCOM1=/dev/ttyACM0\r\n\r\n" + crlfMain << 3
        << QStringLiteral("/dev/ttyUSB1")
        << "[PORT NAMES]\r\nCOM1=/dev/ttyACM0\r\nCOM4=/dev/ttyUSB1\r\n\r\n" + crlfMain;
    QTest::newRow("cleared entry written empty (the default)")
        << "[PORT NAMES]\nCOM1=/dev/ttyUSB0\n" + lfMain << 0 << QString()
        << "[PORT NAMES]\nCOM1=\n" + lfMain;
    QTest::newRow("unchanged entry: the file stays byte for byte")
        << "; adapter\r\n[Port Names]\r\n  com1 =  /dev/ttyUSB0  \r\n" + crlfMain << 0
        << QStringLiteral("/dev/ttyUSB0")
        << "; adapter\r\n[Port Names]\r\n  com1 =  /dev/ttyUSB0  \r\n" + crlfMain;
    QTest::newRow("LF file keeps LF")
        << lfMain + "[PORT NAMES]\nCOM8=/dev/ttyS7\n"
        << 7 << QStringLiteral("/dev/ttyACM1") << lfMain + "[PORT NAMES]\nCOM8=/dev/ttyACM1\n";
}

void TestSettings::savePortNamesInPlace() {
    QFETCH(QByteArray, before);
    QFETCH(int, slot);
    QFETCH(QString, device);
    QFETCH(QByteArray, after);
    QVERIFY(WriteAll(configPath(), before));
    makeWindow(configPath());
    std::array<QString, kDevicePortCount> names = frm_->ComPort->PortNames();
    names[static_cast<size_t>(slot)] = device;
    frm_->ComPort->SetPortNames(names);
    frm_->SaveParameters();
    QCOMPARE(ReadAll(configPath()), after);
    makeWindow(configPath());  // and it reads back
    QCOMPARE(frm_->ComPort->PortNames()[static_cast<size_t>(slot)], device);
}

void TestSettings::firstRunSavesTheDeclaredSettings() {
    makeWindow(configPath());
    QVERIFY(!QFile::exists(configPath()));  // reading creates nothing
    frm_->SaveParameters();
    QCOMPARE(ReadAll(configPath()),
             QByteArray("[MAIN PARAMETERS]\nComPort=0\nComBaudRate=8\nComBits=3\nComParity=0\n"
                        "ComStopbits=2\n"));
}

// One write per key: when the third write fails, the first two keys are in the file and the rest
// are not; no temporary file is left.
void TestSettings::failedWriteLeavesLaterKeysUnwritten() {
    makeWindow(configPath());
    const QByteArray twoKeys("[MAIN PARAMETERS]\nComPort=0\nComBaudRate=8\n");
    {
        FileSizeLimit limit(twoKeys.size() + 3);
        try {
            frm_->SaveParameters();
            QFAIL("the save succeeded");
        } catch (const EIniFileException& e) {
            QCOMPARE(QString::fromStdString(e.Message()),
                     QStringLiteral("Unable to write to ") + configPath());
        }
    }
    QCOMPARE(ReadAll(configPath()), twoKeys);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QStringLiteral("config.ini")});
}

// A user folder named in Cyrillic (a common user name among the program's users): the file is read
// and written there, and an unwritable path comes back in the message as it is.
void TestSettings::folderWithCyrillicName() {
    const QString folder = dir_->filePath(QStringLiteral("Пользователь Иванов"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("config.ini"));
    QVERIFY(WriteAll(path, "[MAIN PARAMETERS]\nComBaudRate=6\n"));
    makeWindow(path);
    QCOMPARE(frm_->ComPort->BaudRate(), br9600);
    frm_->ComPort->SetDataBits(dbSeven);
    frm_->SaveParameters();
    QCOMPARE(ReadAll(path),
             QByteArray("[MAIN PARAMETERS]\nComBaudRate=6\nComPort=0\nComBits=2\nComParity=0\n"
                        "ComStopbits=2\n"));

    QVERIFY(WriteAll(QDir(folder).filePath(QStringLiteral("файл")), "x"));
    const QString unwritable = QDir(folder).filePath(QStringLiteral("файл/config.ini"));
    makeWindow(unwritable);
    try {
        frm_->SaveParameters();
        QFAIL("the save succeeded");
    } catch (const EIniFileException& e) {
        QCOMPARE(QString::fromStdString(e.Message()),
                 QStringLiteral("Unable to write to ") + unwritable);
    }
}

void TestSettings::formShow_data() {
    QTest::addColumn<QByteArray>("mainEntries");
    QTest::addColumn<bool>("deviceThere");  // COM1 names a pseudo-terminal, else a missing path
    QTest::addColumn<bool>("expOpen");

    QTest::newRow("device there") << QByteArray() << true << true;
    QTest::newRow("no device") << QByteArray() << false << false;
    QTest::newRow("COM9 from the file") << QByteArray("ComPort=8\n") << true << false;
    QTest::newRow("ComPort -1 from the file") << QByteArray("ComPort=-1\n") << true << false;
    QTest::newRow("out-of-range speed keeps 19200")
        << QByteArray("ComBaudRate=13\n") << true << true;
}

// The opening when the window first shows: no box when it succeeds; exactly one connection-error
// message when it fails, and the window is there with the port closed.
void TestSettings::formShow() {
    QFETCH(QByteArray, mainEntries);
    QFETCH(bool, deviceThere);
    QFETCH(bool, expOpen);

    PtyPair pty(PtyPair::Slave::Untouched);
    QVERIFY(!pty.slavePath().isEmpty());
    const QString device = deviceThere ? pty.slavePath() : dir_->filePath(QStringLiteral("no-tty"));
    QVERIFY(WriteAll(configPath(), "[PORT NAMES]\nCOM1=" + QFile::encodeName(device) +
                                       "\n[MAIN PARAMETERS]\n" + mainEntries));
    makeWindow(configPath());
    frm_->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm_.get()));
    QCoreApplication::processEvents();

    QCOMPARE(frm_->ComPort->PortOpen(), expOpen);
    QVERIFY(frm_->isVisible());
    if (expOpen) {
        QVERIFY(boxes_.empty());
        QCOMPARE(int(frm_->ComPort->BaudRate()), int(br19200));
    } else {
        QCOMPARE(int(boxes_.size()), 1);
        QCOMPARE(boxes_[0].parent, frm_.get());
        QCOMPARE(boxes_[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes_[0].caption, kCaption);
        QCOMPARE(boxes_[0].text, kText);
    }
    // Showing again (restore after minimise) opens nothing and shows nothing more.
    frm_->hide();
    frm_->show();
    QCoreApplication::processEvents();
    QCOMPARE(int(boxes_.size()), expOpen ? 0 : 1);
    QCOMPARE(frm_->ComPort->PortOpen(), expOpen);
}

// A settings file in a "folder" that is a regular file cannot be written, for root too: closing
// shows the default error box with the full path and a full stop, and the window stays open, at
// every attempt.
void TestSettings::closeWithUnwritableFileKeepsTheWindowOpen() {
    QVERIFY(WriteAll(dir_->filePath(QStringLiteral("plainfile")), "x"));
    const QString path = dir_->filePath(QStringLiteral("plainfile/config.ini"));
    QVERIFY(!QFile(path).open(QIODevice::WriteOnly));  // really unwritable here
    makeWindow(path);
    frm_->ComPort->SetPortNames({dir_->filePath(QStringLiteral("no-tty"))});
    frm_->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm_.get()));
    boxes_.clear();  // the connection-error message of the show

    for (int attempt = 1; attempt <= 2; ++attempt) {
        QVERIFY(!frm_->close());
        QVERIFY(frm_->isVisible());
        QCOMPARE(int(boxes_.size()), attempt);
        const MessageBoxes::Request& box = boxes_.back();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.caption, ApplicationTitle());
        QCOMPARE(box.text, QStringLiteral("Unable to write to ") + path + QLatin1Char('.'));
    }
    QCOMPARE(ReadAll(dir_->filePath(QStringLiteral("plainfile"))), QByteArray("x"));

    // With a writable file the same window closes and the settings are in the file.
    const QString good = configPath();
    frm_.reset();
    boxes_.clear();
    makeWindow(good);
    frm_->ComPort->SetPortNames({dir_->filePath(QStringLiteral("no-tty"))});
    frm_->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm_.get()));
    boxes_.clear();
    QVERIFY(frm_->close());
    QVERIFY(!frm_->isVisible());
    QVERIFY(boxes_.empty());
    QVERIFY(ReadAll(good).startsWith("[MAIN PARAMETERS]\nComPort=0\n"));
}

// An error that escapes a handler of the port's events is not dropped: the window shows it in the
// default error box, and the port goes on delivering.
void TestSettings::portHandlerErrorIsShown() {
    PtyPair pty;
    QVERIFY(pty.ok());
    makeWindow(configPath());
    frm_->ComPort->SetPortNames({pty.slavePath()});
    frm_->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm_.get()));
    QVERIFY(frm_->ComPort->PortOpen());
    connect(frm_->ComPort, &TComPort::OnTxEmpty, this,
            [] { throw EComPort(ComPortText::kWrite, 5); });
    boxes_.clear();
    frm_->ComPort->WriteBytes("a");
    QTRY_COMPARE(int(boxes_.size()), 1);
    QCOMPARE(boxes_[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes_[0].caption, ApplicationTitle());
    // ')' sorts before '.', so no full stop is appended.
    QCOMPARE(boxes_[0].text, QStringLiteral("WriteFile function failed (win error code: 5)"));
    QVERIFY(frm_->ComPort->PortOpen());
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
