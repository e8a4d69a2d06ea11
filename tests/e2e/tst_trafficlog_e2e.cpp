// End to end: what the traffic log records of real exchanges with countersim, each case with
// the fault it needs, and the log window after a session (the README's picture).
#include <QDir>
#include <QProcess>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "AppSetup.h"
#include "AppWindows.h"
#include "ErrorDisplay.h"
#include "ProtocolState.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"
#include "TTrafficLogFrm.h"
#include "TrafficLog.h"
#include "TrafficLogFormat.h"
#include "TrafficLogModel.h"

namespace {

// countersim on its own pseudo-terminal, and the program's windows pointed at it.
class SimSession {
public:
    explicit SimSession(const QStringList& simArgs) {
        sim.setProgram(QStringLiteral(COUNTERSIM_PATH));
        sim.setArguments(QStringList{"--max-seconds", "60"} + simArgs);
        sim.start();
        if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
            return;
        }
        device = QString::fromLocal8Bit(sim.readLine()).trimmed();
        MessageBoxes::SetInterceptor([this](const MessageBoxes::Request& r) { boxes << r.text; });
        ResetProtocolState();
        const QString config = dir.filePath(QStringLiteral("config.ini"));
        QFile f(config);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("[PORT NAMES]\nCOM1=" + device.toLocal8Bit() + "\n");
            f.close();
        }
        window = std::make_unique<TConfigUtilFrm>(nullptr, config);
        counters = std::make_unique<TCounterFrm>(window.get());
        LinkWindows(window.get(), counters.get());
        window->show();
    }
    ~SimSession() {
        counters.reset();
        window.reset();
        UnlinkWindows();
        MessageBoxes::SetInterceptor(nullptr);
        sim.terminate();
        if (!sim.waitForFinished(3000)) {
            sim.kill();
            sim.waitForFinished(3000);
        }
    }
    bool ok() const { return !device.isEmpty() && window && window->ComPort->PortOpen(); }

    // The log's rows as "kind|meaning", pieces received in a row merged into one
    // "ответ|принято байт: N" row, from the first row on.
    QStringList Rows(int* pieces = nullptr) const {
        const TrafficLog& log = *window->Traffic();
        QStringList rows;
        int merged = 0;
        std::size_t bytes = 0;
        const auto flush = [&] {
            if (bytes > 0) {
                rows << QStringLiteral("ответ|принято байт: %1").arg(bytes);
                bytes = 0;
            }
        };
        for (qint64 s = log.FirstSeq(); s < log.EndSeq(); ++s) {
            const TrafficLogEntry& e = log.At(s);
            if (e.Event == TrafficEvent::Received) {
                bytes += e.Bytes.size();
                ++merged;
                continue;
            }
            flush();
            rows << TrafficLogFormat::KindText(e.Kind()) + QLatin1Char('|') +
                        TrafficLogFormat::MeaningText(e);
        }
        flush();
        if (pieces != nullptr) {
            *pieces = merged;
        }
        return rows;
    }
    // Milliseconds since the request of the first row with this meaning; -2 when none.
    int SinceRequest(const QString& meaning) const {
        const TrafficLog& log = *window->Traffic();
        for (qint64 s = log.FirstSeq(); s < log.EndSeq(); ++s) {
            if (TrafficLogFormat::MeaningText(log.At(s)) == meaning) {
                return log.At(s).SinceRequestMs;
            }
        }
        return -2;
    }

    QProcess sim;
    QString device;
    QTemporaryDir dir;
    QStringList boxes;
    std::unique_ptr<TConfigUtilFrm> window;
    std::unique_ptr<TCounterFrm> counters;
};

const QStringList kFixedDevice{"--counters", "1280,65535", "--no-motion", "--door", "open"};
const QString kRequest = QStringLiteral("запрос|запрос: прочитать счётчики (кнопка «Прочитать»)");
const QString kAnswer =
    QStringLiteral("ответ|ответ: счётчики вход 1280, выход 65535, код 1, дверь открыта; CRC верна");
const QString kTimeout = QStringLiteral("ошибка|нет ответа за 300 мс");

}  // namespace

class TestTrafficLogEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpApplication(); }

    void exchangeGivesItsRows_data() {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<int>("minPieces");
        QTest::addColumn<QStringList>("rows");  // after the port's opening row
        QTest::addColumn<QString>("lateRow");   // a row that comes at least 600 ms late
        QTest::newRow("clean") << QStringList() << 1
                               << QStringList{kRequest, "ответ|принято байт: 9", kAnswer}
                               << QString();
        QTest::newRow("split answer")
            << QStringList{"--split", "3", "--gap", "40"} << 2
            << QStringList{kRequest, "ответ|принято байт: 9", kAnswer} << QString();
        QTest::newRow("noise before the answer")
            << QStringList{"--noise", "7"} << 1
            << QStringList{kRequest, "ответ|принято байт: 16", "ошибка|шум отброшен, байт: 7",
                           kAnswer}
            << QString();
        QTest::newRow("wrong CRC")
            << QStringList{"--bad-crc"} << 1
            << QStringList{kRequest, "ответ|принято байт: 9",
                           "ошибка|неверная CRC, отброшено байт: 9", kTimeout}
            << QString();
        QTest::newRow("late answer")
            << QStringList{"--late", "700"} << 1
            << QStringList{kRequest, kTimeout, "ответ|принято байт: 9", kAnswer}
            << kAnswer.section(QLatin1Char('|'), 1);
        QTest::newRow("silence") << QStringList{"--silent"} << 0 << QStringList{kRequest, kTimeout}
                                 << QString();
    }
    void exchangeGivesItsRows() {
        QFETCH(QStringList, faults);
        QFETCH(int, minPieces);
        QFETCH(QStringList, rows);
        QFETCH(QString, lateRow);
        SimSession s(kFixedDevice + faults);
        QVERIFY(s.ok());
        s.window->Button4->click();
        QTest::qWait(1200);  // the answer, the time-out and a late answer have all come by now
        int pieces = 0;
        QStringList got = s.Rows(&pieces);
        QVERIFY2(!got.isEmpty() &&
                     got.takeFirst().startsWith(QStringLiteral("порт|порт открыт: COM1 (") +
                                                s.device + QStringLiteral("), 19200 8N2")),
                 qPrintable(s.Rows().join('\n')));
        QCOMPARE(got, rows);
        QVERIFY2(pieces >= minPieces, qPrintable(QString::number(pieces)));
        if (!lateRow.isEmpty()) {
            QVERIFY(s.SinceRequest(lateRow) >= 600);
            // The answer timer is a coarse timer: it may fire up to 5 % early.
            QVERIFY(s.SinceRequest(kTimeout.section(QLatin1Char('|'), 1)) >= 285);
        }
    }

    void unplugIsAPortEventAndLaterRequestsGoNowhere() {
        SimSession s(kFixedDevice + QStringList{"--vanish-after", "1"});
        QVERIFY(s.ok());
        s.window->Button4->click();
        QTRY_VERIFY_WITH_TIMEOUT(!s.window->ComPort->PortOpen(), 3000);
        s.window->Button4->click();
        QTRY_COMPARE_WITH_TIMEOUT(s.boxes.size(), 1, 3000);
        QStringList got = s.Rows();
        got.removeFirst();  // the opening
        QCOMPARE(got, (QStringList{kRequest, "ответ|принято байт: 9", kAnswer,
                                   QStringLiteral("порт|устройство пропало, порт закрыт: COM1 (") +
                                       s.device + QStringLiteral("), 19200 8N2"),
                                   kRequest, "ошибка|порт закрыт: запрос не отправлен", kTimeout}));
    }

    // A short session with the description, the counters and polling, for a person to look at
    // (and for the README).
    void logWindowAfterASession() {
        SimSession s(QStringList{"--counters", "1280,4096", "--noise", "2", "--seed", "7"});
        QVERIFY(s.ok());
        s.window->bt_poll->click();
        QTRY_VERIFY_WITH_TIMEOUT(s.window->windowTitle().endsWith(QLatin1Char(')')), 3000);
        s.window->Button4->click();
        QTest::qWait(400);
        s.window->Button2->click();  // polling
        QTest::qWait(1000);
        s.window->PollEnd();
        QTest::qWait(200);
        s.window->TrafficLogItem->trigger();
        TTrafficLogFrm* frm = s.window->TrafficLogWindow();
        QVERIFY(frm != nullptr);
        frm->resize(1040, 460);
        QVERIFY(QTest::qWaitForWindowExposed(frm));
        QTest::qWait(100);
        QVERIFY(frm->Model->rowCount() > 10);
        QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
        QVERIFY(frm->grab().save(QStringLiteral(SCREENSHOT_DIR "/trafficlog.png")));
    }
};

QTEST_MAIN(TestTrafficLogEndToEnd)
#include "tst_trafficlog_e2e.moc"
