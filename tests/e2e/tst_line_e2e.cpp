// The line as one session under every window, against countersim: the polling window and a
// counting check asking the same device at once both keep every answer, also on a noisy line.
#include <QtTest>

#include "AppSetup.h"
#include "Frame.h"
#include "LineSession.h"
#include "SimSession.h"
#include "TConfigUtilFrm.h"
#include "TCountCheckFrm.h"

class TestLineE2e : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpApplication(); }

    // The two 300 ms timers started together fire together: two requests at once.
    void pollingAndCountCheckKeepEveryAnswer_data() {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<int>("offsetMs");
        QTest::newRow("clean line, in step") << QStringList{} << 0;
        QTest::newRow("noisy line, in step") << QStringList{"--noise", "6"} << 0;
        QTest::newRow("noisy line, out of step") << QStringList{"--noise", "6"} << 130;
    }
    void pollingAndCountCheckKeepEveryAnswer() {
        QFETCH(QStringList, simArgs);
        QFETCH(int, offsetMs);
        SimSession s(simArgs);
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        w.Addr_Edit->setText(QStringLiteral("05"));

        // What went out for whom, and which answers each asker kept.
        int pollRequests = 0;
        int checkCounterRequests = 0;
        int accepted = 0;
        connect(w.Line(), &LineSession::requestSent, this,
                [&](const ByteString& frame, const QString& cause) {
                    if (cause == QStringLiteral("опрос")) {
                        ++pollRequests;
                    } else if (ByteAt(frame, 2) == CmdReadCounters) {
                        ++checkCounterRequests;
                    }
                });
        connect(w.Line(), &LineSession::answerAccepted, this, [&] { ++accepted; });

        w.Button2->click();  // polling, every 300 ms
        if (offsetMs > 0) {
            QTest::qWait(offsetMs);
        }
        w.CountCheckItemClick();
        TCountCheckFrm* check = w.CountCheckWindow();
        QVERIFY(check != nullptr && check->Running());
        QTest::qWait(6000);
        check->StopCheck();
        w.PollEnd();
        QTest::qWait(400);  // the last answers in

        QVERIFY2(pollRequests >= 15, qPrintable(QString::number(pollRequests)));
        QVERIFY2(checkCounterRequests >= 15, qPrintable(QString::number(checkCounterRequests)));
        // Every counters request of the check got its answer (the last one may have been
        // ended by the stop): nothing dropped, no gap.
        const int kept = static_cast<int>(check->Check().Samples().size());
        QVERIFY2(kept >= checkCounterRequests - 1,
                 qPrintable(QStringLiteral("%1 of %2").arg(kept).arg(checkCounterRequests)));
        QVERIFY(check->Check().Gaps().empty());
        // And every request at all (polls, the check's settings reads and counters) an answer.
        const int all = pollRequests + checkCounterRequests + 3;
        QVERIFY2(accepted >= all - 2,
                 qPrintable(QStringLiteral("%1 of %2").arg(accepted).arg(all)));
        check->close();
    }
};

QTEST_MAIN(TestLineE2e)
#include "tst_line_e2e.moc"
