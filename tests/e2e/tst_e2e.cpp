// End to end: the real main window talks to the simulated device, countersim, over a
// pseudo-terminal. Each case starts its own simulator with the fault it needs.
#include <QDir>
#include <QProcess>
#include <QtTest>
#include <memory>

#include "AppSetup.h"
#include "AppWindows.h"
#include "ErrorDisplay.h"
#include "ProtocolState.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"
#include "TDigit.h"

namespace {

const QString kNoAnswer = QStringLiteral("Устройство не отвечает на запрос.");

QString Row(const TConfigUtilFrm& w, bool incoming) {
    const TDigit* in[5] = {w.DigitIn1, w.DigitIn2, w.DigitIn3, w.DigitIn4, w.DigitIn5};
    const TDigit* out[5] = {w.DigitOut1, w.DigitOut2, w.DigitOut3, w.DigitOut4, w.DigitOut5};
    QString text;
    for (const TDigit* d : incoming ? in : out) {
        text += QChar::fromLatin1(d->Value());
    }
    return text;
}

// countersim on its own pseudo-terminal, and the program's windows pointed at it.
class Session {
public:
    explicit Session(const QStringList& simArgs) {
        sim.setProgram(QStringLiteral(COUNTERSIM_PATH));
        sim.setArguments(QStringList{"--max-seconds", "60"} + simArgs);
        sim.start();
        if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
            return;
        }
        device = QString::fromLocal8Bit(sim.readLine()).trimmed();

        MessageBoxes::SetInterceptor(
            [this](const MessageBoxes::Request& r) { boxes << r.caption + "|" + r.text; });
        ResetProtocolState();
        const QString config = dir.filePath(QStringLiteral("config.ini"));
        QFile f(config);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("[PORT NAMES]\nCOM1=" + device.toLocal8Bit() + "\n");
            f.close();
        }
        window = std::make_unique<TConfigUtilFrm>(nullptr, config);
        counters = std::make_unique<TCounterFrm>(window.get());
        LinkWindows(window.get(), counters.get());
        window->show();
    }
    ~Session() {
        counters.reset();
        window.reset();
        UnlinkWindows();
        MessageBoxes::SetInterceptor(nullptr);
        sim.terminate();
        if (!sim.waitForFinished(3000)) {
            sim.kill();
            sim.waitForFinished(3000);
        }
    }
    bool ok() const { return !device.isEmpty() && window && window->ComPort->PortOpen(); }
    int noAnswerBoxes() const {
        return static_cast<int>(boxes.count(QStringLiteral("Ошибка связи|") + kNoAnswer));
    }

    QProcess sim;
    QString device;
    QTemporaryDir dir;
    QStringList boxes;
    std::unique_ptr<TConfigUtilFrm> window;
    std::unique_ptr<TCounterFrm> counters;
};

// Keeps what a user would see after a request, for a person to look at.
void Shot(QWidget& window, const char* name) {
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(window.grab().save(QStringLiteral(SCREENSHOT_DIR "/") + QLatin1String(name)));
}

const QStringList kFixedDevice{"--counters", "1280,65535", "--no-motion", "--door", "open"};

}  // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpApplication(); }
    void readCountersShowsThemOnBothWindows_data() {
        QTest::addColumn<QStringList>("faults");
        QTest::newRow("clean line") << QStringList();
        QTest::newRow("noise before the answer") << QStringList{"--noise", "7"};
        QTest::newRow("answer in three pieces") << QStringList{"--split", "3", "--gap", "30"};
        QTest::newRow("answer in nine pieces") << QStringList{"--split", "9", "--gap", "5"};
    }
    void readCountersShowsThemOnBothWindows() {
        QFETCH(QStringList, faults);
        Session s(kFixedDevice + faults);
        QVERIFY2(s.ok(), qPrintable(s.device + " " + s.boxes.join(';')));
        s.window->Button4->click();
        QTRY_COMPARE_WITH_TIMEOUT(Row(*s.window, true), QStringLiteral(" 1280"), 3000);
        QCOMPARE(Row(*s.window, false), QStringLiteral("65535"));
        QCOMPARE(s.window->lbStatus01->text(),
                 QStringLiteral("Статус: Дверь открыта, разрешено изменение счетчика"));
        QCOMPARE(s.window->DigitIn5->OnBrush()->Color(), QColor(0xFF, 0x2B, 0x2B));
        QCOMPARE(s.counters->DigitOut1->Value(), '6');
        QVERIFY(!s.window->TimerAnswer->isActive());
        QTest::qWait(400);
        QCOMPARE(s.noAnswerBoxes(), 0);
    }

    void faultyDeviceGivesTheNoAnswerMessage_data() {
        QTest::addColumn<QStringList>("faults");
        QTest::newRow("silent device") << QStringList{"--silent"};
        QTest::newRow("corrupted CRC") << QStringList{"--bad-crc"};
    }
    void faultyDeviceGivesTheNoAnswerMessage() {
        QFETCH(QStringList, faults);
        Session s(kFixedDevice + faults);
        QVERIFY(s.ok());
        s.window->Button4->click();
        QTRY_COMPARE_WITH_TIMEOUT(s.noAnswerBoxes(), 1, 3000);
        QTest::qWait(500);
        QCOMPARE(s.noAnswerBoxes(), 1);
        QCOMPARE(Row(*s.window, true), QStringLiteral("     "));
    }

    void lateAnswerIsStillApplied() {
        Session s(kFixedDevice + QStringList{"--late", "700"});
        QVERIFY(s.ok());
        s.window->Button4->click();
        QTRY_COMPARE_WITH_TIMEOUT(s.noAnswerBoxes(), 1, 3000);
        QCOMPARE(Row(*s.window, true), QStringLiteral("     "));
        QTRY_COMPARE_WITH_TIMEOUT(Row(*s.window, false), QStringLiteral("65535"), 3000);
        QCOMPARE(s.noAnswerBoxes(), 1);
    }

    void everyReadButtonFillsItsControls() {
        Session s(kFixedDevice +
                  QStringList{"--address", "10", "--jitter", "12,1", "--sensitivity", "100"});
        QVERIFY(s.ok());
        s.window->Button4->click();
        QTRY_COMPARE_WITH_TIMEOUT(Row(*s.window, true), QStringLiteral(" 1280"), 3000);
        Shot(*s.window, "e2e_counters_read.png");
        s.window->rb_addr_read->click();
        QTRY_COMPARE_WITH_TIMEOUT(s.window->Addr_Edit->text(), QStringLiteral("0A"), 3000);
        Shot(*s.window, "e2e_address_read.png");
        s.window->Button5->click();
        QTRY_COMPARE_WITH_TIMEOUT(s.window->ed_jitter->text(), QStringLiteral("12"), 3000);
        QVERIFY(s.window->rb_jitter2->isChecked());
        Shot(*s.window, "e2e_debounce_read.png");
        s.window->rb_sensitivity_read->click();
        QTRY_COMPARE_WITH_TIMEOUT(s.window->ed_sensitivity->text(), QStringLiteral("100"), 3000);
        s.window->bt_poll->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            s.window->windowTitle().startsWith(QStringLiteral("Configuration Utility (")), 3000);
        QVERIFY(s.window->windowTitle().endsWith(QLatin1Char(')')));
        QCOMPARE(s.window->windowTitle().size(),
                 QStringLiteral("Configuration Utility ()").size() + 35);
        QVERIFY(
            s.window->lb_deviceinfo->text().startsWith(QStringLiteral("Описание устройства:  ")));
        Shot(*s.window, "e2e_description_read.png");
        QTest::qWait(400);
        QCOMPARE(s.noAnswerBoxes(), 0);
    }

    void vanishingDeviceClosesThePortOnce() {
        Session s(kFixedDevice + QStringList{"--vanish-after", "1"});
        QVERIFY(s.ok());
        s.window->Button4->click();
        QTRY_COMPARE_WITH_TIMEOUT(Row(*s.window, false), QStringLiteral("65535"), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.window->ComPort->PortOpen(), 3000);
        s.boxes.clear();
        s.window->Button4->click();  // nothing can be sent: the time-out tells the user
        QTRY_COMPARE_WITH_TIMEOUT(s.noAnswerBoxes(), 1, 3000);
        QTest::qWait(300);
        QCOMPARE(s.boxes.size(), 1);
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
