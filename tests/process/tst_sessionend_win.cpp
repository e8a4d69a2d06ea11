// The end of the Windows session for a program with windows: WM_ENDSESSION (the session really
// ends) hands SIGTERM over once, on the main thread, and the message returns only when the
// program has left its event loops or the time Windows grants is over; the query
// (WM_QUERYENDSESSION) and a session that goes on after all end nothing. The messages go through
// the event dispatcher's native filters as Qt's window procedure hands them over.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <csignal>

#include "TerminationSignals.h"

Q_DECLARE_METATYPE(MSG)

namespace {

constexpr int kEndedExitCode = 7;

MSG Message(UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg = {};
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return msg;
}

struct Outcome {
    QList<int> received;    // the signal numbers handed over
    int exitCode = -1;      // the main loop's; kEndedExitCode when the program ended
    qint64 deliveryMs = 0;  // how long the messages took to return
    bool active = false;
    int taken = 0;  // messages the filters kept from Qt's own handling
};

// Runs a main loop, hands the messages to the native filters from inside it, then leaves it.
// The program ends (QCoreApplication::exit) endAfterMs after the ending came: 0 at once, -1 never.
Outcome Deliver(const QList<MSG>& messages, int endAfterMs) {
    Outcome outcome;
    TerminationSignals endings;
    outcome.active = endings.Active();
    QObject::connect(&endings, &TerminationSignals::Received, &endings, [&](int signalNumber) {
        outcome.received.append(signalNumber);
        if (endAfterMs == 0) {
            QCoreApplication::exit(kEndedExitCode);
        } else if (endAfterMs > 0) {
            QTimer::singleShot(endAfterMs, &endings,
                               [] { QCoreApplication::exit(kEndedExitCode); });
        }
    });
    QTimer::singleShot(0, &endings, [&] {
        QElapsedTimer clock;
        clock.start();
        for (MSG msg : messages) {
            qintptr result = 0;
            if (QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &msg,
                                                                        &result)) {
                ++outcome.taken;
            }
        }
        outcome.deliveryMs = clock.elapsed();
        QTimer::singleShot(0, &endings, [] { QCoreApplication::exit(0); });
    });
    outcome.exitCode = QCoreApplication::exec();
    return outcome;
}

}  // namespace

class TestSessionEndWin : public QObject {
    Q_OBJECT

private slots:
    void sessionMessages_data();
    void sessionMessages();
    void lateEndingIsWaitedFor();
    void endingThatNeverComesIsLetGo();
};

void TestSessionEndWin::sessionMessages_data() {
    QTest::addColumn<QList<MSG>>("messages");
    QTest::addColumn<bool>("ends");
    // Every WM_ENDSESSION of an ending session is kept from Qt, which would quit with code 0.
    QTest::addColumn<int>("taken");
    const MSG query = Message(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    const MSG end = Message(WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    QTest::newRow("query only") << QList<MSG>{query} << false << 0;
    QTest::newRow("session goes on")
        << QList<MSG>{query, Message(WM_ENDSESSION, FALSE, 0)} << false << 0;
    QTest::newRow("log-off") << QList<MSG>{query, end} << true << 1;
    QTest::newRow("shut-down") << QList<MSG>{Message(WM_QUERYENDSESSION, 0, 0),
                                             Message(WM_ENDSESSION, TRUE, 0)}
                               << true << 1;
    // Every top-level window is told; the ending comes once.
    QTest::newRow("three windows told")
        << QList<MSG>{query, query, query, end, end, end} << true << 3;
    QTest::newRow("other messages")
        << QList<MSG>{Message(WM_CLOSE, 0, 0), Message(WM_QUIT, 0, 0)} << false << 0;
}

void TestSessionEndWin::sessionMessages() {
    QFETCH(QList<MSG>, messages);
    QFETCH(bool, ends);
    QFETCH(int, taken);
    const Outcome outcome = Deliver(messages, 0);
    QVERIFY(outcome.active);
    QCOMPARE(outcome.taken, taken);
    QCOMPARE(outcome.received, ends ? QList<int>{SIGTERM} : QList<int>{});
    QCOMPARE(outcome.exitCode, ends ? kEndedExitCode : 0);
}

void TestSessionEndWin::lateEndingIsWaitedFor() {
    // A program that finishes something first (a device being written) ends 300 ms later: the
    // message returns only then, so Windows does not end the process before.
    const Outcome outcome = Deliver({Message(WM_ENDSESSION, TRUE, 0)}, 300);
    QCOMPARE(outcome.received, QList<int>{SIGTERM});
    QCOMPARE(outcome.exitCode, kEndedExitCode);
    QVERIFY2(outcome.deliveryMs >= 290 && outcome.deliveryMs < 3000,
             qPrintable(QString::number(outcome.deliveryMs)));
}

void TestSessionEndWin::endingThatNeverComesIsLetGo() {
    // Windows offers to end a program that keeps WM_ENDSESSION longer than 5 s: it is given back
    // before that.
    const Outcome outcome = Deliver({Message(WM_ENDSESSION, TRUE, 0)}, -1);
    QCOMPARE(outcome.received, QList<int>{SIGTERM});
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY2(outcome.deliveryMs >= 4000 && outcome.deliveryMs < 5000,
             qPrintable(QString::number(outcome.deliveryMs)));
}

QTEST_GUILESS_MAIN(TestSessionEndWin)
#include "tst_sessionend_win.moc"
