// End to end on Windows: the program's windows open a COM port behind which countersim runs
// (tests/windows/wine_e2e.py links countersim's pseudo-terminals as the COM ports of a Wine
// prefix and names them in E2E_PORT_FIXED, E2E_PORT_SILENT and E2E_PORT_SETTINGS).
#include <QtTest>
#include <memory>

#include "AppSetup.h"
#include "TComPort.h"
#include "WindowSetup.h"

namespace {

// Drives the program's windows over real COM ports and checks what the user would see after each
// button press. A test names an environment variable, Port() turns it into a port name, and
// OpenOn() builds windows whose COM1 is that port. Answers come back through the event loop, so
// tests poll a control for up to 3 seconds before reading related state. Each test owns its
// windows through a unique_ptr, so they are gone, and the port with them, before the next test
// opens one.
QString Port(const char* variable) {
    return QString::fromLocal8Bit(qgetenv(variable));
}

// The windows with COM1 naming the port in `variable`, opened.
std::unique_ptr<WindowSetup> OpenOn(const char* variable) {
    return std::make_unique<WindowSetup>(WindowSetup::Setup::Program, Port(variable));
}

}  // namespace

class TestEndToEndWindows : public QObject {
    Q_OBJECT

private slots:
    // A skip raised here skips every test of the class, and one empty variable of the three is
    // enough for it.
    void initTestCase() {
        SetUpApplication();
        for (const char* variable : {"E2E_PORT_FIXED", "E2E_PORT_SILENT", "E2E_PORT_SETTINGS"}) {
            if (Port(variable).isEmpty()) {
                QSKIP("no COM ports with countersim behind them: run through wine_e2e.py");
            }
        }
    }

    void readCountersShowsThemOnBothWindows() {
        const auto w = OpenOn("E2E_PORT_FIXED");
        QVERIFY2(w->window->ComPort->PortOpen(), qPrintable(w->boxTexts()));
        w->window->Button4->click();
        // This wait has to come first: the checks below read their controls once, so they hold
        // only after the answer has been shown.
        QTRY_COMPARE_WITH_TIMEOUT(WindowSetup::Row(*w->window, true), QStringLiteral(" 1280"),
                                  3000);
        QCOMPARE(WindowSetup::Row(*w->window, false), QStringLiteral("65535"));
        QCOMPARE(w->window->lbStatus01->text(),
                 QStringLiteral("Статус: Дверь открыта, разрешено изменение счетчика"));
        // Digit positions run from the left starting at 1, so position 1 of 65535 holds '6'.
        QCOMPARE(w->counters->Digits().at(false, 1)->Value(), '6');
        QVERIFY(!w->window->TimerAnswer->isActive());
        // The pause gives a late no-answer box time to turn up; without it the count of 0 could be
        // taken too early.
        QTest::qWait(400);
        QCOMPARE(w->noAnswerBoxes(), 0);
    }

    void silentDeviceGivesTheNoAnswerMessage() {
        const auto w = OpenOn("E2E_PORT_SILENT");
        QVERIFY2(w->window->ComPort->PortOpen(), qPrintable(w->boxTexts()));
        w->window->Button4->click();
        QTRY_COMPARE_WITH_TIMEOUT(w->boxes.size(), 1, 3000);
        // The first box has already arrived, so this extra half second is there to catch a second
        // one.
        QTest::qWait(500);
        QCOMPARE(w->boxes.size(), 1);
        QCOMPARE(w->noAnswerBoxes(), 1);
        // With no answer the row stays five blanks, not zeros.
        QCOMPARE(WindowSetup::Row(*w->window, true), QStringLiteral("     "));
    }

    // Each click waits for its own control to fill before the next click, so a new request does
    // not overlap one still waiting for its answer.
    void everyReadButtonFillsItsControls() {
        const auto w = OpenOn("E2E_PORT_SETTINGS");
        QVERIFY2(w->window->ComPort->PortOpen(), qPrintable(w->boxTexts()));
        w->window->rb_addr_read->click();
        QTRY_COMPARE_WITH_TIMEOUT(w->window->Addr_Edit->text(), QStringLiteral("0A"), 3000);
        w->window->Button5->click();
        QTRY_COMPARE_WITH_TIMEOUT(w->window->ed_jitter->text(), QStringLiteral("12"), 3000);
        QVERIFY(w->window->rb_jitter2->isChecked());
        w->window->rb_sensitivity_read->click();
        QTRY_COMPARE_WITH_TIMEOUT(w->window->ed_sensitivity->text(), QStringLiteral("100"), 3000);
        w->window->bt_poll->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            w->window->windowTitle().startsWith(QStringLiteral("Configuration Utility (")), 3000);
        QVERIFY(
            w->window->lb_deviceinfo->text().startsWith(QStringLiteral("Описание устройства:  ")));
        QTest::qWait(400);
        QCOMPARE(w->noAnswerBoxes(), 0);
    }

    // Closing the windows gives the port back: the next windows open it again.
    void portOpensAgainAfterTheWindowsClose() {
        // reset() destroys the first windows within this statement, so the second OpenOn() starts
        // after their destructors have finished.
        OpenOn("E2E_PORT_FIXED").reset();
        const auto w = OpenOn("E2E_PORT_FIXED");
        QVERIFY2(w->window->ComPort->PortOpen(), qPrintable(w->boxTexts()));
        // A full read proves that the reopened port carries data, which PortOpen() alone would not
        // show.
        w->window->Button4->click();
        QTRY_COMPARE_WITH_TIMEOUT(WindowSetup::Row(*w->window, true), QStringLiteral(" 1280"),
                                  3000);
    }
};

QTEST_MAIN(TestEndToEndWindows)
#include "tst_e2e_win.moc"
