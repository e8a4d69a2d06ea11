// The port status through openings, failures and closing, with the reason and remedy of each
// failure: no such device, a link pointing nowhere, no serial device, a bad slot entry, a device
// held by a second holder, no access (as a user without rights: a forked child that becomes
// "nobody" when the tests run as root), and a stale lock file that cannot be removed.
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <functional>

#include "PortPlatform.h"
#include "PortStatus.h"
#include "PtyPair.h"
#include "TComPort.h"

namespace {

constexpr uid_t kNobody = 65534;

// COM1 of a fresh port names path.
struct Bench {
    TComPort port;
    PortStatus status{port};
    QList<QPair<PortEvent, QString>> events;

    explicit Bench(const QString& path) {
        port.SetPortNames({path});
        QObject::connect(&status, &PortStatus::Event, &status,
                         [this](PortEvent kind, const QString& text) {
                             events.append({kind, text});
                         });
    }
    // Tries to open; true when it opened.
    bool open() {
        try {
            port.SetPortOpen(true);
            return true;
        } catch (const EComPort&) {
            return false;
        }
    }
};

// Runs body in a forked child that has given up root for "nobody" (when running as root) and
// returns what body returned. The child ends with _exit, so nothing of the parent is torn down
// twice.
QString AsUnprivileged(const std::function<QString()>& body) {
    int out[2];
    if (::pipe(out) != 0) {
        return QStringLiteral("pipe failed");
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        QByteArray result;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            result = "could not become nobody";
        } else {
            result = body().toUtf8();
        }
        [[maybe_unused]] const ssize_t n = ::write(out[1], result.constData(), result.size());
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray got;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) {
        got.append(buffer, n);
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return QString::fromUtf8(got);
}

QByteArray HostName() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return QByteArray(name);
}

// A lock file as QLockFile writes one, naming a process that has ended.
bool WriteStaleLock(const QString& lock, pid_t ended) {
    QFile f(lock);
    return f.open(QIODevice::WriteOnly) &&
           f.write(QByteArray::number(ended) + "\ngone\n" + HostName() + "\n") > 0;
}

// A process number that no process has: a child that has ended and been reaped.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

}  // namespace

class TestPortStatus : public QObject {
    Q_OBJECT

private slots:
    void openAndClose();
    void failureReasons_data();
    void failureReasons();
    void refusedSettingOutlivesTheClose();
    void busyNamesTheHolder();
    void noAccessGivesTheGroupRemedy();
    void staleLockThatCannotBeRemoved();
    void staleLockIsRemovedAsQtDoes();
};

void TestPortStatus::openAndClose() {
    PtyPair pty;
    QVERIFY(pty.ok());
    Bench b(pty.slavePath());
    QCOMPARE(b.status.State(), PortState::Closed);
    QVERIFY(b.open());
    QCOMPARE(b.status.State(), PortState::Open);
    QCOMPARE(b.status.Text(),
             QStringLiteral("COM1 · %1 · 19200 8N2 · открыт").arg(pty.slavePath()));
    b.port.SetBaudRate(br9600);
    b.port.SetParityBits(prEven);
    b.port.SetStopBits(sbOneStopBit);
    QCOMPARE(b.status.LineText(), QStringLiteral("9600 8E1"));
    b.port.SetPortOpen(false);
    QCOMPARE(b.status.State(), PortState::Closed);
    QCOMPARE(b.events.size(), 2);
    QCOMPARE(b.events[0].first, PortEvent::Opened);
    QCOMPARE(b.events[1].first, PortEvent::Closed);
}

// What COM1 names -> state, a piece of the reason, a piece of the event text (the OS's words).
void TestPortStatus::failureReasons_data() {
    QTest::addColumn<QString>("entry");  // "missing", "dangling", "file", "folder" or a path
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("osText");
    QTest::newRow("no such device")
        << "missing" << int(PortState::NoDevice) << "устройство не найдено"
        << "No such file or directory";
    QTest::newRow("by-id link pointing nowhere")
        << "dangling" << int(PortState::NoDevice) << "никуда не указывает"
        << "No such file or directory";
    QTest::newRow("regular file") << "file" << int(PortState::NotSerial)
                                  << "не последовательный порт"
                                  << "";
    QTest::newRow("folder") << "folder" << int(PortState::NotSerial) << "не последовательный порт"
                            << "";
    QTest::newRow("control character")
        << "/dev/tty\x01S0" << int(PortState::BadName) << "управляющие символы"
        << "";
    QTest::newRow("blank entry") << "   " << int(PortState::BadName) << "пустое"
                                 << "";
}

void TestPortStatus::failureReasons() {
    QFETCH(QString, entry);
    QFETCH(int, state);
    QFETCH(QString, reason);
    QFETCH(QString, osText);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = entry;
    if (entry == "missing") {
        path = dir.filePath(QStringLiteral("ttyUSB97"));
    } else if (entry == "dangling") {
        path = dir.filePath(QStringLiteral("usb-Maker_RS485-if00-port0"));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("ttyUSB97")), path));
    } else if (entry == "file") {
        path = dir.filePath(QStringLiteral("notes.txt"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (entry == "folder") {
        path = dir.path();
    }
    Bench b(path);
    QVERIFY(!b.open());
    QCOMPARE(int(b.status.State()), state);
    QVERIFY2(b.status.Reason().contains(reason), qPrintable(b.status.Reason()));
    QVERIFY2(b.status.Text().endsWith(QString::fromUtf8(StateText(PortState(state)))),
             qPrintable(b.status.Text()));
    QCOMPARE(b.events.size(), 1);
    QCOMPARE(b.events[0].first, PortEvent::OpenFailed);
    QVERIFY2(b.events[0].second.contains(osText) && b.events[0].second.contains(reason),
             qPrintable(b.events[0].second));
}

// The open line refuses a setting (1.5 stop bits; termios has none): the status says so, and the
// closing that follows (as the menu item does after its error box) keeps the reason.
void TestPortStatus::refusedSettingOutlivesTheClose() {
    PtyPair pty;
    QVERIFY(pty.ok());
    Bench b(pty.slavePath());
    QVERIFY(b.open());
    QVERIFY_THROWS_EXCEPTION(EComPort, b.port.SetStopBits(sbOne5StopBits));
    QCOMPARE(b.status.State(), PortState::Refused);
    b.port.SetPortOpen(false);
    QCOMPARE(b.status.State(), PortState::Refused);
    QVERIFY2(b.status.Reason().contains(QStringLiteral("не принимает эти параметры линии")),
             qPrintable(b.status.Reason()));
    QVERIFY(b.status.Text().endsWith(QStringLiteral("· параметры не приняты")));
    QVERIFY(!b.open());  // 1.5 stop bits are still asked for
    QCOMPARE(b.status.State(), PortState::Refused);
}

// A second holder: the device is held through its lock file by this process's first port.
void TestPortStatus::busyNamesTheHolder() {
    PtyPair pty;
    QVERIFY(pty.ok());
    TComPort holder;
    holder.SetPortNames({pty.slavePath()});
    holder.SetPortOpen(true);
    Bench b(pty.slavePath());
    QVERIFY(!b.open());
    QCOMPARE(b.status.State(), PortState::Busy);
    QCOMPARE(b.status.Reason(), QStringLiteral("занято процессом %1 (tst_portstatus)")
                                    .arg(QCoreApplication::applicationPid()));
    QVERIFY(b.events[0].second.contains(QStringLiteral("Device or resource busy")));
}

// As a user without rights to the device (a pseudo-terminal belongs to its owner and the tty
// group); as root, a forked child becomes "nobody", otherwise the device is made mode 000.
void TestPortStatus::noAccessGivesTheGroupRemedy() {
    PtyPair pty;
    QVERIFY(pty.ok());
    const QString path = pty.slavePath();
    if (::geteuid() != 0) {
        QVERIFY(::chmod(path.toLocal8Bit().constData(), 0) == 0);
    }
    const QString result = AsUnprivileged([path] {
        Bench b(path);
        if (b.open()) {
            return QStringLiteral("opened");
        }
        return QString::number(int(b.status.State())) + QStringLiteral("|") + b.status.Reason() +
               QStringLiteral("|") + b.events.value(0).second;
    });
    const QStringList parts = result.split(QLatin1Char('|'));
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[0].toInt(), int(PortState::NoAccess));
    const QString group = QString::fromStdString(PortPlatform::DeviceGroup(path.toStdString()));
    QCOMPARE(parts[1], QStringLiteral("нет доступа: добавьте пользователя в группу %1 (sudo "
                                      "usermod -aG %1 $USER) и войдите снова")
                           .arg(group.isEmpty() || group == "root" ? "dialout" : group));
    QVERIFY2(parts[2].contains(QStringLiteral("Permission denied")) && parts[2].contains(path),
             qPrintable(parts[2]));
}

// A lock file left by a process that has ended, owned by root in the shared lock folder: another
// user cannot remove it, so the device stays closed, and the status says what to delete.
void TestPortStatus::staleLockThatCannotBeRemoved() {
    if (::geteuid() != 0) {
        QSKIP("needs root to leave a lock file another user cannot remove");
    }
    PtyPair pty;
    QVERIFY(pty.ok());
    const QString path = pty.slavePath();
    QVERIFY(::chmod(path.toLocal8Bit().constData(), 0666) == 0);  // the device itself is open
    const QString lock = QString::fromStdString(PortPlatform::LockFilePath(path.toStdString()));
    QVERIFY(!lock.isEmpty());
    QVERIFY(WriteStaleLock(lock, EndedProcess()));
    const QString result = AsUnprivileged([path] {
        Bench b(path);
        if (b.open()) {
            return QStringLiteral("opened");
        }
        return QString::number(int(b.status.State())) + QStringLiteral("|") + b.status.Reason();
    });
    QFile::remove(lock);
    QCOMPARE(result, QString::number(int(PortState::Busy)) +
                         QStringLiteral("|устаревший файл блокировки %1 от завершённого процесса: "
                                        "удалите его")
                             .arg(lock));
}

// The same stale lock where it can be removed: the opening goes through, as Qt handles it.
void TestPortStatus::staleLockIsRemovedAsQtDoes() {
    PtyPair pty;
    QVERIFY(pty.ok());
    const QString lock =
        QString::fromStdString(PortPlatform::LockFilePath(pty.slavePath().toStdString()));
    QVERIFY(!lock.isEmpty());
    QVERIFY(WriteStaleLock(lock, EndedProcess()));
    Bench b(pty.slavePath());
    const bool opened = b.open();
    b.port.SetPortOpen(false);
    QFile::remove(lock);
    QVERIFY2(opened, qPrintable(b.status.Reason()));
    QVERIFY(!QFile::exists(lock));
}

QTEST_GUILESS_MAIN(TestPortStatus)
#include "tst_portstatus.moc"
