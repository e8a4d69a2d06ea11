// Endings the program cannot refuse, against countersim: SIGTERM, SIGINT and SIGHUP save the
// settings, release the port and its lock file and end with 0, also while a modal box is open
// (before the event loop runs: the start-up connection error; or after: the settings dialog);
// they write what "Выход" writes, the traffic log's section included; when the settings cannot
// be saved the program says so on standard error, still releases the port and ends with 1, and
// the file stays as it was; a lost X server ends without a crash, saves the settings and leaves
// no lock file. The real program runs as a
// child process from a copy in a temporary folder (its settings file lives beside it), driven
// under an X server of its own where a box or a key is needed; SIGTERM during polling also runs
// in this process, through the same wiring as main().
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "AppWindows.h"
#include "ErrorDisplay.h"
#include "ProgramBench.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"
#include "TerminationSignals.h"

namespace {

const QByteArray kMainSection =
    "\n[MAIN PARAMETERS]\nComPort=0\nComBaudRate=8\nComBits=3\nComParity=0\nComStopbits=2\n";

// Opens the menu "Параметры связи" of the main window and picks an item with the keyboard (Down:
// the first, Up: the last).
void PickMenuItem(const XServer& x, const QString& mainWindow, const QString& key) {
    x.run(QStringLiteral("xdotool"), {"windowraise", mainWindow});  // above the traffic log's
    x.run(QStringLiteral("xdotool"),
          {"mousemove", "--window", mainWindow, "40", "10", "click", "1"});
    QTest::qWait(300);
    x.keys({key, QStringLiteral("Return")});
}

}  // namespace

class TestEndings : public QObject {
    Q_OBJECT

private slots:
    void signalEndsAsExit_data();
    void signalEndsAsExit();
    void signalDuringABox_data();
    void signalDuringABox();
    void signalWritesWhatExitWrites_data();
    void signalWritesWhatExitWrites();
    void signalWhenSettingsCannotBeSaved_data();
    void signalWhenSettingsCannotBeSaved();
    void specialSettingsFileIsNotWaitedOn_data();
    void specialSettingsFileIsNotWaitedOn();
    void xServerLost();
    void sigtermDuringPolling();
    void sigtermDuringProfileWrite();
};

void TestEndings::signalEndsAsExit_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestEndings::signalEndsAsExit() {
    QFETCH(int, signalNumber);
    Bench b;
    QVERIFY(b.ok());
    QVERIFY(b.writeConfig());
    QVERIFY(b.start());
    QVERIFY(b.signalAndWait(signalNumber));
    QCOMPARE(b.app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(b.app.exitCode(), 0);
    QVERIFY(!QFile::exists(b.lock));
    QCOMPARE(ReadAll(b.config), b.portNames + kMainSection);
}

// A signal while a modal box is open: the box goes, and the program ends as "Выход" ends it.
// Before the event loop runs (the connection-error box of the start, COM1 naming a missing
// device) and after (the communication settings dialog, with the port open).
void TestEndings::signalDuringABox_data() {
    QTest::addColumn<bool>("deviceThere");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("start-up error box, SIGTERM")
        << false << QStringLiteral("Ошибка связи") << int(SIGTERM);
    QTest::newRow("start-up error box, SIGINT")
        << false << QStringLiteral("Ошибка связи") << int(SIGINT);
    QTest::newRow("settings dialog, SIGTERM")
        << true << QStringLiteral("Communication Settings") << int(SIGTERM);
}

void TestEndings::signalDuringABox() {
    QFETCH(bool, deviceThere);
    QFETCH(QString, box);
    QFETCH(int, signalNumber);
    XServer x;
    if (!x.ok()) {
        QSKIP("Xvfb, xdotool or xclip is not installed");
    }
    Bench b(deviceThere ? Bench::Device::Simulated : Bench::Device::Missing);
    if (deviceThere) {
        const QString main = b.startShown(x);
        QVERIFY(!main.isEmpty());
        PickMenuItem(x, main, QStringLiteral("Down"));
    } else {
        // The box comes while the main window is being shown.
        QVERIFY(b.ok() && b.writeConfig() && b.start(x.environment()));
    }
    QVERIFY2(!x.waitForWindow(QLatin1Char('^') + box + QLatin1Char('$')).isEmpty(),
             qPrintable(box));
    // A failure here leaves the program running with its window open: killed by the bench.
    QVERIFY(b.signalAndWait(signalNumber));
    QVERIFY2(b.endedWith(0), qPrintable(b.app.readAllStandardError()));
    QCOMPARE(ReadAll(b.config), b.portNames + kMainSection);
    if (deviceThere) {
        QVERIFY(!QFile::exists(b.lock));
    }
}

// "Выход", SIGTERM and SIGHUP end through one path and write the same: the main section and,
// the traffic log's window having been opened (Ctrl+L), its section with the window's place.
void TestEndings::signalWritesWhatExitWrites_data() {
    QTest::addColumn<int>("signalNumber");  // 0: the menu's "Выход"
    QTest::newRow("Выход") << 0;
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestEndings::signalWritesWhatExitWrites() {
    QFETCH(int, signalNumber);
    XServer x;
    if (!x.ok()) {
        QSKIP("Xvfb, xdotool or xclip is not installed");
    }
    Bench b;
    const QString main = b.startShown(x);
    QVERIFY(!main.isEmpty());
    QVERIFY(!x.openTrafficLog(main).isEmpty());
    if (signalNumber == 0) {
        PickMenuItem(x, main, QStringLiteral("Up"));
        QVERIFY(b.app.waitForFinished(10000));
    } else {
        QVERIFY(b.signalAndWait(signalNumber));
    }
    QVERIFY2(b.endedWith(0), qPrintable(b.app.readAllStandardError()));
    QVERIFY(!QFile::exists(b.lock));
    const QString saved = QString::fromUtf8(ReadAll(b.config));
    const QRegularExpression expected(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(QString::fromUtf8(b.portNames + kMainSection)) +
        QStringLiteral(R"(\n\[TRAFFIC LOG\]\nLeft=-?\d+\nTop=-?\d+\nWidth=\d+\nHeight=\d+)"
                       R"(\nMaxEntries=\d+\n)")));
    QVERIFY2(expected.match(saved).hasMatch(), qPrintable(saved));
}

// The settings file cannot be written: the signal still ends the program, with the path and the
// system's reason of the failing step on standard error and exit code 1; the port and its lock
// are released, and the file stays byte for byte, with no temporary file left beside it. The
// reason is the one captured where the write failed, not what errno holds later.
void TestEndings::signalWhenSettingsCannotBeSaved_data() {
    QTest::addColumn<bool>("readOnly");  // else the program may not write a longer file
    QTest::addColumn<QString>("reason");
    QTest::newRow("full") << false << QStringLiteral("File too large");
    QTest::newRow("read-only") << true << QStringLiteral("Permission denied");
}

void TestEndings::signalWhenSettingsCannotBeSaved() {
    QFETCH(bool, readOnly);
    QFETCH(QString, reason);
    Bench b;
    QVERIFY(b.ok());
    // Longer than the lock file Qt writes (which must still fit), shorter than the saved file.
    b.portNames.prepend("; " + QByteArray(400, 'x') + "\n");
    QVERIFY(b.writeConfig());
    if (readOnly) {
        QVERIFY(QFile::setPermissions(b.config, QFile::ReadOwner | QFile::ReadGroup));
    } else {
        const qint64 limit = b.portNames.size();
        b.app.setChildProcessModifier([limit] {
            ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
            const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            ::setrlimit(RLIMIT_FSIZE, &size);
        });
    }
    QVERIFY(b.start());
    QVERIFY(b.signalAndWait(SIGTERM));
    QCOMPARE(b.app.exitStatus(), QProcess::NormalExit);
    QCOMPARE(b.app.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(b.app.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("configutil: settings not saved to ") + b.config +
                          QStringLiteral(": Unable to write to ") + b.config +
                          QStringLiteral(": ") + reason + QStringLiteral("\n")),
             qPrintable(err));
    QVERIFY(!QFile::exists(b.lock));
    QCOMPARE(ReadAll(b.config), b.portNames);
    QCOMPARE(
        QDir(b.dir.path()).entryList({"config.ini*", ".config.ini*"}, QDir::Files | QDir::Hidden),
        QStringList{"config.ini"});
}

// What stands where config.ini should be instead of a settings file: the program starts at once
// (a pipe without a writer is not waited on, a device is not read without end) and says on
// standard error that the file was not read and why.
void TestEndings::specialSettingsFileIsNotWaitedOn_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << QStringLiteral("fifo");
    QTest::newRow("link to /dev/zero") << QStringLiteral("zero");
    QTest::newRow("folder") << QStringLiteral("folder");
}

void TestEndings::specialSettingsFileIsNotWaitedOn() {
    QFETCH(QString, kind);
    Bench b;
    QVERIFY(QFile::exists(b.program));
    const QByteArray config = QFile::encodeName(b.config);
    if (kind == QStringLiteral("fifo")) {
        QCOMPARE(::mkfifo(config.constData(), 0644), 0);
    } else if (kind == QStringLiteral("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), b.config));
    } else {
        QVERIFY(QDir().mkdir(b.config));
    }
    QStringList env = QProcess::systemEnvironment();
    env << QStringLiteral("QT_QPA_PLATFORM=offscreen");
    b.app.setEnvironment(env);
    b.app.setProgram(b.program);
    b.app.start();
    QVERIFY(b.app.waitForStarted(5000));
    const QString said = QStringLiteral("configutil: settings not read from ") + b.config +
                         QStringLiteral(": not a regular file\n");
    QString err;
    QVERIFY2(WaitFor(
                 [&] {
                     err += QString::fromLocal8Bit(b.app.readAllStandardError());
                     return err.contains(said);
                 },
                 10000),
             qPrintable(err));
    QCOMPARE(b.app.state(), QProcess::Running);  // neither stuck before the window nor aborted
}

// Qt's X11 platform ends the process with exit() when the X connection breaks, from inside the
// event loop: the program still ends normally (no crash, no core) with the port and its lock
// file released and the settings saved, or says why not. The X server goes while the window
// shows and the line is in use.
void TestEndings::xServerLost() {
    XServer x;
    if (x.display.isEmpty()) {
        QSKIP("Xvfb is not installed");
    }
    Bench b;
    QVERIFY(b.ok());
    QVERIFY(b.writeConfig());
    b.app.setWorkingDirectory(b.dir.path());  // a core would be written here
    QVERIFY(b.start(x.environment()));
    QTest::qWait(3000);  // the window is up and has drawn its status corner
    QCOMPARE(b.app.state(), QProcess::Running);
    x.stop();  // the X server goes away
    QVERIFY(b.app.waitForFinished(10000));
    const QString err = QString::fromLocal8Bit(b.app.readAllStandardError());
    QVERIFY2(b.app.exitStatus() == QProcess::NormalExit, qPrintable(err));
    QVERIFY2(b.app.exitCode() != 139, qPrintable(err));
    QVERIFY(QDir(b.dir.path()).entryList({"core*"}, QDir::Files).isEmpty());
    QVERIFY(!QFile::exists(b.lock));
    QCOMPARE(ReadAll(b.config), b.portNames + kMainSection);  // saved as "Выход" saves them
}

// In this process, through EndOnSignals as main() wires it: the signal arrives while polling
// runs; the event loop ends with 0, the settings are saved and the lock is gone.
void TestEndings::sigtermDuringPolling() {
    Bench b;
    QVERIFY(b.ok());
    QVERIFY(b.writeConfig());
    MessageBoxes::SetInterceptor([](const MessageBoxes::Request&) {});
    auto window = std::make_unique<TConfigUtilFrm>(nullptr, b.config);
    auto counters = std::make_unique<TCounterFrm>(window.get());
    LinkWindows(window.get(), counters.get());
    auto endings = std::make_unique<TerminationSignals>();
    EndOnSignals(*endings, window.get());
    window->show();
    QVERIFY(window->ComPort->PortOpen());
    QVERIFY(QFile::exists(b.lock));
    window->Button2Click();

    QTimer::singleShot(700, [] { ::kill(::getpid(), SIGTERM); });
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, [&loop] { loop.exit(99); });  // never hang the suite
    const int rc = loop.exec();
    QCOMPARE(rc, 0);
    QVERIFY(!window->PollingTimer->isActive());
    QVERIFY(!window->ComPort->PortOpen());
    QVERIFY(!QFile::exists(b.lock));
    QVERIFY(ReadAll(b.config).contains("[MAIN PARAMETERS]\nComPort=0\n"));

    endings.reset();
    counters.reset();
    window.reset();
    UnlinkWindows();
    MessageBoxes::SetInterceptor(nullptr);
}

// SIGTERM while the profile window writes, every answer 150 ms late: the program finishes the
// device in hand (the profile reads back whole), says on standard error what it wrote, and ends as
// "Выход" ends it. Driven with the keyboard: the menu, the file dialog (the remembered profile is
// offered), "Записать" (the window's default button).
void TestEndings::sigtermDuringProfileWrite() {
    XServer x;
    if (!x.ok()) {
        QSKIP("Xvfb, xdotool or xclip is not installed");
    }
    Bench b(Bench::Device::Simulated,
            {"--no-motion", "--jitter", "20,1", "--sensitivity", "150", "--late", "150"});
    const QString profile = b.dir.filePath(QStringLiteral("p.json"));
    QFile file(profile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "{\"format\": \"configutil-device-profile\", \"version\": 1, \"settings\": "
        "{\"debounce\": 5, \"mode\": \"door\", \"sensitivity\": 99}}");
    file.close();
    b.portNames += "[PROFILES]\nFile=" + QFile::encodeName(profile) + "\n";
    const QString main = b.startShown(x);
    QVERIFY(!main.isEmpty());
    // "Применить профиль…" is the fourth item from the end of the menu (before "Проверка счёта",
    // "Журнал объектов" and "Выход").
    x.run(QStringLiteral("xdotool"), {"windowraise", main});
    x.run(QStringLiteral("xdotool"), {"mousemove", "--window", main, "40", "10", "click", "1"});
    QTest::qWait(300);
    x.keys({"Up", "Up", "Up", "Up", "Return"});
    QVERIFY(!x.waitForWindow(QStringLiteral("^Применить профиль$")).isEmpty());
    x.keys({QStringLiteral("Return")});
    QVERIFY(!x.waitForWindow(QStringLiteral("^Применение профиля$")).isEmpty());
    QTest::qWait(1500);  // the preview reads two settings, 150 ms each
    x.keys({QStringLiteral("Return")});
    QTest::qWait(450);  // the device is read again, then written
    QVERIFY(b.signalAndWait(SIGTERM));
    QVERIFY(b.endedWith(0));
    QVERIFY(!QFile::exists(b.lock));
    const QString said = QString::fromLocal8Bit(b.app.readAllStandardError());
    QVERIFY2(said.contains(QStringLiteral("configutil: устройство FF: записано: задержка дребезга, "
                                          "режим счёта, чувствительность; не записано: ничего.\n")),
             qPrintable(said));
    // The device has the whole profile.
    QProcess check;
    check.start(QStringLiteral(COUNTERCTL_PATH), {"--config", b.config, "--port", b.link,
                                                  "--timeout", "1000", "diff-profile", profile});
    QVERIFY(check.waitForFinished(10000));
    QCOMPARE(check.exitCode(), 0);
}

QTEST_MAIN(TestEndings)
#include "tst_endings.moc"
