// The real program under an X server of its own, as a technician starts it: no scan, a new
// address typed into the field and "Записать адрес" clicked. The write goes to the broadcast
// address FF, so the program first asks FF for the address and the description: on a line with
// several devices their answers garble and the question comes (Escape: nothing written); one
// device answers cleanly and the write follows at once. What reached the line is read from
// countersim's own record of what it received.
#include <signal.h>

#include <QLayout>
#include <QRegularExpression>
#include <QtTest>

#include "ProgramBench.h"
#include "WindowFixture.h"

namespace {

// Where a control's centre is in its window: the same window built in this process (the layout
// is in pixels, the fonts are the program's own).
QPoint CentreInWindow(const QWidget* control) {
    return control->mapTo(control->window(), control->rect().center());
}

void ClickAt(const XServer& x, const QString& window, const QPoint& at) {
    x.run(QStringLiteral("xdotool"), {"mousemove", "--window", window, QString::number(at.x()),
                                      QString::number(at.y()), "click", "1"});
}

// Every byte countersim received in its record, as one hexadecimal text ("11 FF 11 ..."),
// however the line delivered them.
QString Received(const QString& record) {
    QStringList bytes;
    static const QRegularExpression rx(QStringLiteral("countersim: rx ([0-9A-F ]+)"));
    for (auto it = rx.globalMatch(record); it.hasNext();) {
        bytes << it.next().captured(1).trimmed();
    }
    return bytes.join(QLatin1Char(' '));
}

}  // namespace

class TestBroadcastWrite : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpApplication(); }

    void addressWriteReadsTheLineFirst_data() {
        QTest::addColumn<QString>("devices");
        QTest::addColumn<bool>("asked");
        QTest::newRow("four devices, two on 11") << "05,11,11,2A" << true;
        QTest::newRow("one device") << "05" << false;
    }
    void addressWriteReadsTheLineFirst() {
        QFETCH(QString, devices);
        QFETCH(bool, asked);
        XServer x;
        if (!x.ok()) {
            QSKIP("Xvfb, xdotool or xclip is not installed");
        }
        QPoint field;
        QPoint button;
        {
            WindowFixture layout(WindowFixture::Setup::MainWindowOnly);
            layout.window->layout()->activate();
            field = CentreInWindow(layout.window->Addr_Edit);
            button = CentreInWindow(layout.window->rb_addr_write);
        }
        Bench b(Bench::Device::Simulated, {"--no-motion", "--verbose", "--devices", devices});
        const QString main = b.startShown(x);
        QVERIFY(!main.isEmpty());
        QTest::qWait(500);
        b.sim.readAllStandardError();  // what the start sent, if anything
        QString record;
        const auto line = [&] {
            record += QString::fromLocal8Bit(b.sim.readAllStandardError());
            return Received(record);
        };

        x.focus(main);
        ClickAt(x, main, field);
        x.keys({"End", "BackSpace", "BackSpace", "0", "7"});  // the field takes hex digits only
        ClickAt(x, main, button);

        const QString title = QStringLiteral("^Несколько устройств на линии$");
        const QString question = x.waitForWindow(title, asked ? 10000 : 2000);
        if (asked) {
            QVERIFY2(!question.isEmpty(), qPrintable(line()));
            x.focus(question);
            x.keys({"Escape"});
            QVERIFY(WaitFor(
                [&] {
                    return x
                        .run(QStringLiteral("xdotool"),
                             {"search", "--onlyvisible", "--name", title})
                        .isEmpty();
                },
                5000));
            QTest::qWait(700);  // a write would be on the line by now
        } else {
            QVERIFY(question.isEmpty());
            QVERIFY2(WaitFor([&] { return line().contains("11 FF 10 07 0A"); }, 5000),
                     qPrintable(line()));
        }
        const QString sent = line();
        // Both questions to FF went out first (read address, read description).
        const qsizetype address = sent.indexOf(QStringLiteral("11 FF 11 "));
        const qsizetype description = sent.indexOf(QStringLiteral("11 FF 2F "));
        QVERIFY2(address >= 0 && description > address, qPrintable(sent));
        if (asked) {
            QVERIFY2(!sent.contains(QStringLiteral("11 FF 10 ")), qPrintable(sent));  // no write
        } else {
            QVERIFY2(sent.indexOf(QStringLiteral("11 FF 10 07 0A")) > description,
                     qPrintable(sent));
        }
        QVERIFY(b.signalAndWait(SIGTERM));
        QVERIFY2(b.endedWith(0), qPrintable(b.app.readAllStandardError()));
    }
};

QTEST_MAIN(TestBroadcastWrite)
#include "tst_broadcast_write.moc"
