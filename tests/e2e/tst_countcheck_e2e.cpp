// The counting check against countersim with a fixed seed: the counts the device answered, the
// CSV rows, the tally keys, the report's numbers, an unplug in the middle, and the picture of the
// window after a check; a check at FF after a scan found several devices.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>

#include "CountCheck.h"
#include "PortStatus.h"
#include "SimSession.h"
#include "TBusFrm.h"
#include "TCountChart.h"
#include "TCountCheckFrm.h"

namespace {

struct Counters {
    int in;
    int out;
    int door;
};

// The counters answers countersim sent, from its --verbose log ("countersim: tx 1E 05 01 ..."):
// every device's, or the one's at address.
QList<Counters> SentCounters(const QByteArray& log, int address = -1) {
    QList<Counters> sent;
    for (const QByteArray& line : log.split('\n')) {
        if (!line.startsWith("countersim: tx ")) {
            continue;
        }
        const QByteArray bytes = QByteArray::fromHex(line.mid(15).replace(' ', ""));
        if (bytes.size() == 9 && quint8(bytes[0]) == 0x1E && quint8(bytes[2]) == 0x01 &&
            (address < 0 || quint8(bytes[1]) == address)) {
            sent.append({quint8(bytes[3]) | quint8(bytes[4]) << 8,
                         quint8(bytes[5]) | quint8(bytes[6]) << 8, quint8(bytes[7])});
        }
    }
    return sent;
}

// Passengers from first to last on a 16-bit counter that may wrap once.
long long Passed(int first, int last) {
    return (last - first + 65536) % 65536;
}

QList<QStringList> CsvRows(const QString& path) {
    QFile f(path);
    QList<QStringList> rows;
    if (!f.open(QIODevice::ReadOnly)) {
        return rows;
    }
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.isEmpty()) {
            rows.append(QString::fromUtf8(line).split(QLatin1Char(',')));
        }
    }
    return rows;
}

}  // namespace

class TestCountCheckE2e : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tenSecondCheck();
    void unplugLeavesAMarkedGap();
    void checkAtBroadcastAfterAScanAsksForADevice();
    void threeDoorsWithTalliesPerDoor();

private:
    QTemporaryDir home_;
};

void TestCountCheckE2e::initTestCase() {
    QVERIFY(home_.isValid());
    // The check files go under the documents folder: this test's own.
    qputenv("HOME", home_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral(".config")).toLocal8Bit());
}

void TestCountCheckE2e::tenSecondCheck() {
    // Near the top of both counters, the door mostly open: a wrap within seconds.
    SimSession s({"--seed", "7", "--counters", "65531,65534", "--door", "3000,1000", "--verbose"});
    QVERIFY2(s.ok(), qPrintable(s.why()));
    TConfigUtilFrm& w = *s.windows->window;
    w.Addr_Edit->setText(QStringLiteral("05"));

    w.CountCheckItem->trigger();
    TCountCheckFrm* frm = w.CountCheckWindow();
    QVERIFY(frm != nullptr);
    QVERIFY(frm->Running());
    QVERIFY(QTest::qWaitForWindowExposed(frm));
    frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm));

    QTest::qWait(3000);
    // The tally by keys: three Up and a keypad +, one Down and a keypad -, then two undos.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(frm, Qt::Key_Up);
    }
    QTest::keyClick(frm, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(frm, Qt::Key_Down);
    QTest::keyClick(frm, Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(frm->Check().ManualIn(), 4);
    QCOMPARE(frm->Check().ManualOut(), 2);
    QTest::keyClick(frm, Qt::Key_Z, Qt::ControlModifier);  // takes back the last "out"
    QTest::keyClick(frm, Qt::Key_Backspace);               // and the "out" before it
    QCOMPARE(frm->Check().ManualIn(), 4);
    QCOMPARE(frm->Check().ManualOut(), 0);
    QTest::mouseClick(frm->OutButton, Qt::LeftButton);
    QCOMPARE(frm->Check().ManualOut(), 1);

    QTest::qWait(7000);
    QTest::mouseClick(frm->StopButton, Qt::LeftButton);
    QVERIFY(!frm->Running());
    QTest::qWait(400);  // the answer to a request still on the line arrives after the stop

    // The answers the check took are the ones countersim sent, in order, and its counts follow.
    const QList<Counters> sent = SentCounters(s.sim.readAllStandardError());
    const auto& samples = frm->Check().Samples();
    QVERIFY2(samples.size() >= 25, qPrintable(QString::number(samples.size())));
    QVERIFY(int(samples.size()) <= sent.size());
    QVERIFY(sent.size() <= int(samples.size()) + 1);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        QCOMPARE(int(samples[i].rawIn), sent[int(i)].in);
        QCOMPARE(int(samples[i].rawOut), sent[int(i)].out);
        QCOMPARE(int(samples[i].door), sent[int(i)].door);
    }
    const Counters first = sent.front();
    const Counters last = sent[int(samples.size()) - 1];
    qInfo("in %d -> %d, out %d -> %d in %d answers", first.in, last.in, first.out, last.out,
          int(samples.size()));
    QCOMPARE(frm->Check().SensorIn(), Passed(first.in, last.in));
    QCOMPARE(frm->Check().SensorOut(), Passed(first.out, last.out));
    QVERIFY2(last.in < first.in,
             qPrintable(QStringLiteral("no wrap: %1 -> %2").arg(first.in).arg(last.in)));
    bool wrapMarked = false;
    for (const CheckMark& m : frm->Check().Marks()) {
        wrapMarked |= m.event == CountEvent::WrapIn;
    }
    QVERIFY(wrapMarked);
    QVERIFY(frm->Check().Gaps().empty());

    // The file: the header, "start", one row per answer as answered, the presses, "stop".
    const QList<QStringList> rows = CsvRows(frm->RecordPath());
    QVERIFY2(rows.size() > 2, qPrintable(frm->RecordPath()));
    QCOMPARE(rows.front().join(','),
             QStringLiteral("time,in,out,door,manual_in,manual_out,events"));
    QCOMPARE(rows[1].value(6), QStringLiteral("start"));
    QCOMPARE(rows.back().value(6), QStringLiteral("stop"));
    QStringList events;
    int answerRow = 0;
    for (const QStringList& row : rows.mid(1)) {
        QCOMPARE(row.size(), 7);
        if (!row[1].isEmpty()) {
            QVERIFY(answerRow < int(samples.size()));
            const Counters& c = sent[answerRow++];
            QCOMPARE(row[1].toInt(), c.in);
            QCOMPARE(row[2].toInt(), c.out);
            QCOMPARE(row[3], c.door == 1 ? QStringLiteral("open") : QStringLiteral("closed"));
        } else {
            events << row[6];
        }
    }
    QCOMPARE(answerRow, int(samples.size()));
    QCOMPARE(events,
             (QStringList{"start", "manual_in", "manual_in", "manual_in", "manual_in", "manual_out",
                          "manual_out", "undo_out", "undo_out", "manual_out", "stop"}));

    // The report: the device, the settings read at the start, the numbers of the window.
    const QString base = QDir(home_.path()).filePath(QStringLiteral("report"));
    QString error;
    QVERIFY2(frm->SaveReport(base, error), qPrintable(error));
    QVERIFY(QFile::exists(base + ".png"));
    QFile report(base + ".txt");
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    QVERIFY2(text.contains(QStringLiteral("Датчик пассажиропотока, симулятор, адрес 05")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("задержка на дребезг 10 (мс*4), считать по открытой "
                                          "двери; порог срабатывания 100")),
             qPrintable(text));
    // missed: the passengers counted wrong, each direction against its own hand count.
    const auto expectRow = [&](const QString& name, long long sensor, long long manual,
                               long long missed) {
        const double errorPercent = 100.0 * double(missed) / double(manual);
        const QString line =
            QStringLiteral("%1: датчик %2, вручную %3, ошибка %4 %, точность %5 %")
                .arg(name)
                .arg(sensor)
                .arg(manual)
                .arg(QLocale().toString(errorPercent, 'f', 1),
                     QLocale().toString(std::max(0.0, 100.0 - errorPercent), 'f', 1));
        QVERIFY2(text.contains(line), qPrintable(line + "\n" + text));
    };
    const long long in = frm->Check().SensorIn();
    const long long out = frm->Check().SensorOut();
    expectRow(QStringLiteral("Вошли"), in, 4, std::llabs(in - 4));
    expectRow(QStringLiteral("Вышли"), out, 1, std::llabs(out - 1));
    expectRow(QStringLiteral("Всего"), in + out, 5, std::llabs(in - 4) + std::llabs(out - 1));
    QVERIFY(text.contains(QStringLiteral("Ответов: %1;").arg(samples.size())));

    // The window after the check.
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(frm->grab().save(QStringLiteral(SCREENSHOT_DIR "/countcheck.png")));
    QVERIFY(s.windows->boxes.isEmpty());
}

void TestCountCheckE2e::unplugLeavesAMarkedGap() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString link = dir.filePath(QStringLiteral("usb-Sim_Counter_0002-if00-port0"));
    SimSession s({"--seed", "3", "--door", "open", "--counters", "100,50", "--link", link}, link);
    QVERIFY2(s.ok(), qPrintable(s.why()));
    TConfigUtilFrm& w = *s.windows->window;
    w.CountCheckItem->trigger();
    TCountCheckFrm* frm = w.CountCheckWindow();
    QVERIFY(frm != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(frm->Check().Samples().size() >= 5, 5000);

    s.stopSim();  // unplugged
    QTRY_COMPARE_WITH_TIMEOUT(w.portStatus->State(), PortState::NoDevice, 3000);
    QVERIFY(frm->Check().OpenGapFrom().has_value());
    const std::size_t before = frm->Check().Samples().size();
    const CheckSample lastBefore = frm->Check().Samples().back();
    QTest::qWait(1500);
    QCOMPARE(frm->Check().Samples().size(), before);
    QVERIFY(frm->StateLabel->text().contains(QStringLiteral("нет ответа")));

    // Replugged: the same link, the device counted on meanwhile (its counters went up by 7, 3).
    const QString counters =
        QStringLiteral("%1,%2").arg(lastBefore.rawIn + 7).arg(lastBefore.rawOut + 3);
    QProcess second;
    second.setProgram(QStringLiteral(COUNTERSIM_PATH));
    second.setArguments(
        {"--max-seconds", "30", "--no-motion", "--counters", counters, "--link", link});
    second.start();
    QVERIFY(second.waitForStarted(5000) && second.waitForReadyRead(5000));
    QTRY_VERIFY_WITH_TIMEOUT(frm->Check().Samples().size() >= before + 3, 6000);
    QVERIFY(frm->Running());

    const auto& gaps = frm->Check().Gaps();
    QCOMPARE(gaps.size(), std::size_t(1));
    QCOMPARE(gaps[0].fromMs, lastBefore.ms);
    QVERIFY(gaps[0].toMs - gaps[0].fromMs >= 1500);
    QVERIFY(!frm->Check().OpenGapFrom().has_value());
    QCOMPARE(frm->Check().SensorIn(), lastBefore.in + 7);
    QCOMPARE(frm->Check().SensorOut(), lastBefore.out + 3);

    frm->StopCheck();
    QStringList events;
    for (const QStringList& row : CsvRows(frm->RecordPath())) {
        if (!row.value(6).isEmpty()) {
            events << row.value(6);
        }
    }
    QCOMPARE(events, (QStringList{"events", "start", "port_lost", "port_back", "gap", "stop"}));
    second.terminate();
    second.waitForFinished(3000);
}

// A scan in the bus window found several devices; a check asked at FF first asks which one,
// listing those the scan found, and then checks only that one.
void TestCountCheckE2e::checkAtBroadcastAfterAScanAsksForADevice() {
    SimSession s(
        {"--no-motion", "--counters", "12,9", "--door", "open", "--devices", "05,11,11,2A"});
    QVERIFY2(s.ok(), qPrintable(s.why()));
    TConfigUtilFrm& w = *s.windows->window;
    w.BusItem->trigger();
    TBusFrm* bus = w.BusWindow();
    QVERIFY(bus != nullptr);
    bus->FromEdit->setText(QStringLiteral("00"));
    bus->ToEdit->setText(QStringLiteral("30"));
    QSignalSpy finished(bus, &TBusFrm::scanFinished);
    bus->ScanButton->click();
    QVERIFY(finished.wait(15000) || finished.count() == 1);
    bus->close();
    QCOMPARE(w.Addr_Edit->text(), QStringLiteral("FF"));

    QStringList listed;
    bool asked = false;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<TCheckDeviceDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        asked = true;
        for (int i = 0; i < dialog->AddressBox->count(); ++i) {
            listed << dialog->AddressBox->itemText(i);
        }
        dialog->AddressBox->setCurrentIndex(listed.indexOf(QStringLiteral("2A")));
        QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
    });
    w.CountCheckItem->trigger();
    QVERIFY(asked);
    QCOMPARE(listed, (QStringList{"05", "2A"}));  // 11 holds two devices: not one to check
    TCountCheckFrm* frm = w.CountCheckWindow();
    QVERIFY(frm != nullptr);
    QVERIFY(frm->Running());
    QCOMPARE(int(frm->Address()), 0x2A);
    QTRY_VERIFY_WITH_TIMEOUT(frm->Check().Samples().size() >= 3, 5000);
    QVERIFY(frm->StateLabel->text().startsWith(QStringLiteral("Устройство 2A")));
    frm->StopCheck();
    frm->close();
    QVERIFY(s.windows->boxes.isEmpty());
}

// A vehicle's three doors checked at once, started from the bus window's selection: each door's
// chart takes its own device's answers, the number keys pick the door the tally goes to, and the
// vehicle's accuracy adds up every door's errors.
void TestCountCheckE2e::threeDoorsWithTalliesPerDoor() {
    SimSession s({"--seed", "11", "--door", "2000,1000", "--devices", "06,07,08", "--verbose"});
    QVERIFY2(s.ok(), qPrintable(s.why()));
    TConfigUtilFrm& w = *s.windows->window;
    w.BusItem->trigger();
    TBusFrm* bus = w.BusWindow();
    QVERIFY(bus != nullptr);
    QVERIFY(!bus->CheckSelectedButton->isEnabled());  // nothing found, nothing selected
    bus->FromEdit->setText(QStringLiteral("00"));
    bus->ToEdit->setText(QStringLiteral("10"));
    QSignalSpy finished(bus, &TBusFrm::scanFinished);
    bus->ScanButton->click();
    QVERIFY(finished.wait(15000) || finished.count() == 1);
    QCOMPARE(bus->DeviceList->topLevelItemCount(), 3);
    bus->DeviceList->selectAll();
    QVERIFY(bus->CheckSelectedButton->isEnabled());
    s.sim.readAllStandardError();  // the scan's answers are not the check's
    QTest::mouseClick(bus->CheckSelectedButton, Qt::LeftButton);
    QVERIFY(!bus->isVisible());  // it would hold the check's window

    TCountCheckFrm* frm = w.CountCheckWindow();
    QVERIFY(frm != nullptr);
    QVERIFY(frm->Running());
    QCOMPARE(frm->DoorCount(), std::size_t(3));
    for (std::size_t i = 0; i < 3; ++i) {
        QCOMPARE(int(frm->DoorAddress(i)), 0x06 + int(i));
    }
    QVERIFY(frm->DoorTable->isVisibleTo(frm));
    QVERIFY(QTest::qWaitForWindowExposed(frm));
    frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frm));
    QTest::qWait(2500);

    // Door 1: three in; door 2 (keypad 2): one in, one out; door 3: two out, one taken back.
    QTest::keyClick(frm, Qt::Key_1);
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(frm, Qt::Key_Up);
    }
    QCOMPARE(frm->DoorCheck(0).ManualIn(), 3LL);
    QTest::keyClick(frm, Qt::Key_2, Qt::KeypadModifier);
    QCOMPARE(frm->SelectedDoor(), std::size_t(1));
    QTest::keyClick(frm, Qt::Key_Plus);
    QTest::keyClick(frm, Qt::Key_Down);
    QTest::keyClick(frm, Qt::Key_3);
    QTest::keyClick(frm, Qt::Key_Down);
    QTest::keyClick(frm, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(frm, Qt::Key_Backspace);
    // Door 2 by its button, then a door the check does not have (4): the tally stays on door 2.
    QTest::mouseClick(frm->findChild<QPushButton*>(QStringLiteral("DoorButton2")), Qt::LeftButton);
    QTest::mouseClick(frm->OutButton, Qt::LeftButton);
    QTest::keyClick(frm, Qt::Key_4);
    QCOMPARE(frm->SelectedDoor(), std::size_t(1));
    QTest::keyClick(frm, Qt::Key_Up);
    const long long manual[3][2] = {{3, 0}, {2, 2}, {0, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        QCOMPARE(frm->DoorCheck(i).ManualIn(), manual[i][0]);
        QCOMPARE(frm->DoorCheck(i).ManualOut(), manual[i][1]);
    }

    QTest::qWait(4000);
    QTest::mouseClick(frm->StopButton, Qt::LeftButton);
    QVERIFY(!frm->Running());
    QTest::qWait(400);
    // The window after the check of three doors, for a person to look at.
    frm->resize(900, 860);
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(frm->grab().save(QStringLiteral(SCREENSHOT_DIR "/countcheck_doors.png")));

    // Each door took its own device's answers, in order.
    const QByteArray log = s.sim.readAllStandardError();
    long long missed = 0;
    long long sensorAll = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const QList<Counters> sent = SentCounters(log, frm->DoorAddress(i));
        const auto& samples = frm->DoorCheck(i).Samples();
        QVERIFY2(samples.size() >= 15, qPrintable(QString::number(samples.size())));
        QVERIFY(int(samples.size()) <= sent.size() && sent.size() <= int(samples.size()) + 1);
        for (std::size_t k = 0; k < samples.size(); ++k) {
            QCOMPARE(int(samples[k].rawIn), sent[int(k)].in);
            QCOMPARE(int(samples[k].rawOut), sent[int(k)].out);
        }
        const Counters first = sent.front();
        const Counters last = sent[int(samples.size()) - 1];
        const long long in = Passed(first.in, last.in);
        const long long out = Passed(first.out, last.out);
        QCOMPARE(frm->DoorCheck(i).SensorIn(), in);
        QCOMPARE(frm->DoorCheck(i).SensorOut(), out);
        missed += std::llabs(in - manual[i][0]) + std::llabs(out - manual[i][1]);
        sensorAll += in + out;
        qInfo("door %d: in %lld/%lld out %lld/%lld", int(i) + 1, in, manual[i][0], out,
              manual[i][1]);
    }
    // The vehicle: every door's errors over all 8 hand counts.
    const double error = 100.0 * double(missed) / 8.0;
    const double accuracy = std::max(0.0, 100.0 - error);
    QVERIFY(frm->Vehicle().both.defined);
    QCOMPARE(frm->Vehicle().both.manual, 8LL);
    QCOMPARE(frm->Vehicle().both.sensor, sensorAll);
    QVERIFY(std::abs(frm->Vehicle().both.accuracyPercent - accuracy) < 1e-9);
    const QString shown = QLocale().toString(accuracy, 'f', 1) + QStringLiteral(" %");
    QCOMPARE(frm->AccuracyLabels[2][3]->text(), shown);
    QCOMPARE(frm->DoorTable->item(3, 7)->text(), shown);
    QCOMPARE(frm->DoorTable->item(1, 3)->text(), QStringLiteral("2"));

    // One file: the address column; answers and presses on their devices' rows.
    const QList<QStringList> rows = CsvRows(frm->RecordPath());
    QVERIFY2(rows.size() > 2, qPrintable(frm->RecordPath()));
    QCOMPARE(rows.front().join(','),
             QStringLiteral("time,address,in,out,door,manual_in,manual_out,events"));
    QStringList presses;
    QMap<QString, int> answers;
    for (const QStringList& row : rows.mid(1)) {
        QCOMPARE(row.size(), 8);
        if (!row[2].isEmpty()) {
            ++answers[row[1]];
        } else if (row[7].startsWith(QStringLiteral("manual")) ||
                   row[7].startsWith(QStringLiteral("undo"))) {
            presses << row[1] + QLatin1Char(' ') + row[7] + QLatin1Char(' ') + row[5] +
                           QLatin1Char('/') + row[6];
        } else {
            QVERIFY2(row[1].isEmpty(), qPrintable(row.join(',')));  // start, stop: the check's
        }
    }
    QCOMPARE(rows[1].value(7), QStringLiteral("start"));
    QCOMPARE(rows.back().value(7), QStringLiteral("stop"));
    for (std::size_t i = 0; i < 3; ++i) {
        QCOMPARE(answers.value(QStringLiteral("0%1").arg(6 + i)),
                 int(frm->DoorCheck(i).Samples().size()));
    }
    QCOMPARE(presses, (QStringList{"06 manual_in 1/0", "06 manual_in 2/0", "06 manual_in 3/0",
                                   "07 manual_in 1/0", "07 manual_out 1/1", "08 manual_out 0/1",
                                   "08 manual_out 0/2", "08 undo_out 0/1", "07 manual_out 1/2",
                                   "07 manual_in 2/2"}));

    // One report for the vehicle: every door, then the vehicle's figures.
    const QString base = QDir(home_.path()).filePath(QStringLiteral("vehicle"));
    QString why;
    QVERIFY2(frm->SaveReport(base, why), qPrintable(why));
    QImage picture(base + ".png");
    QCOMPARE(picture.height(), 3 * 400);
    QFile report(base + ".txt");
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    QVERIFY2(text.startsWith(QStringLiteral("Проверка счёта автомобиля, дверей: 3\n")),
             qPrintable(text));
    for (const char* address : {"06", "07", "08"}) {
        QVERIFY2(text.contains(QStringLiteral(", адрес %1\n").arg(QLatin1String(address))),
                 qPrintable(text));
    }
    const QString vehicleLine = QStringLiteral("Автомобиль (все двери вместе):\nВошли: ");
    QVERIFY2(text.contains(vehicleLine), qPrintable(text));
    const QString both =
        QStringLiteral("Всего: датчик %1, вручную 8, ошибка %2 %, точность %3 %")
            .arg(sensorAll)
            .arg(QLocale().toString(error, 'f', 1), QLocale().toString(accuracy, 'f', 1));
    QVERIFY2(text.mid(text.indexOf(vehicleLine)).contains(both), qPrintable(both + "\n" + text));

    // "Новая проверка" checks the same three doors again.
    QTest::mouseClick(frm->NewButton, Qt::LeftButton);
    QVERIFY(frm->Running());
    QCOMPARE(frm->DoorCount(), std::size_t(3));
    QCOMPARE(frm->DoorCheck(1).ManualIn(), 0LL);
    QTRY_VERIFY_WITH_TIMEOUT(frm->DoorCheck(2).Samples().size() >= 3, 5000);
    frm->StopCheck();
    QVERIFY(s.windows->boxes.isEmpty());
}

QTEST_MAIN(TestCountCheckE2e)
#include "tst_countcheck_e2e.moc"
