// Endings the program cannot refuse, against countersim: SIGTERM, SIGINT and SIGHUP save the
// settings, release the port and its lock file and end with 0; when the settings cannot be saved
// the program says so on standard error, still releases the port and ends with 1, and the file
// stays as it was; a lost X server still leaves no lock file. The real program runs as a child
// process from a copy in a temporary folder (its settings file lives beside it); SIGTERM during
// polling also runs in this process, through the same wiring as main().
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "AppWindows.h"
#include "ErrorDisplay.h"
#include "PortPlatform.h"
#include "ProtocolState.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"
#include "TerminationSignals.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WaitFor(const std::function<bool()>& condition, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms) {
        QTest::qWait(20);
    }
    return condition();
}

// countersim behind a link, the program copied beside its settings file, and the lock file the
// program takes for the device.
class Bench {
public:
    Bench() {
        link = dir.filePath(QStringLiteral("adapter"));
        sim.setProgram(QStringLiteral(COUNTERSIM_PATH));
        sim.setArguments({"--max-seconds", "60", "--link", link});
        sim.start();
        if (sim.waitForStarted(5000) && sim.waitForReadyRead(5000)) {
            device = QString::fromLocal8Bit(sim.readLine()).trimmed();
        }
        lock = QString::fromStdString(PortPlatform::LockFilePath(device.toStdString()));
        program = dir.filePath(QStringLiteral("configutil"));
        QFile::copy(QStringLiteral(CONFIGUTIL_PATH), program);
        config = dir.filePath(QStringLiteral("config.ini"));
        portNames = "[PORT NAMES]\nCOM1=" + link.toLocal8Bit() + "\n";
    }
    ~Bench() {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(3000);
        }
        sim.terminate();
        sim.waitForFinished(3000);
    }
    bool ok() const { return !device.isEmpty() && !lock.isEmpty() && QFile::exists(program); }
    bool writeConfig() const {
        QFile f(config);
        return f.open(QIODevice::WriteOnly) && f.write(portNames) == portNames.size();
    }
    // Starts the program and waits until it holds the device.
    bool start(const QStringList& environment = {"QT_QPA_PLATFORM=offscreen"}) {
        QStringList env = QProcess::systemEnvironment();
        env << environment;
        app.setEnvironment(env);
        app.setProgram(program);
        app.start();
        return app.waitForStarted(5000) && WaitFor([this] { return QFile::exists(lock); }, 10000);
    }
    bool signalAndWait(int signalNumber) {
        ::kill(static_cast<pid_t>(app.processId()), signalNumber);
        return app.waitForFinished(10000);
    }

    QTemporaryDir dir;
    QProcess sim;
    QProcess app;
    QString link, device, lock, program, config;
    QByteArray portNames;
};

}  // namespace

class TestEndings : public QObject {
    Q_OBJECT

private slots:
    void signalEndsAsExit_data();
    void signalEndsAsExit();
    void signalWhenSettingsCannotBeSaved_data();
    void signalWhenSettingsCannotBeSaved();
    void specialSettingsFileIsNotWaitedOn_data();
    void specialSettingsFileIsNotWaitedOn();
    void xServerLost();
    void sigtermDuringPolling();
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
    QCOMPARE(ReadAll(b.config), b.portNames +
                                    "\n[MAIN PARAMETERS]\nComPort=0\nComBaudRate=8\nComBits=3\n"
                                    "ComParity=0\nComStopbits=2\n");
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

// Qt's X11 platform ends the process with exit() when the X connection breaks: the port and its
// lock file are still released.
void TestEndings::xServerLost() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        QSKIP("Xvfb is not installed");
    }
    Bench b;
    QVERIFY(b.ok());
    QVERIFY(b.writeConfig());
    QProcess x;
    x.setProgram(xvfb);
    x.setArguments({"-displayfd", "1", "-nolisten", "tcp"});
    x.start();
    QVERIFY(x.waitForStarted(5000));
    QVERIFY(WaitFor([&x] { return x.canReadLine(); }, 10000));
    const QString display = QString::fromLatin1(x.readLine()).trimmed();
    QVERIFY(!display.isEmpty());
    QVERIFY(
        b.start({QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=:") + display}));
    x.terminate();  // the X server goes away
    QVERIFY(x.waitForFinished(5000));
    QVERIFY(b.app.waitForFinished(10000));
    QVERIFY(!QFile::exists(b.lock));
}

// In this process, through EndOnSignals as main() wires it: the signal arrives while polling
// runs; the event loop ends with 0, the settings are saved and the lock is gone.
void TestEndings::sigtermDuringPolling() {
    Bench b;
    QVERIFY(b.ok());
    QVERIFY(b.writeConfig());
    MessageBoxes::SetInterceptor([](const MessageBoxes::Request&) {});
    ResetProtocolState();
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

QTEST_MAIN(TestEndings)
#include "tst_endings.moc"
