// The counting-check window on its own, with a stand-in for the main window: what it asks and
// when, the pause while the port is given up, answers of other devices, the accuracy texts with
// and without a hand count, the file at the window's close, an address field that is no number.
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

#include "CountCheck.h"
#include "ErrorDisplay.h"
#include "TCountCheckFrm.h"

namespace {

Answer CountersAnswer(std::uint8_t sender, std::uint16_t in, std::uint16_t out) {
    Answer a;
    a.Code = 0x01;
    a.Sender = sender;
    a.In = in;
    a.Out = out;
    a.Door = 0x01;
    return a;
}

QString Pct(double value) {
    return QLocale().toString(value, 'f', 1) + QStringLiteral(" %");
}

}  // namespace

class TestCountCheck : public QObject {
    Q_OBJECT

private slots:
    void init();
    void asksSettingsOnceThenCountersAndPausesWhileReleased();
    void takesOnlyItsDevice();
    void accuracyTexts_data();
    void accuracyTexts();
    void closingTheWindowEndsTheFile();
    void addressFieldThatIsNoNumberStartsNothing();

private:
    CheckLink link(std::uint8_t address = 0x05) {
        CheckLink l;
        l.address = [this, address] {
            if (badAddress_) {
                throw std::runtime_error("not a hexadecimal number");
            }
            return address;
        };
        l.send = [this](CheckAsk ask, std::uint8_t to) {
            asks_.append(ask);
            to_ = to;
            return portOpen_;
        };
        return l;
    }

    QTemporaryDir dir_;
    QList<CheckAsk> asks_;
    std::uint8_t to_ = 0;
    bool portOpen_ = true;
    bool badAddress_ = false;
};

void TestCountCheck::init() {
    asks_.clear();
    portOpen_ = true;
    badAddress_ = false;
}

void TestCountCheck::asksSettingsOnceThenCountersAndPausesWhileReleased() {
    TCountCheckFrm frm(link());
    frm.SetRecordFolder(dir_.path());
    frm.StartCheck();
    QTRY_VERIFY_WITH_TIMEOUT(asks_.size() >= 5, 3000);
    QCOMPARE(asks_.mid(0, 5),
             (QList<CheckAsk>{CheckAsk::Description, CheckAsk::Jitter, CheckAsk::Sensitivity,
                              CheckAsk::Counters, CheckAsk::Counters}));
    QCOMPARE(to_, std::uint8_t(0x05));
    frm.TakeAnswer(CountersAnswer(0x05, 10, 20));

    frm.PortReleased(true);
    const int asked = asks_.size();
    QTest::qWait(3 * TCountCheckFrm::kPollIntervalMs + 100);
    QCOMPARE(asks_.size(), asked);  // nothing asked while the port belongs to others
    QVERIFY(frm.Check().OpenGapFrom().has_value());
    QVERIFY(frm.StateLabel->text().contains(QStringLiteral("порт отдан")));

    frm.PortReleased(false);
    QTRY_VERIFY_WITH_TIMEOUT(asks_.size() > asked, 1000);
    frm.TakeAnswer(CountersAnswer(0x05, 12, 20));
    QCOMPARE(frm.Check().Gaps().size(), std::size_t(1));
    QCOMPARE(frm.Check().SensorIn(), 2);

    // A closed port: the tick sends nothing and asks again next time (no settings read lost).
    frm.StartCheck();
    portOpen_ = false;
    asks_.clear();
    QTest::qWait(2 * TCountCheckFrm::kPollIntervalMs + 100);
    QVERIFY(!asks_.isEmpty());
    QVERIFY(asks_.count(CheckAsk::Description) == asks_.size());
}

void TestCountCheck::takesOnlyItsDevice() {
    TCountCheckFrm frm(link(0x05));
    frm.SetRecordFolder(dir_.path());
    frm.StartCheck();
    frm.TakeAnswer(CountersAnswer(0x05, 100, 100));
    frm.TakeAnswer(CountersAnswer(0x06, 900, 900));  // another device on the bus
    frm.TakeAnswer(CountersAnswer(0x05, 101, 100));
    QCOMPARE(frm.Check().Samples().size(), std::size_t(2));
    QCOMPARE(frm.Check().SensorIn(), 1);
    frm.StopCheck();
    frm.TakeAnswer(CountersAnswer(0x05, 150, 100));  // after the stop: not part of the check
    QCOMPARE(frm.Check().SensorIn(), 1);
}

void TestCountCheck::accuracyTexts_data() {
    QTest::addColumn<int>("sensorIn");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("accuracy");
    QTest::newRow("nothing_counted_either_way") << 0 << 0 << Pct(0) << Pct(100);
    QTest::newRow("sensor_counted_no_hand_count") << 3 << 0 << "—"
                                                  << "—";
    QTest::newRow("one_missed_of_four") << 3 << 4 << Pct(25) << Pct(75);
    QTest::newRow("exact") << 4 << 4 << Pct(0) << Pct(100);
}

void TestCountCheck::accuracyTexts() {
    QFETCH(int, sensorIn);
    QFETCH(int, presses);
    QFETCH(QString, error);
    QFETCH(QString, accuracy);
    TCountCheckFrm frm(link());
    frm.SetRecordFolder(dir_.path());
    frm.StartCheck();
    frm.TakeAnswer(CountersAnswer(0x05, 7, 0));
    frm.TakeAnswer(CountersAnswer(0x05, std::uint16_t(7 + sensorIn), 0));
    for (int i = 0; i < presses; ++i) {
        frm.InButton->click();
    }
    QCOMPARE(frm.AccuracyLabels[0][0]->text(), QString::number(sensorIn));
    QCOMPARE(frm.AccuracyLabels[0][1]->text(), QString::number(presses));
    QCOMPARE(frm.AccuracyLabels[0][2]->text(), error);
    QCOMPARE(frm.AccuracyLabels[0][3]->text(), accuracy);
}

void TestCountCheck::closingTheWindowEndsTheFile() {
    TCountCheckFrm frm(link());
    frm.SetRecordFolder(dir_.path());
    frm.show();
    frm.StartCheck();
    frm.TakeAnswer(CountersAnswer(0x05, 1, 2));
    frm.OutButton->click();
    const QString path = frm.RecordPath();
    // Written as it happens: the rows are there before the check ends.
    QFile before(path);
    QVERIFY(before.open(QIODevice::ReadOnly));
    QCOMPARE(before.readAll().count('\n'), 4);  // header, start, answer, press
    frm.close();
    QVERIFY(!frm.Running());
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = after.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines.back().endsWith(",0,1,stop"));
}

void TestCountCheck::addressFieldThatIsNoNumberStartsNothing() {
    TCountCheckFrm frm(link());
    frm.SetRecordFolder(dir_.path());
    badAddress_ = true;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, frm.StartCheck());
    QVERIFY(!frm.Running());
    QVERIFY(frm.RecordPath().isEmpty());
    QTest::qWait(TCountCheckFrm::kPollIntervalMs + 100);
    QVERIFY(asks_.isEmpty());
}

QTEST_MAIN(TestCountCheck)
#include "tst_countcheck.moc"
