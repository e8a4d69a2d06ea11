// End to end: the real main window talks to the simulated device, countersim, over a
// pseudo-terminal. Each case starts its own simulator with the fault it needs.
#include <QDir>
#include <QProcess>
#include <QtTest>
#include <memory>

#include "AppSetup.h"
#include "SimSession.h"
#include "WindowFixture.h"

namespace {

// Keeps what a user would see after a request, for a person to look at.
void Shot(QWidget& window, const char* name) {
    // QVERIFY returns only from the function it stands in: a failed save marks the running case as
    // failed, yet the case goes on after Shot returns.
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(window.grab().save(QStringLiteral(SCREENSHOT_DIR "/") + QLatin1String(name)));
}

// The cases compare exact digits, so the counts must hold still. The first number is expected in
// Row(..., true) and the second in Row(..., false); changing either means changing the texts
// compared below.
const QStringList kFixedDevice{"--counters", "1280,65535", "--no-motion", "--door", "open"};

}  // namespace

// Qt Test runs the private slots in the order of declaration and calls a case once for each row of
// its _data slot. Each SimSession is a local, so it is destroyed when its case or row ends, also
// when a failed check returns early.
class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpApplication(); }
    // The rows differ only in how the answer reaches the program; the same checks must hold for
    // all of them.
    void readCountersShowsThemOnBothWindows_data() {
        QTest::addColumn<QStringList>("faults");
        QTest::newRow("clean line") << QStringList();
        QTest::newRow("noise before the answer") << QStringList{"--noise", "7"};
        QTest::newRow("answer in three pieces") << QStringList{"--split", "3", "--gap", "30"};
        QTest::newRow("answer in nine pieces") << QStringList{"--split", "9", "--gap", "5"};
    }
    void readCountersShowsThemOnBothWindows() {
        QFETCH(QStringList, faults);
        SimSession s(kFixedDevice + faults);
        QVERIFY2(s.ok(), qPrintable(s.why()));
        s.windows->window->Button4->click();
        // click() returns before the answer is in, so this runs the event loop until the row
        // matches or 3 s pass. A row is five characters wide, so 1280 has a leading blank.
        QTRY_COMPARE_WITH_TIMEOUT(WindowFixture::Row(*s.windows->window, true),
                                  QStringLiteral(" 1280"), 3000);
        // Compared without waiting: the second row must already be filled when the first one is
        // seen to match.
        QCOMPARE(WindowFixture::Row(*s.windows->window, false), QStringLiteral("65535"));
        QCOMPARE(s.windows->window->lbStatus01->text(),
                 QStringLiteral("Статус: Дверь открыта, разрешено изменение счетчика"));
        QCOMPARE(s.windows->window->Digits().at(true, 5)->OnBrush()->Color(),
                 QColor(0xFF, 0x2B, 0x2B));
        // Digit positions count from 1 at the left: position 1 of 65535 is the '6'.
        QCOMPARE(s.windows->counters->Digits().at(false, 1)->Value(), '6');
        QVERIFY(!s.windows->window->TimerAnswer->isActive());
        // Leaves time for a time-out box that should not come; without the wait a count of 0 would
        // prove little.
        QTest::qWait(400);
        QCOMPARE(s.windows->noAnswerBoxes(), 0);
    }

    // The time-out box: the designed text for silence; an answer that came garbled is named.
    void faultyDeviceGivesTheNoAnswerMessage_data() {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QString>("text");
        QTest::newRow("silent device") << QStringList{"--silent"} << kNoAnswerText;
        QTest::newRow("corrupted CRC")
            << QStringList{"--bad-crc"}
            << QStringLiteral(
                   "Ответ пришёл искажённым: на адресе FF несколько устройств или "
                   "помехи на линии.");
    }
    void faultyDeviceGivesTheNoAnswerMessage() {
        QFETCH(QStringList, faults);
        QFETCH(QString, text);
        SimSession s(kFixedDevice + faults);
        QVERIFY(s.ok());
        s.windows->window->Button4->click();
        QTRY_COMPARE_WITH_TIMEOUT(s.windows->boxes.size(), 1, 3000);
        // The first box has come; the extra wait would let a repeated one show up before the count
        // is checked again.
        QTest::qWait(500);
        QCOMPARE(s.windows->boxes.size(), 1);
        QCOMPARE(s.windows->boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(s.windows->boxes[0].caption, kNoAnswerCaption);
        QCOMPARE(s.windows->boxes[0].text, text);
        // Five blanks: a missing or garbled answer leaves no digits in the row.
        QCOMPARE(WindowFixture::Row(*s.windows->window, true), QStringLiteral("     "));
    }

    // The delay must outlast the program's answer time-out, or no box would come. The order is
    // checked: box first with the row still blank, then the digits, and no second box.
    void lateAnswerIsStillApplied() {
        SimSession s(kFixedDevice + QStringList{"--late", "700"});
        QVERIFY(s.ok());
        s.windows->window->Button4->click();
        QTRY_COMPARE_WITH_TIMEOUT(s.windows->noAnswerBoxes(), 1, 3000);
        QCOMPARE(WindowFixture::Row(*s.windows->window, true), QStringLiteral("     "));
        QTRY_COMPARE_WITH_TIMEOUT(WindowFixture::Row(*s.windows->window, false),
                                  QStringLiteral("65535"), 3000);
        QCOMPARE(s.windows->noAnswerBoxes(), 1);
    }

    // Waiting for each result before the next click keeps the requests from overlapping.
    void everyReadButtonFillsItsControls() {
        SimSession s(kFixedDevice +
                     QStringList{"--address", "10", "--jitter", "12,1", "--sensitivity", "100"});
        QVERIFY(s.ok());
        s.windows->window->Button4->click();
        QTRY_COMPARE_WITH_TIMEOUT(WindowFixture::Row(*s.windows->window, true),
                                  QStringLiteral(" 1280"), 3000);
        Shot(*s.windows->window, "e2e_counters_read.png");
        s.windows->window->rb_addr_read->click();
        // The address is shown as two hexadecimal digits: 10 becomes 0A.
        QTRY_COMPARE_WITH_TIMEOUT(s.windows->window->Addr_Edit->text(), QStringLiteral("0A"), 3000);
        Shot(*s.windows->window, "e2e_address_read.png");
        s.windows->window->Button5->click();
        QTRY_COMPARE_WITH_TIMEOUT(s.windows->window->ed_jitter->text(), QStringLiteral("12"), 3000);
        // The 1 in "12,1" selects this button; the 12 went to the edit field.
        QVERIFY(s.windows->window->rb_jitter2->isChecked());
        Shot(*s.windows->window, "e2e_debounce_read.png");
        s.windows->window->rb_sensitivity_read->click();
        QTRY_COMPARE_WITH_TIMEOUT(s.windows->window->ed_sensitivity->text(), QStringLiteral("100"),
                                  3000);
        s.windows->window->bt_poll->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            s.windows->window->windowTitle().startsWith(QStringLiteral("Configuration Utility (")),
            3000);
        QVERIFY(s.windows->window->windowTitle().endsWith(QLatin1Char(')')));
        // The fixed text has 24 characters, so the title must have 59: exactly 35 between the
        // brackets.
        QCOMPARE(s.windows->window->windowTitle().size(),
                 QStringLiteral("Configuration Utility ()").size() + 35);
        QVERIFY(s.windows->window->lb_deviceinfo->text().startsWith(
            QStringLiteral("Описание устройства:  ")));
        Shot(*s.windows->window, "e2e_description_read.png");
        QTest::qWait(400);
        QCOMPARE(s.windows->noAnswerBoxes(), 0);
    }

    void vanishingDeviceClosesThePortOnce() {
        SimSession s(kFixedDevice + QStringList{"--vanish-after", "1"});
        QVERIFY(s.ok());
        s.windows->window->Button4->click();
        // Shows that the one answer was received and applied before the device went away.
        QTRY_COMPARE_WITH_TIMEOUT(WindowFixture::Row(*s.windows->window, false),
                                  QStringLiteral("65535"), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.windows->window->ComPort->PortOpen(), 3000);
        // Drops whatever the loss of the port may have reported, so that the counts below cover
        // the second click alone.
        s.windows->boxes.clear();
        s.windows->window->Button4->click();  // nothing can be sent: the time-out tells the user
        QTRY_COMPARE_WITH_TIMEOUT(s.windows->noAnswerBoxes(), 1, 3000);
        QTest::qWait(300);
        // Counts boxes of every kind, not just the no-answer one: the failed send must not add a
        // message of its own.
        QCOMPARE(s.windows->boxes.size(), 1);
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
