// End to end: what the traffic log records of real exchanges with countersim, each case with
// the fault it needs, and the log window after a session (the README's picture).
#include <QDir>
#include <QTableView>
#include <QtTest>

#include "AppSetup.h"
#include "SimSession.h"
#include "TConfigUtilFrm.h"
#include "TTrafficLogFrm.h"
#include "TrafficLog.h"
#include "TrafficLogFormat.h"
#include "TrafficLogModel.h"

namespace {

// The log's rows as "kind|meaning", pieces received in a row merged into one
// "ответ|принято байт: N" row, from the first row on; *pieces: how many pieces were merged.
QStringList Rows(const TrafficLog& log, int* pieces = nullptr) {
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

// Milliseconds since the request of the first row with this meaning; -2 when there is none.
int SinceRequest(const TrafficLog& log, const QString& meaning) {
    for (qint64 s = log.FirstSeq(); s < log.EndSeq(); ++s) {
        if (TrafficLogFormat::MeaningText(log.At(s)) == meaning) {
            return log.At(s).SinceRequestMs;
        }
    }
    return -2;
}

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
        // Asked at the broadcast address, an answer that does not read is what several devices
        // answering at once look like: the log names that too.
        QTest::newRow("wrong CRC")
            << QStringList{"--bad-crc"} << 1
            << QStringList{kRequest, "ответ|принято байт: 9",
                           "ошибка|неверная CRC, отброшено байт: 9",
                           "ошибка|ответили несколько устройств — выберите адрес", kTimeout}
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
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        w.Button4->click();
        QTest::qWait(1200);  // the answer, the time-out and a late answer have all come by now
        int pieces = 0;
        QStringList got = Rows(*w.Traffic(), &pieces);
        QVERIFY2(
            !got.isEmpty() && got.takeFirst().startsWith(QStringLiteral("порт|порт открыт: COM1 ")),
            qPrintable(Rows(*w.Traffic()).join('\n')));
        QCOMPARE(got, rows);
        QVERIFY2(pieces >= minPieces, qPrintable(QString::number(pieces)));
        if (!lateRow.isEmpty()) {
            QVERIFY(SinceRequest(*w.Traffic(), lateRow) >= 600);
            // The answer timer is a coarse timer: it may fire up to 5 % early.
            QVERIFY(SinceRequest(*w.Traffic(), kTimeout.section(QLatin1Char('|'), 1)) >= 285);
        }
    }

    void unplugIsAPortEventAndLaterRequestsGoNowhere() {
        SimSession s(kFixedDevice + QStringList{"--vanish-after", "1"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        w.Button4->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w.ComPort->PortOpen(), 3000);
        w.Button4->click();
        QTRY_COMPARE_WITH_TIMEOUT(s.windows->boxes.size(), 1, 3000);
        QStringList got = Rows(*w.Traffic());
        got.removeFirst();  // the opening
        // The request that went nowhere says what the port status said then.
        QVERIFY2(got.size() == 7 &&
                     got[5].startsWith(QStringLiteral("ошибка|запрос не отправлен: COM1 · ")) &&
                     got[5].contains(QStringLiteral(" · нет устройства")),
                 qPrintable(got.join('\n')));
        got[5] = QStringLiteral("not sent");
        QCOMPARE(got, (QStringList{kRequest, "ответ|принято байт: 9", kAnswer,
                                   QStringLiteral("порт|COM1 ") + s.device +
                                       QStringLiteral(": устройство отключено"),
                                   kRequest, "not sent", kTimeout}));
    }

    // A short session with the description, the counters and polling, for a person to look at
    // (and for the README).
    void logWindowAfterASession() {
        SimSession s(QStringList{"--counters", "1280,4096", "--noise", "2", "--seed", "7"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        w.bt_poll->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.windowTitle().endsWith(QLatin1Char(')')), 3000);
        w.Button4->click();
        QTest::qWait(400);
        w.Button2->click();  // polling
        QTest::qWait(1000);
        w.PollEnd();
        QTest::qWait(200);
        w.TrafficLogItem->trigger();
        TTrafficLogFrm* frm = w.TrafficLogWindow();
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
