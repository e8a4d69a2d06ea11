// Unplug and replug against countersim: the simulated adapter goes away during polling and a new
// one appears at the same link path (as a /dev/serial/by-id link does); the port reopens by itself
// and polling goes on without any user action, and the program does not spin while it waits.
// Meanwhile the polling window shows the last counters as stale, until the first new answer.
#include <sys/resource.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "AppWindows.h"
#include "ErrorDisplay.h"
#include "PortStatus.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"
#include "TDigit.h"
#include "WindowFixture.h"

namespace {

// countersim on a pseudo-terminal reached through a link; ended on destruction.
class Sim {
public:
    Sim(const QString& link, const QStringList& args) {
        process.setProgram(QStringLiteral(COUNTERSIM_PATH));
        process.setArguments(QStringList{"--max-seconds", "60", "--no-motion", "--link", link} +
                             args);
        process.start();
        if (process.waitForStarted(5000) && process.waitForReadyRead(5000)) {
            device = QString::fromLocal8Bit(process.readLine()).trimmed();
        }
    }
    ~Sim() { stop(); }
    void stop() {
        if (process.state() == QProcess::NotRunning) {
            return;
        }
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
    QProcess process;
    QString device;
};

QString Row(const TCounterFrm& form) {
    return WindowFixture::Row(form, true);
}

// The colours lit segments of the polling window's digits have (fill and outline).
QSet<QRgb> LitColours(const TCounterFrm& form) {
    QSet<QRgb> colours;
    for (const TDigit* digit : form.Digits().All()) {
        colours << digit->OnBrush()->Color().rgb() << digit->OnPen()->Color().rgb();
    }
    return colours;
}

// CPU time this process has used, in milliseconds.
qint64 CpuMs() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

}  // namespace

class TestReplug : public QObject {
    Q_OBJECT

private slots:
    void pollingGoesOnAfterReplug();
    void releasedPortIsNotReopenedByAReplug();
};

void TestReplug::pollingGoesOnAfterReplug() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString link = dir.filePath(QStringLiteral("usb-Sim_Counter_0001-if00-port0"));
    auto first = std::make_unique<Sim>(link, QStringList{"--counters", "7,9"});
    QVERIFY(!first->device.isEmpty());

    QStringList boxes;
    MessageBoxes::SetInterceptor(
        [&boxes](const MessageBoxes::Request& r) { boxes << r.caption + "|" + r.text; });
    const QString config = dir.filePath(QStringLiteral("config.ini"));
    {
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[PORT NAMES]\nCOM1=" + link.toLocal8Bit() + "\n");
    }
    auto window = std::make_unique<TConfigUtilFrm>(nullptr, config);
    auto counters = std::make_unique<TCounterFrm>(window.get());
    LinkWindows(window.get(), counters.get());
    QList<PortEvent> events;
    connect(window->portStatus, &PortStatus::Event, this,
            [&events](PortEvent kind, const QString&) { events.append(kind); });
    window->show();
    QVERIFY(window->ComPort->PortOpen());

    window->Button2Click();  // polling, address 05 as the simulator has
    QTRY_COMPARE_WITH_TIMEOUT(Row(*counters), QStringLiteral("    7"), 3000);

    // Unplug: the status says so at once; the digits stay; no box.
    first->stop();
    QTRY_COMPARE_WITH_TIMEOUT(window->portStatus->State(), PortState::NoDevice, 3000);
    QVERIFY(window->portStatus->WaitingForDevice());

    // Waiting costs next to nothing: a look every 250 ms, no loop.
    const qint64 cpuBefore = CpuMs();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(2000);
    const qint64 cpu = CpuMs() - cpuBefore;
    const qint64 elapsed = wall.elapsed();
    qInfo("while waiting for the device: %lld ms CPU in %lld ms", cpu, elapsed);
    QVERIFY2(cpu * 4 < elapsed,
             qPrintable(QStringLiteral("%1 ms CPU in %2 ms").arg(cpu).arg(elapsed)));
    QVERIFY(counters->windowTitle().contains(QStringLiteral("нет ответа")));
    // The last values stay, drawn as stale: no digit of the polling window is lit red.
    QCOMPARE(Row(*counters), QStringLiteral("    7"));
    QCOMPARE(LitColours(*counters), QSet<QRgb>{TCounterFrm::StaleColour().rgb()});
    QVERIFY(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    QVERIFY(counters->grab().save(QStringLiteral(SCREENSHOT_DIR "/polling_stale.png")));

    // Replug: a new device at the same link, other counters.
    Sim second(link, QStringList{"--counters", "11,13"});
    QVERIFY(!second.device.isEmpty());
    QElapsedTimer replug;
    replug.start();
    QTRY_VERIFY_WITH_TIMEOUT(window->ComPort->PortOpen(), 5000);
    qInfo("reopened %lld ms after the new device appeared", replug.elapsed());
    QTRY_COMPARE_WITH_TIMEOUT(Row(*counters), QStringLiteral("   11"), 3000);
    QCOMPARE(LitColours(*counters), QSet<QRgb>{QColor(Qt::red).rgb()});  // live again
    QVERIFY(window->PollingTimer->isActive());
    QCOMPARE(window->portStatus->State(), PortState::Open);
    QVERIFY(!counters->windowTitle().contains(QStringLiteral("нет ответа")));
    // The first polling tick on the lost port is noted once (not every 300 ms).
    QCOMPARE(events, (QList<PortEvent>{PortEvent::Opened, PortEvent::Lost, PortEvent::NotSent,
                                       PortEvent::Replugged}));
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));

    counters.reset();
    window.reset();
    UnlinkWindows();
    MessageBoxes::SetInterceptor(nullptr);
}

// "Отключиться от порта" while the device is away: its return opens nothing; only
// "Подключиться к порту" does.
void TestReplug::releasedPortIsNotReopenedByAReplug() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString link = dir.filePath(QStringLiteral("usb-Sim_Counter_0002-if00-port0"));
    auto first = std::make_unique<Sim>(link, QStringList());
    QVERIFY(!first->device.isEmpty());
    const QString config = dir.filePath(QStringLiteral("config.ini"));
    {
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[PORT NAMES]\nCOM1=" + link.toLocal8Bit() + "\n");
    }
    QStringList boxes;
    MessageBoxes::SetInterceptor(
        [&boxes](const MessageBoxes::Request& r) { boxes << r.caption + "|" + r.text; });
    auto window = std::make_unique<TConfigUtilFrm>(nullptr, config);
    window->show();
    QVERIFY(window->ComPort->PortOpen());
    first->stop();
    QTRY_VERIFY_WITH_TIMEOUT(window->portStatus->WaitingForDevice(), 3000);

    window->PortReleaseItem->trigger();
    QVERIFY(window->PortReleased());
    QVERIFY(!window->portStatus->WaitingForDevice());
    Sim second(link, QStringList());
    QVERIFY(!second.device.isEmpty());
    QTest::qWait(6 * PortStatus::kReplugIntervalMs);
    QVERIFY(!window->ComPort->PortOpen());

    window->PortReleaseItem->trigger();
    QVERIFY(window->ComPort->PortOpen());
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    window.reset();
    MessageBoxes::SetInterceptor(nullptr);
}

QTEST_MAIN(TestReplug)
#include "tst_replug.moc"
