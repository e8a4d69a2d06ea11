// The counting-check window on its own, with a stand-in for the main window: what it asks and
// when, the pause while the port is given up, answers of other devices, the accuracy texts with
// and without a hand count, the total row that errors in the two directions cannot cancel in, no
// figure before the first answer, the device asked for before a check at FF on a line known to
// hold several, the file at the window's close, an address field that is no number.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

#include "CountCheck.h"
#include "CountersAnswer.h"
#include "ErrorDisplay.h"
#include "RecordStore.h"
#include "TCountCheckFrm.h"

namespace {

// A device's answer to a settings request: its description (35 bytes), debounce and mode, or
// sensitivity (sent inverted).
Answer SettingAnswer(std::uint8_t sender, std::uint8_t code, int value, const char* text = "") {
    Answer a;
    a.Code = code;
    a.Sender = sender;
    if (code == 0x2F) {
        // The text is laid over 35 spaces, so the field is full length however short the name is,
        // and anything past 35 characters is cut. The journal test expects "PP-2 front" back
        // without the padding.
        a.Description.assign(35, ' ');
        for (std::size_t i = 0; text[i] != 0 && i < 35; ++i) {
            a.Description[i] = static_cast<std::uint8_t>(text[i]);
        }
    } else if (code == 0x20) {
        a.JitterDelay = static_cast<std::uint8_t>(value);
        // Device 05 answers with mode 0x00 and the others with 0x01, so one check holds both
        // modes. The journal test expects them stored as "door" and "always".
        a.JitterMode = sender == 0x05 ? 0x00 : 0x01;
    } else {
        // The inversion mirrors what the reader must undo: a sensitivity of 105 goes out as byte
        // 150 and has to come back as 105 in the stored record.
        a.SensitivityByte = static_cast<std::uint8_t>(255 - value);
    }
    return a;
}

// Formats through the default QLocale with one decimal, so the expected texts get the same decimal
// separator as a window using that locale. Comparing with a literal such as "25.0 %" would tie the
// tests to one locale.
QString Pct(double value) {
    return QLocale().toString(value, 'f', 1) + QStringLiteral(" %");
}

}  // namespace

// Each test builds its own window on link(), whose functions write to and read from the members
// below. Changing portOpen_ or badAddress_ therefore acts on a window that already exists, and
// asks_ shows what that window tried to send. Answers are never produced by the link; the tests
// hand them in through TakeAnswer.
class TestCountCheck : public QObject {
    Q_OBJECT

private slots:
    void init();
    void asksSettingsOnceThenCountersAndPausesWhileReleased();
    void takesOnlyItsDevice();
    void accuracyTexts_data();
    void accuracyTexts();
    void totalRow_data();
    void totalRow();
    void noAnswerIsNoFigure();
    void broadcastCheckAsksForADevice_data();
    void broadcastCheckAsksForADevice();
    void closingTheWindowEndsTheFile();
    void addressFieldThatIsNoNumberStartsNothing();
    void recordGoesToTheJournal_data();
    void recordGoesToTheJournal();

private:
    // The address and the line are copied into the functions, while everything else goes through
    // this, so a window holding the link must not outlive the test object. The default CheckLine
    // names no known devices. configPath is left unset, and the one test that needs it fills it
    // in.
    CheckLink link(std::uint8_t address = 0x05, CheckLine line = {}) {
        CheckLink l;
        l.address = [this, address] {
            if (badAddress_) {
                throw std::runtime_error("not a hexadecimal number");
            }
            return address;
        };
        l.send = [this](CheckAsk ask, std::uint8_t to) {
            // The request is logged before the port's state is returned, so refused requests are
            // in asks_ too. The closed-port part of the polling test relies on that to count the
            // repeated tries.
            asks_.append(ask);
            to_ = to;
            return portOpen_;
        };
        l.line = [line] { return line; };
        return l;
    }

    // One folder serves all tests that do not make their own, so record files of earlier tests
    // stay in it. Tests should find their file through RecordPath(), not by listing the folder.
    QTemporaryDir dir_;
    QList<CheckAsk> asks_;
    std::uint8_t to_ = 0;
    bool portOpen_ = true;
    bool badAddress_ = false;
};

// Qt Test runs this before every test function and every data row. The address in to_ is not
// reset, so it may be read only after asks_ shows that something was sent in the current row.
void TestCountCheck::init() {
    asks_.clear();
    portOpen_ = true;
    badAddress_ = false;
}

void TestCountCheck::asksSettingsOnceThenCountersAndPausesWhileReleased() {
    TCountCheckFrm frm(link());
    frm.SetRecordFolder(dir_.path());
    frm.StartCheck();
    // The waiting macro runs the event loop, which lets the window's timer tick. More than five
    // requests may have gathered by the time it looks, hence only the first five are compared. No
    // answer has been given yet, so each setting is asked once even when the device is silent.
    QTRY_VERIFY_WITH_TIMEOUT(asks_.size() >= 5, 3000);
    QCOMPARE(asks_.mid(0, 5),
             (QList<CheckAsk>{CheckAsk::Description, CheckAsk::Jitter, CheckAsk::Sensitivity,
                              CheckAsk::Counters, CheckAsk::Counters}));
    QCOMPARE(to_, std::uint8_t(0x05));
    // The first answer only sets the starting point, 10 in and 20 out. The later answer of 12 in
    // gives a sensor count of 2, which shows that people counted during the pause are kept and not
    // dropped with the gap.
    frm.TakeAnswer(CountersAnswer(0x05, 10, 20));

    frm.PortReleased(true);
    // Taken after the release, so a request sent before it cannot be mistaken for one sent during
    // the pause. The wait that follows spans three poll intervals plus a margin, enough for a
    // timer left running to betray itself.
    const int asked = asks_.size();
    QTest::qWait(3 * TCountCheckFrm::kPollIntervalMs + 100);
    QCOMPARE(asks_.size(), asked);  // nothing asked while the port belongs to others
    // While the port is away the gap is open and has only a beginning. It moves to the finished
    // gaps once the port is back and an answer has come, which is why Gaps() is checked further
    // down.
    QVERIFY(frm.Check().OpenGapFrom().has_value());
    QVERIFY(frm.StateLabel->text().contains(QStringLiteral("порт отдан")));

    frm.PortReleased(false);
    QTRY_VERIFY_WITH_TIMEOUT(asks_.size() > asked, 1000);
    frm.TakeAnswer(CountersAnswer(0x05, 12, 20));
    QCOMPARE(frm.Check().Gaps().size(), std::size_t(1));
    QCOMPARE(frm.Check().SensorIn(), 2);

    // A closed port: the tick sends nothing and asks again next time (no settings read lost).
    frm.StartCheck();
    // Nothing runs the event loop between the start of the new check and this line, so no timer
    // tick can reach a port that is still open.
    portOpen_ = false;
    asks_.clear();
    QTest::qWait(2 * TCountCheckFrm::kPollIntervalMs + 100);
    QVERIFY(!asks_.isEmpty());
    // A refused request must not move the sequence on to the debounce setting, so all tries are
    // for the description. The check for an empty list before it matters, since zero equals zero
    // would pass here.
    QVERIFY(asks_.count(CheckAsk::Description) == asks_.size());
}

void TestCountCheck::takesOnlyItsDevice() {
    TCountCheckFrm frm(link(0x05));
    frm.SetRecordFolder(dir_.path());
    frm.StartCheck();
    frm.TakeAnswer(CountersAnswer(0x05, 100, 100));
    frm.TakeAnswer(CountersAnswer(0x06, 900, 900));  // another device on the bus
    frm.TakeAnswer(CountersAnswer(0x05, 101, 100));
    // Only the answers 100 and 101 from device 05 are samples, giving a count of 1. Had the 900 of
    // device 06 been taken, both the number of samples and the count would be off.
    QCOMPARE(frm.Check().Samples().size(), std::size_t(2));
    QCOMPARE(frm.Check().SensorIn(), 1);
    frm.StopCheck();
    frm.TakeAnswer(CountersAnswer(0x05, 150, 100));  // after the stop: not part of the check
    QCOMPARE(frm.Check().SensorIn(), 1);
}

// The error is the difference between sensor and hand as a share of the hand count: 3 against 4 is
// 1 of 4, so 25 % error and 75 % accuracy. With a hand count of zero there is nothing to divide
// by: equal zeros count as exact, while 3 against 0 has no figure.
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
    // The device's counter starts at 7, not zero, so this also shows that the window displays the
    // growth since the first answer and not the raw counter value.
    frm.TakeAnswer(CountersAnswer(0x05, std::uint16_t(7 + sensorIn), 0));
    for (int i = 0; i < presses; ++i) {
        frm.InButton->click();
    }
    // Row 0 of the labels is the "in" direction and row 2 the total. The columns are sensor, hand,
    // error and accuracy, in that order.
    QCOMPARE(frm.AccuracyLabels[0][0]->text(), QString::number(sensorIn));
    QCOMPARE(frm.AccuracyLabels[0][1]->text(), QString::number(presses));
    QCOMPARE(frm.AccuracyLabels[0][2]->text(), error);
    QCOMPARE(frm.AccuracyLabels[0][3]->text(), accuracy);
}

// Both directions at once: the total is what a fleet operator computes, the misses of each
// direction summed, so one counted short and the other over cannot make a good total.
void TestCountCheck::totalRow_data() {
    QTest::addColumn<int>("sensorIn");
    QTest::addColumn<int>("manualIn");
    QTest::addColumn<int>("sensorOut");
    QTest::addColumn<int>("manualOut");
    QTest::addColumn<QStringList>("total");  // sensor, hand, error, accuracy
    // 22 of 24 in (91.7 %), 16 of 13 out (76.9 %): the sums (38 of 37) would say 97.3 %.
    QTest::newRow("errors_in_opposite_directions")
        << 22 << 24 << 16 << 13
        << QStringList{"38", "37", Pct(100.0 * 5 / 37), Pct(100.0 - 100.0 * 5 / 37)};
    // The misses are 5 in and 5 out, 10 against a hand count of 10, so the error is 100 % although
    // both sums are 10. A total made from the sums would call this check perfect.
    QTest::newRow("sums_equal_both_wrong")
        << 10 << 5 << 0 << 5 << QStringList{"10", "10", Pct(100), Pct(0)};
    QTest::newRow("both_exact") << 7 << 7 << 3 << 3 << QStringList{"10", "10", Pct(0), Pct(100)};
    QTest::newRow("only_out_counted_by_hand")
        << 0 << 0 << 4 << 5 << QStringList{"4", "5", Pct(20), Pct(80)};
    // The counts themselves are still shown when the hand total is zero; only the error and the
    // accuracy give way to a dash.
    QTest::newRow("no_hand_count_sensor_counted")
        << 2 << 0 << 0 << 0 << QStringList{"2", "0", "—", "—"};
}

void TestCountCheck::totalRow() {
    QFETCH(int, sensorIn);
    QFETCH(int, manualIn);
    QFETCH(int, sensorOut);
    QFETCH(int, manualOut);
    QFETCH(QStringList, total);
    TCountCheckFrm frm(link());
    frm.SetRecordFolder(dir_.path());
    frm.show();
    frm.StartCheck();
    // Different starting values for in and out, so a mix-up of the two directions would show in
    // the counts.
    frm.TakeAnswer(CountersAnswer(0x05, 100, 200));
    frm.TakeAnswer(
        CountersAnswer(0x05, std::uint16_t(100 + sensorIn), std::uint16_t(200 + sensorOut)));
    for (int i = 0; i < manualIn; ++i) {
        frm.InButton->click();
    }
    for (int i = 0; i < manualOut; ++i) {
        frm.OutButton->click();
    }
    QCOMPARE(frm.Check().ManualIn(), manualIn);
    QCOMPARE(frm.Check().ManualOut(), manualOut);
    const QStringList shown = {frm.AccuracyLabels[2][0]->text(), frm.AccuracyLabels[2][1]->text(),
                               frm.AccuracyLabels[2][2]->text(), frm.AccuracyLabels[2][3]->text()};
    QCOMPARE(shown, total);
    // The report has the same figures.
    const QString reportRow = QStringLiteral("Всего: датчик %1, вручную %2, ошибка %3, точность %4")
                                  .arg(total[0], total[1], total[2], total[3]);
    // The row is built from the same four strings that the labels were compared with, so the
    // window and the report cannot drift apart in rounding or in the use of the dash.
    QVERIFY2(frm.ReportText().contains(reportRow), qPrintable(frm.ReportText()));
}

// Before the device's first answer there is nothing to judge: "—", never 100 %, in the window
// and in the report, however the tally stands.
void TestCountCheck::noAnswerIsNoFigure() {
    TCountCheckFrm frm(link());
    frm.SetRecordFolder(dir_.path());
    frm.StartCheck();
    // The presses add up over the passes, 0 and then 2. The second pass makes sure that a hand
    // count alone does not bring out a figure, while the tally itself is shown all along.
    for (int presses : {0, 2}) {
        for (int i = 0; i < presses; ++i) {
            frm.InButton->click();
        }
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(frm.AccuracyLabels[r][0]->text(), QStringLiteral("—"));
            QCOMPARE(frm.AccuracyLabels[r][2]->text(), QStringLiteral("—"));
            QCOMPARE(frm.AccuracyLabels[r][3]->text(), QStringLiteral("—"));
        }
        QCOMPARE(frm.AccuracyLabels[0][1]->text(), QString::number(presses));
    }
    const QString report = frm.ReportText();
    QVERIFY2(report.contains(QStringLiteral("Всего: датчик —, вручную 2, ошибка —, точность —")),
             qPrintable(report));
    QVERIFY(report.contains(QStringLiteral("не ответило ни разу")));
    QVERIFY(!report.contains(Pct(100)));
    // The report says how the figures are made, and its start carries its zone.
    QVERIFY(report.contains(QStringLiteral("(|вошли − вручную| + |вышли − вручную|)")));
    QVERIFY2(report.contains(QRegularExpression(
                 QStringLiteral("Начало: \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ "
                                "\\(местное время [-0-9: ]+ UTC[+-]\\d\\d:\\d\\d\\)"))),
             qPrintable(report));

    // The first answer brings the figures.
    frm.TakeAnswer(CountersAnswer(0x05, 40, 0));
    // The 40 is the starting point, so the sensor has counted 0. Against the two presses made
    // above that is an error of 2 of 2, hence an accuracy of 0 %.
    QCOMPARE(frm.AccuracyLabels[0][0]->text(), QStringLiteral("0"));
    QCOMPARE(frm.AccuracyLabels[0][3]->text(), Pct(0));
}

// A check at FF on a line where several devices are known asks for one of them first.
void TestCountCheck::broadcastCheckAsksForADevice_data() {
    // The number seen and the addresses found are separate inputs: a scan may have seen 4 devices
    // and list 3, and a garbled answer tells of several without giving an address. With one device
    // or none known no question is asked and the check runs at FF itself.
    QTest::addColumn<int>("seen");
    QTest::addColumn<bool>("garbled");
    QTest::addColumn<QList<int>>("found");
    QTest::addColumn<QString>("answer");  // the address typed or chosen; "" cancels
    QTest::addColumn<int>("checked");     // the address checked; -1: no check
    QTest::addColumn<bool>("asked");
    QTest::newRow("scan_found_four_one_chosen")
        << 4 << false << QList<int>{0x05, 0x11, 0x2A} << "2A" << 0x2A << true;
    QTest::newRow("scan_found_four_cancelled")
        << 4 << false << QList<int>{0x05, 0x11, 0x2A} << "" << -1 << true;
    QTest::newRow("garbled_answer_address_typed")
        << 2 << true << QList<int>{} << "07" << 0x07 << true;
    QTest::newRow("one_device_known") << 1 << false << QList<int>{0x05} << "" << 0xFF << false;
    QTest::newRow("nothing_known") << 0 << false << QList<int>{} << "" << 0xFF << false;
}

void TestCountCheck::broadcastCheckAsksForADevice() {
    QFETCH(int, seen);
    QFETCH(bool, garbled);
    QFETCH(QList<int>, found);
    QFETCH(QString, answer);
    QFETCH(int, checked);
    QFETCH(bool, asked);
    CheckLine line;
    line.devicesSeen = seen;
    line.garbled = garbled;
    for (int a : found) {
        line.found.push_back(std::uint8_t(a));
    }
    TCountCheckFrm frm(link(0xFF, line));
    frm.SetRecordFolder(dir_.path());
    frm.show();
    bool dialogShown = false;
    QStringList listed;
    QString explained;
    // Must be queued before StartCheck, which does not return while the modal dialog is open; the
    // dialog's own event loop then runs this function. Where no dialog comes up, it finds no modal
    // widget when it runs and leaves dialogShown false.
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<TCheckDeviceDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        dialogShown = true;
        for (int i = 0; i < dialog->AddressBox->count(); ++i) {
            listed << dialog->AddressBox->itemText(i);
        }
        explained = dialog->findChild<QLabel*>(QStringLiteral("ExplainLabel"))->text();
        if (!answer.isEmpty()) {
            dialog->AddressBox->setEditText(QStringLiteral("FF"));
            QVERIFY(!dialog->StartButton->isEnabled());  // FF is what is being avoided
            dialog->AddressBox->setEditText(answer);
            QVERIFY(dialog->StartButton->isEnabled());
            if (QTest::currentDataTag() == QByteArray("scan_found_four_one_chosen")) {
                QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
                QVERIFY(
                    dialog->grab().save(QStringLiteral(SCREENSHOT_DIR "/countcheck_device.png")));
            }
            dialog->StartButton->click();
        } else {
            // Escape stands for the user's cancel. StartCheck then has to return with no check
            // running, no record file and no request sent, as the end of the test verifies.
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    frm.StartCheck();
    QCOMPARE(dialogShown, asked);
    if (asked) {
        QStringList expected;
        for (int a : found) {
            // Two digits, padded with zero and in capitals, as the dialog lists them: 5 becomes
            // "05" and 0x2A becomes "2A".
            expected << QStringLiteral("%1").arg(a, 2, 16, QLatin1Char('0')).toUpper();
        }
        QCOMPARE(listed, expected);
        QVERIFY2(explained.contains(garbled ? QStringLiteral("ответили сразу несколько")
                                            : QStringLiteral("найдено устройств: %1").arg(seen)),
                 qPrintable(explained));
    }
    QCOMPARE(frm.Running(), checked >= 0);
    if (checked >= 0) {
        QCOMPARE(int(frm.Address()), checked);
        QTRY_VERIFY_WITH_TIMEOUT(!asks_.isEmpty(), 1000);
        // The polled address is compared as well as the one the window reports, because a window
        // could show 2A and still send to FF.
        QCOMPARE(int(to_), checked);
    } else {
        QVERIFY(frm.RecordPath().isEmpty());
        // Waits longer than one poll interval, so a timer started in spite of the cancel would
        // have had time to send something.
        QTest::qWait(TCountCheckFrm::kPollIntervalMs + 100);
        QVERIFY(asks_.isEmpty());
    }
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
    // Trimming drops the last line end; without it the split would give a sixth, empty element.
    const QList<QByteArray> lines = after.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 5);
    // The two numbers before the event name are the hand counts, 0 in and 1 out from the single
    // press. Closing the window has to write this row itself, as nothing here calls StopCheck.
    QVERIFY(lines.back().endsWith(",0,1,stop"));
}

void TestCountCheck::addressFieldThatIsNoNumberStartsNothing() {
    TCountCheckFrm frm(link());
    frm.SetRecordFolder(dir_.path());
    badAddress_ = true;
    // The link's exception has to pass through StartCheck to the caller. The checks after it make
    // sure nothing was half begun: no running state, no file, no polling.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, frm.StartCheck());
    QVERIFY(!frm.Running());
    QVERIFY(frm.RecordPath().isEmpty());
    QTest::qWait(TCountCheckFrm::kPollIntervalMs + 100);
    QVERIFY(asks_.isEmpty());
}

void TestCountCheck::recordGoesToTheJournal_data() {
    QTest::addColumn<bool>("serverGone");
    QTest::newRow("the database of config.ini") << false;
    QTest::newRow("a server that cannot be reached: the local file") << true;
}

// A stopped check of two doors with answers: "Записать в журнал" asks the fleet number and the
// doors, then stores one vehicle with each device's address and settings as the check read them
// and each door's counts, accuracy, duration and the CSV's name.
void TestCountCheck::recordGoesToTheJournal() {
    QFETCH(bool, serverGone);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Sends the per-user data folder into the temporary one, so the local journal used when the
    // server fails is made there and not among the user's real records. It must be set before the
    // window or the store looks for that file.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    // The host is a folder that does not exist, which libpq takes as the place of a Unix socket,
    // so the connection fails without any network.
    const QString db = serverGone ? QStringLiteral("postgresql:///records?host=") +
                                        dir.filePath(QStringLiteral("no-server"))
                                  : dir.filePath(QStringLiteral("r.sqlite"));
    const QString ini = dir.filePath(QStringLiteral("config.ini"));
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[RECORDS]\nDB=%1\nTechnician=Сидоров\n").arg(db).toUtf8());
    // The file object lives to the end of the function, so without this close the settings could
    // still sit in its buffer when the window reads them.
    f.close();
    CheckLink l = link();
    l.configPath = [ini] { return ini; };
    TCountCheckFrm frm(std::move(l));
    frm.SetRecordFolder(dir.path());
    frm.StartCheckOf({0x05, 0x06});
    QVERIFY(!frm.RecordButton->isEnabled());
    for (std::uint8_t a : {std::uint8_t(0x05), std::uint8_t(0x06)}) {
        frm.TakeAnswer(SettingAnswer(a, 0x2F, 0, a == 0x05 ? "PP-2 front" : "PP-2 rear"));
        frm.TakeAnswer(SettingAnswer(a, 0x20, 10 + a));
        frm.TakeAnswer(SettingAnswer(a, 0x22, 100 + a));
        // Zero counts give each door its starting point, so the counts that follow are taken as
        // they stand: 3 and 2 for the first door, 1 and 0 for the second.
        frm.TakeAnswer(CountersAnswer(a, 0, 0));
    }
    frm.TakeAnswer(CountersAnswer(0x05, 3, 2));
    frm.TakeAnswer(CountersAnswer(0x06, 1, 0));
    // Hand counts go to the selected door, so the order of selecting and counting decides who gets
    // them: 4 in and 2 out for door 0, then 1 in for door 1.
    frm.SelectDoor(0);
    for (int i = 0; i < 4; ++i) {
        frm.ManualIn();
    }
    frm.ManualOut();
    frm.ManualOut();
    frm.SelectDoor(1);
    frm.ManualIn();
    QVERIFY(!frm.RecordButton->isEnabled());  // not while it runs
    frm.StopCheck();
    QVERIFY(frm.RecordButton->isEnabled());

    QStringList defaults;
    // The asker stands in for the user at the dialog, and its return value says whether to store.
    // It notes the suggested texts before changing any. The blanks around the fleet number are
    // deliberate: the label and the record are expected to hold "T-9".
    frm.SetRecordAsker([&](TRecordDlg& dialog) {
        defaults << dialog.PositionEdits.at(0)->text() << dialog.PositionEdits.at(1)->text()
                 << dialog.TechnicianEdit->text();
        if (dialog.SaveButton->isEnabled()) {
            return false;  // no fleet number yet: not to be pressed
        }
        dialog.FleetEdit->setText(QStringLiteral(" T-9 "));
        dialog.PositionEdits.at(1)->setText(QStringLiteral("задняя"));
        dialog.NoteEdit->setPlainText(QStringLiteral("после ремонта"));
        return dialog.SaveButton->isEnabled();
    });
    QTest::mouseClick(frm.RecordButton, Qt::LeftButton);
    QCOMPARE(defaults, (QStringList{"Дверь 1", "Дверь 2", "Сидоров"}));
    // A child of a window that was never shown reports itself as not visible, so the label's
    // visibility counts only when the window is on screen.
    QVERIFY(frm.RecordLabel->isVisible() || !frm.isVisible());
    QVERIFY2(frm.RecordLabel->text().startsWith(
                 QStringLiteral("Записано в журнал: бортовой номер T-9, устройств 2")),
             qPrintable(frm.RecordLabel->text()));
    // The hint for pushing the records on, with the intended database in it, must appear when they
    // went to the local file and must be absent when they reached that database directly.
    QCOMPARE(frm.RecordLabel->text().contains(QStringLiteral("counterctl records push --to ") + db),
             serverGone);

    RecordStore store;
    QVERIFY(store.Open(serverGone ? QString() : db));
    const auto list = store.List();
    QVERIFY(list.has_value());
    // Both doors belong to one vehicle, so one record with two devices and two checks is expected,
    // not a record for each door.
    QCOMPARE(list->size(), std::size_t(1));
    const VehicleRecord& v = list->front();
    QCOMPARE(v.fleetNumber, QStringLiteral("T-9"));
    QCOMPARE(v.technician, QStringLiteral("Сидоров"));
    QCOMPARE(v.note, QStringLiteral("после ремонта"));
    QCOMPARE(v.devices.size(), std::size_t(2));
    QCOMPARE(v.devices[0].position, QStringLiteral("Дверь 1"));
    QCOMPARE(v.devices[0].address, 0x05);
    QCOMPARE(v.devices[0].description, QStringLiteral("PP-2 front"));
    QCOMPARE(v.devices[0].debounce, std::optional<int>(15));
    QCOMPARE(v.devices[0].mode, QStringLiteral("door"));
    QCOMPARE(v.devices[0].sensitivity, std::optional<int>(105));
    QCOMPARE(v.devices[1].position, QStringLiteral("задняя"));
    QCOMPARE(v.devices[1].mode, QStringLiteral("always"));
    QCOMPARE(v.devices[1].sensitivity, std::optional<int>(106));
    QCOMPARE(v.checks.size(), std::size_t(2));
    const VehicleCheck& front = v.checks[0];
    QCOMPARE(front.door, QStringLiteral("Дверь 1"));
    QCOMPARE(front.address, std::optional<int>(0x05));
    QCOMPARE(front.sensorIn, 3);
    QCOMPARE(front.sensorOut, 2);
    QCOMPARE(front.manualIn, 4);
    QCOMPARE(front.manualOut, 2);
    QVERIFY(front.accuracyPercent.has_value());
    // The door's misses are 1 in and 0 out against 6 counted by hand, so the accuracy is 83.33 %.
    // Both sides are rounded to hundredths of a percent because the fraction has no exact binary
    // form.
    QCOMPARE(qRound(*front.accuracyPercent * 100), qRound((100.0 - 100.0 / 6) * 100));
    QCOMPARE(front.durationMs, frm.DoorCheck(0).LastMs());
    QCOMPARE(front.csvName, QFileInfo(frm.RecordPath()).fileName());
    // One file serves the whole check, so its name carries the addresses of both doors, not only
    // that of the first.
    QVERIFY(front.csvName.endsWith(QStringLiteral("-05-06.csv")));
    QCOMPARE(v.checks[1].sensorIn, 1);
    QCOMPARE(v.checks[1].manualIn, 1);
    QCOMPARE(v.checks[1].accuracyPercent, std::optional<double>(100.0));
    qunsetenv("XDG_DATA_HOME");
}

// The windows under test are widgets, so the macro has to create a QApplication. The include after
// it brings in the meta-object code, needed because the class with Q_OBJECT is defined in a source
// file and not in a header.
QTEST_MAIN(TestCountCheck)
#include "tst_countcheck.moc"
