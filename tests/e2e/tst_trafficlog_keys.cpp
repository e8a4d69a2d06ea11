// The traffic log window's keys in the real program, as a user types them under an X server:
// Ctrl+L opens the window with the keyboard focus on the table, so Ctrl+A and Ctrl+C at once put
// every row on the clipboard; the same when the window is activated again.
#include <QtTest>

#include "ProgramBench.h"

class TestTrafficLogKeys : public QObject {
    Q_OBJECT

private slots:
    void selectAllAndCopyRightAfterOpening_data();
    void selectAllAndCopyRightAfterOpening();
};

void TestTrafficLogKeys::selectAllAndCopyRightAfterOpening_data() {
    QTest::addColumn<bool>("activatedAgain");
    QTest::newRow("opened by Ctrl+L") << false;
    QTest::newRow("activated again from the main window") << true;
}

void TestTrafficLogKeys::selectAllAndCopyRightAfterOpening() {
    QFETCH(bool, activatedAgain);
    XServer x;
    if (!x.ok()) {
        QSKIP("Xvfb, xdotool or xclip is not installed");
    }
    Bench b;
    const QString main = b.startShown(x);
    QVERIFY(!main.isEmpty());
    QVERIFY(!x.openTrafficLog(main).isEmpty());
    if (activatedAgain) {
        QVERIFY(!x.openTrafficLog(main).isEmpty());
    }
    QTest::qWait(500);  // the window maps and takes the focus
    x.keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
    QString copied;
    QVERIFY2(WaitFor(
                 [&] {
                     copied = x.clipboard();
                     return copied.contains(QStringLiteral("порт открыт: COM1"));
                 },
                 5000),
             qPrintable(copied));
    // Every row: the opening of the port is the first one; tab-separated columns.
    QVERIFY2(copied.section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("порт открыт")),
             qPrintable(copied));
    QVERIFY(copied.contains(QLatin1Char('\t')));
    b.signalAndWait(SIGTERM);
}

QTEST_MAIN(TestTrafficLogKeys)
#include "tst_trafficlog_keys.moc"
