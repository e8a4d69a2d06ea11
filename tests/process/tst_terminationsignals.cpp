// The endings by signal both programs share: each of SIGTERM, SIGINT and SIGHUP arrives as one
// Received in the event loop (also while a nested loop runs, as a modal box's does), a second
// object does not take the handlers from the first, and the destructor gives the default
// handling back.
#include <signal.h>

#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "TerminationSignals.h"

namespace {

// The handler now in place for a signal.
void (*HandlerOf(int signalNumber))(int) {
    struct sigaction now {};
    ::sigaction(signalNumber, nullptr, &now);
    return now.sa_handler;
}

}  // namespace

class TestTerminationSignals : public QObject {
    Q_OBJECT

private slots:
    void eachSignalArrivesOnce_data();
    void eachSignalArrivesOnce();
    void arrivesInANestedLoop();
    void oneObjectHoldsTheHandlers();
};

void TestTerminationSignals::eachSignalArrivesOnce_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestTerminationSignals::eachSignalArrivesOnce() {
    QFETCH(int, signalNumber);
    {
        TerminationSignals endings;
        QVERIFY(endings.Active());
        QVERIFY(HandlerOf(signalNumber) != SIG_DFL);
        QSignalSpy received(&endings, &TerminationSignals::Received);
        ::raise(signalNumber);  // the process goes on: the handler only notes it
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toInt(), signalNumber);
        QTest::qWait(50);
        QCOMPARE(received.size(), 1);
    }
    QVERIFY(HandlerOf(signalNumber) == SIG_DFL);
}

// A modal box runs a loop of its own: the signal is heard there, not only in the main loop.
void TestTerminationSignals::arrivesInANestedLoop() {
    TerminationSignals endings;
    QEventLoop nested;
    int heard = 0;
    connect(&endings, &TerminationSignals::Received, &nested, [&] {
        ++heard;
        nested.exit(7);
    });
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    QTimer::singleShot(5000, &nested, [&nested] { nested.exit(99); });  // never hang the suite
    QCOMPARE(nested.exec(), 7);
    QCOMPARE(heard, 1);
}

void TestTerminationSignals::oneObjectHoldsTheHandlers() {
    TerminationSignals first;
    QVERIFY(first.Active());
    {
        TerminationSignals second;
        QVERIFY(!second.Active());
    }
    // The second one's end left the first one's handlers in place.
    QVERIFY(HandlerOf(SIGTERM) != SIG_DFL);
    QSignalSpy received(&first, &TerminationSignals::Received);
    ::raise(SIGTERM);
    QTRY_COMPARE(received.size(), 1);
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
