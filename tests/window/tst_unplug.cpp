// Unplugging under the main window: the loss is reported once in the status and nowhere as a
// box, also when it meets a polling tick (the races are made certain through the port's seams),
// and the polling window's caption counts the seconds without an answer.
#include <QMenuBar>
#include <QtTest>

#include "PortStatus.h"
#include "WindowFixture.h"

class TestUnplug : public QObject {
    Q_OBJECT

private slots:
    void lossKnownBeforeTheTickSendsNothing();
    void deviceVanishingDuringTheWriteIsTheUnplug();
    void statusFollowsOpenAndLoss();
    void requestOnLostPortSaysWhyInTheStatus();
    void pollingCaptionCountsWithoutAnswer();
};

namespace {

// Polling on the fixture's window, address 05; returns after the first request left.
bool StartPolling(WindowFixture& f) {
    f.window->Addr_Edit->setText(QStringLiteral("05"));
    f.window->Button2Click();
    return f.pty.readWithEvents(4, 2000).size() >= 4;
}

}  // namespace

// The loss becomes known (the port layer heard of the vanished device) and a tick runs before
// the port is released: the tick must not write, so no write error can reach a box.
void TestUnplug::lossKnownBeforeTheTickSendsNothing() {
    WindowFixture f;
    QVERIFY(f.window->ComPort->PortOpen());
    QVERIFY(StartPolling(f));
    int lost = 0;
    connect(f.window->ComPort, &TComPort::DeviceLost, this, [&lost] { ++lost; });
    int ticks = 0;
    bool openAtTick = true;
    TComPort::TestHooks hooks;
    hooks.lossNoted = [&] {
        ++ticks;
        openAtTick = f.window->ComPort->PortOpen();
        Guarded(f.window.get(), [&] { f.window->PollingTimerTimer(); });
    };
    f.window->ComPort->SetTestHooks(hooks);

    f.pty.closeMaster();
    QTRY_COMPARE(lost, 1);
    QCOMPARE(ticks, 1);
    QVERIFY(!openAtTick);
    QTest::qWait(700);  // more ticks on the lost port
    QCOMPARE(lost, 1);
    QVERIFY2(f.boxes.isEmpty(), qPrintable(f.boxes.value(0).text));
    QVERIFY(f.window->PollingTimer->isActive());
    f.window->ComPort->SetTestHooks({});
}

// The device vanishes between the tick's open check and its write: the failing write is the
// unplug, handled once, with no write-error box and polling going on.
void TestUnplug::deviceVanishingDuringTheWriteIsTheUnplug() {
    WindowFixture f;
    QVERIFY(f.window->ComPort->PortOpen());
    int lost = 0;
    connect(f.window->ComPort, &TComPort::DeviceLost, this, [&lost] { ++lost; });
    TComPort::TestHooks hooks;
    hooks.beforeWrite = [&f] { f.pty.closeMaster(); };
    f.window->ComPort->SetTestHooks(hooks);
    f.window->Addr_Edit->setText(QStringLiteral("05"));
    f.window->PollingTimer->start();

    Guarded(f.window.get(), [&] { f.window->PollingTimerTimer(); });
    f.window->ComPort->SetTestHooks({});
    QVERIFY(!f.window->ComPort->PortOpen());
    QTRY_COMPARE(lost, 1);
    QTest::qWait(700);
    QCOMPARE(lost, 1);
    QVERIFY2(f.boxes.isEmpty(), qPrintable(f.boxes.value(0).text));
    QVERIFY(f.window->PollingTimer->isActive());
    QCOMPARE(f.window->portStatus->State(), PortState::NoDevice);
}

void TestUnplug::statusFollowsOpenAndLoss() {
    WindowFixture f;
    const QLabel* label = f.window->lbPortStatus;
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(),
             QStringLiteral("COM1 · %1 · 19200 8N2 · открыт").arg(f.pty.slavePath()));
    QVERIFY(f.window->portStatus->Reason().isEmpty());

    QList<PortEvent> events;
    connect(f.window->portStatus, &PortStatus::Event, this,
            [&events](PortEvent kind, const QString&) { events.append(kind); });
    f.pty.closeMaster();
    QTRY_COMPARE(f.window->portStatus->State(), PortState::NoDevice);
    QVERIFY2(label->text().endsWith(QStringLiteral("· нет устройства (отключено)")),
             qPrintable(label->text()));
    QVERIFY(label->toolTip().contains(QStringLiteral("откроется сам")));
    QCOMPARE(events, QList<PortEvent>{PortEvent::Lost});
    QVERIFY(f.boxes.isEmpty());
}

// A request button on a lost port: the designed no-answer box comes as always, and the status
// says the request was not sent.
void TestUnplug::requestOnLostPortSaysWhyInTheStatus() {
    WindowFixture f;
    f.pty.closeMaster();
    QTRY_COMPARE(f.window->portStatus->State(), PortState::NoDevice);
    f.window->Addr_Edit->setText(QStringLiteral("05"));
    f.window->Button4Click();
    QVERIFY(f.window->lbPortStatus->text().endsWith(QStringLiteral("· запрос не отправлен")));
    QTRY_COMPARE(f.boxes.size(), 1);
    QCOMPARE(f.boxes[0].text, kNoAnswerText);
    QTest::qWait(400);
    QCOMPARE(f.boxes.size(), 1);
}

void TestUnplug::pollingCaptionCountsWithoutAnswer() {
    WindowFixture f;
    QVERIFY(StartPolling(f));
    const QString caption = f.counters->windowTitle();
    f.pty.closeMaster();
    QTRY_VERIFY_WITH_TIMEOUT(f.counters->windowTitle().contains(QStringLiteral("нет ответа 1 с")),
                             4000);
    QVERIFY(f.counters->windowTitle().startsWith(caption + QStringLiteral(" — нет ответа ")));
    QVERIFY(f.boxes.isEmpty());
}

QTEST_MAIN(TestUnplug)
#include "tst_unplug.moc"
