// Unplugging under the main window: the loss is reported once in the status and nowhere as a
// box, also when it meets a polling tick (the races are made certain through the port's seams),
// and the polling window's caption counts the seconds without an answer.
#include <QMenuBar>
#include <QtTest>
#include <array>

#include "PortStatus.h"
#include "TrafficLog.h"
#include "TrafficLogFormat.h"
#include "WindowFixture.h"

class TestUnplug : public QObject {
    Q_OBJECT

private slots:
    void lossKnownBeforeTheTickSendsNothing();
    void deviceVanishingDuringTheWriteIsTheUnplug();
    void statusFollowsOpenAndLoss();
    void requestOnLostPortSaysWhyInTheStatus();
    void pollingCaptionCountsWithoutAnswer();
    void statusSitsInTheMenuBarCorner();
    void longDeviceNameGivesWayToTheState_data();
    void longDeviceNameGivesWayToTheState();
    void notSentRowSaysItOnce();
};

namespace {

// The window's COM1 is a link to a pseudo-terminal, as a /dev/serial/by-id link is to an adapter;
// unplugging removes both, so the link path cannot come back while a test looks (a
// pseudo-terminal's number may be handed to another program at once).
struct Linked {
    explicit Linked(const QString& linkName = QStringLiteral("usb-Maker_RS485-if00-port0"))
        : link(makeLink(linkName)), f(WindowFixture::Setup::Program, link) {}

    PtyPair pty{PtyPair::Slave::Untouched};
    QTemporaryDir dir;
    QString link;
    WindowFixture f;

    QString makeLink(const QString& name) {
        const QString path = dir.filePath(name);
        QFile::link(pty.slavePath(), path);
        return path;
    }
    void unplug() {
        QFile::remove(link);
        pty.closeMaster();
    }
    // Unplugs and presses "Прочитать" (address 05) on the lost port; false when the loss was not
    // noticed.
    bool requestOnLostPort() {
        unplug();
        if (!QTest::qWaitFor(
                [this] { return f.window->portStatus->State() == PortState::NoDevice; })) {
            return false;
        }
        f.window->Addr_Edit->setText(QStringLiteral("05"));
        f.window->Button4Click();
        return true;
    }
};

// Polling on the window, address 05; returns after the first request left.
bool StartPolling(Linked& l) {
    l.f.window->Addr_Edit->setText(QStringLiteral("05"));
    l.f.window->Button2Click();
    return l.pty.readWithEvents(4, 2000).size() >= 4;
}

}  // namespace

// The loss becomes known (the port layer heard of the vanished device) and a tick runs before
// the port is released: the tick must not write, so no write error can reach a box.
void TestUnplug::lossKnownBeforeTheTickSendsNothing() {
    Linked l;
    WindowFixture& f = l.f;
    QVERIFY(f.window->ComPort->PortOpen());
    QVERIFY(StartPolling(l));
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

    l.unplug();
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
    Linked l;
    WindowFixture& f = l.f;
    QVERIFY(f.window->ComPort->PortOpen());
    int lost = 0;
    connect(f.window->ComPort, &TComPort::DeviceLost, this, [&lost] { ++lost; });
    TComPort::TestHooks hooks;
    hooks.beforeWrite = [&l] { l.unplug(); };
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
    Linked l;
    WindowFixture& f = l.f;
    const QLabel* label = f.window->lbPortStatus;
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(),
             QStringLiteral("COM1 · %1 · 19200 8N2 · открыт").arg(l.pty.slavePath()));
    QVERIFY(f.window->portStatus->Reason().isEmpty());

    QList<PortEvent> events;
    connect(f.window->portStatus, &PortStatus::Event, this,
            [&events](PortEvent kind, const QString&) { events.append(kind); });
    l.unplug();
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
    Linked l;
    WindowFixture& f = l.f;
    QVERIFY(l.requestOnLostPort());
    QVERIFY(f.window->lbPortStatus->text().endsWith(QStringLiteral("· запрос не отправлен")));
    QTRY_COMPARE(f.boxes.size(), 1);
    QCOMPARE(f.boxes[0].text, kNoAnswerText);
    QTest::qWait(400);
    QCOMPARE(f.boxes.size(), 1);
}

void TestUnplug::pollingCaptionCountsWithoutAnswer() {
    Linked l;
    WindowFixture& f = l.f;
    QVERIFY(StartPolling(l));
    const QString caption = f.counters->windowTitle();
    l.unplug();
    QTRY_VERIFY_WITH_TIMEOUT(f.counters->windowTitle().contains(QStringLiteral("нет ответа 1 с")),
                             4000);
    QVERIFY(f.counters->windowTitle().startsWith(caption + QStringLiteral(" — нет ответа ")));
    QVERIFY(f.boxes.isEmpty());
}

// The status takes the menu bar's free corner: the bar keeps the height a bar with only the
// designed menu has, the client area stays where it was, and nothing of the text is cut off.
// Screenshots of the window with the port open and with the device lost.
void TestUnplug::statusSitsInTheMenuBarCorner() {
    Linked l;
    WindowFixture& f = l.f;
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QMenuBar plain;
    plain.setNativeMenuBar(false);
    plain.setFont(f.window->MainMenu1->font());
    plain.addMenu(QStringLiteral("Параметры связи"));
    QCOMPARE(f.window->MainMenu1->height(), plain.sizeHint().height());
    QCOMPARE(f.window->centralWidget()->y(), plain.sizeHint().height());
    const QLabel* label = f.window->lbPortStatus;
    QVERIFY(label->isVisible());
    QVERIFY(label->height() <= f.window->MainMenu1->height());
    QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
    QVERIFY(!label->text().contains(QChar(0x2026)));  // not shortened

    const QString dir = QStringLiteral(SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(f.window->grab().save(dir + QStringLiteral("/mainwindow_port_open.png")));
    l.unplug();
    QTRY_COMPARE(f.window->portStatus->State(), PortState::NoDevice);
    QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));

    QVERIFY(f.window->grab().save(dir + QStringLiteral("/mainwindow_port_lost.png")));

    // A long name the corner cannot hold is shortened in its middle, whole in the tool tip.
    std::array<QString, kDevicePortCount> names;
    names[0] = QStringLiteral(
        "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0-"
        "with-a-much-longer-name-than-any-adapter-has");
    f.window->ComPort->SetPortNames(names);
    f.window->portStatus->Refresh();
    QVERIFY(label->text().contains(QChar(0x2026)));
    QVERIFY(label->toolTip().contains(names[0]));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
}

// A long device name (a by-id link) with the device pulled: the corner shortens the name, never
// the state after it, and the tool tip has the whole text.
void TestUnplug::longDeviceNameGivesWayToTheState_data() {
    QTest::addColumn<bool>("requestNotSent");
    QTest::addColumn<QString>("state");
    QTest::newRow("lost") << false << QStringLiteral(" · нет устройства (отключено)");
    QTest::newRow("lost, a request not sent")
        << true << QStringLiteral(" · нет устройства (отключено) · запрос не отправлен");
}

void TestUnplug::longDeviceNameGivesWayToTheState() {
    QFETCH(bool, requestNotSent);
    QFETCH(QString, state);
    Linked l(QStringLiteral("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"));
    WindowFixture& f = l.f;
    if (requestNotSent) {
        QVERIFY(l.requestOnLostPort());
    } else {
        l.unplug();
        QTRY_COMPARE(f.window->portStatus->State(), PortState::NoDevice);
    }
    const QLabel* label = f.window->lbPortStatus;
    const QString whole = f.window->portStatus->Text();
    QVERIFY2(whole.endsWith(l.link + QStringLiteral(" · 19200 8N2") + state), qPrintable(whole));
    QVERIFY2(label->text().startsWith(QStringLiteral("COM1 · ")), qPrintable(label->text()));
    QVERIFY2(label->text().endsWith(QStringLiteral(" · 19200 8N2") + state),
             qPrintable(label->text()));
    QVERIFY2(label->text().contains(QChar(0x2026)), qPrintable(label->text()));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
    QVERIFY(label->toolTip().startsWith(whole));
}

// Each request on the lost port is a row of its own that says once that it was not sent, with
// the status it met.
void TestUnplug::notSentRowSaysItOnce() {
    Linked l;
    WindowFixture& f = l.f;
    QVERIFY(l.requestOnLostPort());
    f.window->Button5Click();
    const TrafficLog& log = *f.window->Traffic();
    QStringList rows;
    for (qint64 s = log.FirstSeq(); s < log.EndSeq(); ++s) {
        if (log.At(s).Event == TrafficEvent::NotSent) {
            rows << TrafficLogFormat::MeaningText(log.At(s));
        }
    }
    QCOMPARE(rows.size(), 2);
    for (const QString& row : rows) {
        QCOMPARE(row.count(QStringLiteral("запрос не отправлен")), 1);
        QVERIFY2(row.endsWith(QStringLiteral("· нет устройства (отключено)")), qPrintable(row));
    }
}

QTEST_MAIN(TestUnplug)
#include "tst_unplug.moc"
