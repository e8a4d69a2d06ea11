// End to end: several devices on one line (countersim --devices), the bus window's scan, choosing
// and renumbering a device, a profile applied to the selected devices or to all, the question
// before "Записать адрес" goes to every device, a garbled broadcast answer named, and letting go
// of the port; counterctl's scan of the same line finds what the window finds.
#include <csignal>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "AppSetup.h"
#include "Frame.h"
#include "PortStatus.h"
#include "RecordStore.h"
#include "SimSession.h"
#include "TAssignFrm.h"
#include "TBusFrm.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"
#include "TDigit.h"
#include "TProfileFrm.h"
#include "TableRows.h"
#include "TrafficLog.h"

namespace {

const QStringList kBus{"--no-motion", "--counters", "12,9", "--door", "open"};

// The request frames the log recorded from seq on, as hexadecimal text.
QStringList Requests(const TrafficLog& log, qint64 from = 0) {
    QStringList frames;
    for (qint64 s = std::max(from, log.FirstSeq()); s < log.EndSeq(); ++s) {
        if (log.At(s).Event == TrafficEvent::Request) {
            frames << QByteArray(log.At(s).Bytes.data(),
                                 static_cast<qsizetype>(log.At(s).Bytes.size()))
                          .toHex(' ')
                          .toUpper();
        }
    }
    return frames;
}

int Count(const TrafficLog& log, TrafficEvent event) {
    int n = 0;
    for (qint64 s = log.FirstSeq(); s < log.EndSeq(); ++s) {
        n += log.At(s).Event == event ? 1 : 0;
    }
    return n;
}

// The list as "address|description|in|out|door" rows.
QStringList ListRows(const TBusFrm& bus) {
    QStringList rows;
    for (int i = 0; i < bus.DeviceList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = bus.DeviceList->topLevelItem(i);
        QStringList cells;
        for (int c = 0; c < bus.DeviceList->columnCount(); ++c) {
            cells << item->text(c);
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

TBusFrm* OpenBus(TConfigUtilFrm& w) {
    w.BusItem->trigger();
    return w.BusWindow();
}

// Scans from..to and waits for the end.
bool Scan(TBusFrm& bus, const QString& from, const QString& to, int timeoutMs = 10000) {
    bus.FromEdit->setText(from);
    bus.ToEdit->setText(to);
    QSignalSpy finished(&bus, &TBusFrm::scanFinished);
    bus.ScanButton->click();
    return finished.wait(timeoutMs) || finished.count() == 1;
}

void Select(TBusFrm& bus, const QString& address) {
    bus.DeviceList->clearSelection();
    for (int i = 0; i < bus.DeviceList->topLevelItemCount(); ++i) {
        if (bus.DeviceList->topLevelItem(i)->text(0) == address) {
            bus.DeviceList->topLevelItem(i)->setSelected(true);
        }
    }
}

// The apply window's table as "address|setting|device|profile|result" rows.
// Clicks one of the bus window's profile buttons, picks path in the file dialog it opens and
// returns the apply window that follows.
TProfileFrm* ApplyThrough(TBusFrm& bus, QPushButton* button, const QString& path) {
    bool picked = false;
    QTimer pick;
    QObject::connect(&pick, &QTimer::timeout, &bus, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            pick.stop();
            picked = true;
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    pick.start(20);
    QTest::mouseClick(button, Qt::LeftButton);
    pick.stop();
    return picked ? bus.findChild<TProfileFrm*>() : nullptr;
}

const QString kDescription05 = QStringLiteral("Датчик пассажиропотока, адрес 05");

// counterctl run on a device with a settings file of its own (the port given on the command
// line).
struct Counterctl {
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    QTemporaryDir dir;
    QString ini;
    Counterctl() : ini(dir.filePath(QStringLiteral("config.ini"))) {
        QFile file(ini);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("[MAIN PARAMETERS]\nComPort=0\n");
        }
    }
    bool ok() const { return dir.isValid() && QFile::exists(ini); }
    Run run(const QString& device, const QStringList& args) const {
        QProcess ctl;
        ctl.start(QStringLiteral(COUNTERCTL_PATH),
                  QStringList{"--config", ini, "--port", device} + args);
        Run r;
        if (ctl.waitForFinished(30000)) {
            r.exitCode = ctl.exitCode();
        }
        r.out = QString::fromUtf8(ctl.readAllStandardOutput());
        r.err = QString::fromUtf8(ctl.readAllStandardError());
        return r;
    }
};

}  // namespace

class TestBusEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpApplication(); }
    void cleanup() { MessageBoxes::SetQuestionInterceptor(nullptr); }

    // Found devices with their counters, a collision listed as such, silent addresses left out,
    // polling paused while the line is the scan's and running again afterwards.
    void scanListsDevicesAndCollisions() {
        SimSession s(kBus + QStringList{"--devices", "05,11,11"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        w.Button2->click();  // polling
        QVERIFY(w.PollingTimer->isActive());
        TBusFrm* bus = OpenBus(w);
        QVERIFY(bus != nullptr);
        bool pausedDuringScan = true;
        int progressSeen = 0;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (bus->Busy()) {
                pausedDuringScan = pausedDuringScan && !w.PollingTimer->isActive();
                progressSeen = std::max(progressSeen, bus->Progress->value());
            }
        });
        watch.start(20);
        const qint64 before = w.Traffic()->EndSeq();
        QVERIFY(Scan(*bus, "00", "20"));
        watch.stop();
        QCOMPARE(ListRows(*bus), (QStringList{"05|" + kDescription05 + "|12|9|открыта",
                                              "11|несколько устройств отвечают на этот адрес|||"}));
        QVERIFY(pausedDuringScan);
        QVERIFY2(progressSeen > 5 && progressSeen < 0x21,
                 qPrintable(QString::number(progressSeen)));
        QCOMPARE(bus->Progress->value(), 0x21);
        QCOMPARE(bus->Progress->maximum(), 0x21);
        QVERIFY(w.PollingTimer->isActive());
        QVERIFY(!w.LineBorrowed());
        QCOMPARE(w.DevicesSeen(), 3);
        // 33 description requests and one counters request, to one address each, and no
        // polling request between them.
        const QStringList sent = Requests(*w.Traffic(), before);
        const int first = sent.indexOf(QRegularExpression("11 00 2F .."));
        QVERIFY2(first >= 0, qPrintable(sent.join(';')));
        QStringList scanPart = sent.mid(first, 34);
        QCOMPARE(scanPart.filter(QRegularExpression("^11 .. 2F ")).size(), 33);
        QCOMPARE(scanPart.filter(QRegularExpression("^11 05 01 ")).size(), 1);
        QCOMPARE(scanPart.filter(QRegularExpression("^11 FF ")).size(), 0);
        QVERIFY(bus->StatusLabel->text().contains(QStringLiteral("Найдено устройств: 1")));
        w.PollEnd();
    }

    void cancelEndsTheScanAndGivesTheLineBack_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("button") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelEndsTheScanAndGivesTheLineBack() {
        QFETCH(bool, escape);
        SimSession s(kBus + QStringList{"--devices", "05,11"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        w.Button2->click();
        TBusFrm* bus = OpenBus(w);
        QSignalSpy finished(bus, &TBusFrm::scanFinished);
        bus->ScanButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(bus->Progress->value() >= 0x12, 5000);  // past 05 and 11
        QVERIFY(!w.PollingTimer->isActive());
        if (escape) {
            QTest::keyClick(bus, Qt::Key_Escape);
        } else {
            bus->CancelButton->click();
        }
        QCOMPARE(finished.count(), 1);
        QVERIFY(bus->Scan().Cancelled());
        QVERIFY(bus->Scan().Done() < 0xFF);
        QVERIFY(!bus->Busy());
        QVERIFY(bus->isVisible());  // Escape stops the scan; a second Escape closes
        QVERIFY(w.PollingTimer->isActive());
        QCOMPARE(bus->DeviceList->topLevelItemCount(), 2);
        QVERIFY(bus->StatusLabel->text().startsWith(QStringLiteral("Поиск остановлен на адресе")));
        // Nothing more is asked after the cancel.
        const qint64 end = w.Traffic()->EndSeq();
        QTest::qWait(200);
        QCOMPARE(Requests(*w.Traffic(), end).filter(QRegularExpression(" 2F ")).size(), 0);
        w.PollEnd();
    }

    // After choosing a device every request built from the address field goes to it, and it
    // answers (no box).
    void chosenDeviceGetsTheRequests_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("code");
        QTest::newRow("counters") << "Button4"
                                  << "01";
        QTest::newRow("read debounce") << "Button5"
                                       << "21";
        QTest::newRow("write debounce") << "Button6"
                                        << "20";
        QTest::newRow("read sensitivity") << "rb_sensitivity_read"
                                          << "23";
        QTest::newRow("write sensitivity") << "rb_sensitivity_write"
                                           << "22";
    }
    void chosenDeviceGetsTheRequests() {
        QFETCH(QString, button);
        QFETCH(QString, code);
        SimSession s(kBus + QStringList{"--devices", "05,11"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        TBusFrm* bus = OpenBus(w);
        QVERIFY(Scan(*bus, "00", "12"));
        Select(*bus, "11");
        QCOMPARE(bus->SelectedAddresses(), std::vector<std::uint8_t>{0x11});
        bus->ChooseButton->click();
        QVERIFY(!bus->isVisible());
        QCOMPARE(w.Addr_Edit->text(), QStringLiteral("11"));
        const qint64 before = w.Traffic()->EndSeq();
        w.findChild<QPushButton*>(button)->click();
        QTest::qWait(400);
        const QStringList sent = Requests(*w.Traffic(), before);
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent[0].startsWith("11 11 " + code), qPrintable(sent[0]));
        QCOMPARE(s.windows->boxes.size(), 0);
        QCOMPARE(Count(*w.Traffic(), TrafficEvent::Accepted) >= 1, true);
    }

    // Double-click chooses too.
    void doubleClickChooses() {
        SimSession s(kBus + QStringList{"--devices", "05"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        TBusFrm* bus = OpenBus(w);
        QVERIFY(Scan(*bus, "04", "06"));
        QTreeWidgetItem* item = bus->DeviceList->topLevelItem(0);
        QVERIFY(item != nullptr);
        item->setSelected(true);
        emit bus->DeviceList->itemDoubleClicked(item, 0);
        QCOMPARE(w.Addr_Edit->text(), QStringLiteral("05"));
    }

    // A broadcast answered by two devices: the box names the garbled answer instead of silence,
    // the status corner and the traffic log say what happened.
    void garbledBroadcastIsNamed() {
        SimSession s(kBus + QStringList{"--devices", "05,11"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        w.rb_addr_read->click();
        QTRY_COMPARE_WITH_TIMEOUT(s.windows->boxes.size(), 1, 2000);
        QCOMPARE(s.windows->boxes[0].caption, kNoAnswerCaption);
        QCOMPARE(s.windows->boxes[0].text,
                 QStringLiteral("Ответ пришёл искажённым: на адресе FF несколько устройств или "
                                "помехи на линии."));
        const QString note = QStringLiteral("ответили несколько устройств — выберите адрес");
        QVERIFY2(w.PortStatusText().startsWith(note), qPrintable(w.PortStatusText()));
        QVERIFY(w.lbPortStatus->text().startsWith(note.left(20)));
        QCOMPARE(Count(*w.Traffic(), TrafficEvent::Collision), 1);
        QCOMPARE(w.DevicesSeen(), 2);
        // Choosing one device answers the note.
        w.Addr_Edit->setText(QStringLiteral("05"));
        w.Button4->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w.PortStatusText().startsWith(note), 2000);
        QCOMPARE(w.DevicesSeen(), 2);  // the evidence stays
    }

    // "Записать адрес" to FF. Several devices known (a scan, a garbled broadcast answer): the
    // question at once. Nothing known: FF is asked for the address and the description first; a
    // garbled answer to either brings the question, clean answers the write at once, and silence
    // the designed path (the write, then the time-out box).
    void broadcastAddressWriteAsksFirst_data() {
        QTest::addColumn<QStringList>("sim");
        QTest::addColumn<QString>("evidence");  // "scan", "garbled" or "none"
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("asked");     // what the question says first; "" for no question
        QTest::addColumn<QStringList>("sent");  // the requests, "read" standing for both readings
        QTest::addColumn<int>("noAnswerBoxes");
        const QString scanned = QStringLiteral("При поиске на линии найдено устройств: 2.");
        const QString garbled = QStringLiteral(
            "На запрос к общему адресу FF ответили сразу несколько устройств (не меньше двух).");
        const QString write = QStringLiteral("11 FF 10 07 0A");  // the designed frame, unchanged
        QTest::newRow("scan of two, cancel") << QStringList{"--devices", "05,11"} << "scan" << false
                                             << scanned << QStringList{} << 0;
        QTest::newRow("scan of two, yes") << QStringList{"--devices", "05,11"} << "scan" << true
                                          << scanned << QStringList{write} << 0;
        QTest::newRow("garbled broadcast, cancel") << QStringList{"--devices", "05,11"} << "garbled"
                                                   << false << garbled << QStringList{} << 0;
        QTest::newRow("no scan, four devices, cancel")
            << QStringList{"--devices", "05,11,11,2A"} << "none" << false << garbled
            << QStringList{"read"} << 0;
        QTest::newRow("no scan, four devices, yes")
            << QStringList{"--devices", "05,11,11,2A"} << "none" << true << garbled
            << QStringList{"read", write} << 0;
        QTest::newRow("no scan, one device") << QStringList{"--devices", "05"} << "none" << true
                                             << "" << QStringList{"read", write} << 0;
        QTest::newRow("no scan, silent device")
            << QStringList{"--silent"} << "none" << true << "" << QStringList{"read", write} << 1;
        QTest::newRow("one device scanned") << QStringList{"--devices", "05"} << "scan" << true
                                            << "" << QStringList{"read", write} << 0;
        QTest::newRow("one device, broadcast answered")
            << QStringList{"--devices", "05"} << "garbled" << true << ""
            << QStringList{"read", write} << 0;
    }
    void broadcastAddressWriteAsksFirst() {
        QFETCH(QStringList, sim);
        QFETCH(QString, evidence);
        QFETCH(bool, yes);
        QFETCH(QString, asked);
        QFETCH(QStringList, sent);
        QFETCH(int, noAnswerBoxes);
        SimSession s(kBus + sim);
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        if (evidence == "scan") {
            TBusFrm* bus = OpenBus(w);
            QVERIFY(Scan(*bus, "00", "12"));
            bus->close();
        } else if (evidence == "garbled") {
            w.rb_addr_read->click();
            QTest::qWait(400);
        }
        s.windows->boxes.clear();
        QStringList questions;
        MessageBoxes::SetQuestionInterceptor([&](const MessageBoxes::Request& r) {
            questions << r.text;
            return yes;
        });
        w.Addr_Edit->setText(QStringLiteral("07"));
        const qint64 before = w.Traffic()->EndSeq();
        w.rb_addr_write->click();
        QTest::qWait(1200);  // two readings and the write's answer or time-out
        QStringList requests = Requests(*w.Traffic(), before);
        if (requests.size() >= 2 && requests[0].startsWith("11 FF 11 ") &&
            requests[1].startsWith("11 FF 2F ")) {
            requests.replace(0, QStringLiteral("read"));
            requests.removeAt(1);
        }
        QCOMPARE(requests, sent);
        if (asked.isEmpty()) {
            QCOMPARE(questions.size(), 0);
        } else {
            QCOMPARE(questions.size(), 1);
            QVERIFY2(questions[0].startsWith(asked), qPrintable(questions[0]));
            QVERIFY(
                questions[0].contains(QStringLiteral("все устройства на линии получат адрес 07")));
        }
        QCOMPARE(s.windows->noAnswerBoxes(), noAnswerBoxes);
        QVERIFY(!w.LineBorrowed());  // the reading gave the line back
    }

    // Values on screen from a device no longer asked: after the port moves to another device
    // they are drawn grey (texts and places as they were), each until an answer brings it again.
    void valuesOfADeviceNoLongerAskedAreStale() {
        SimSession s(kBus + QStringList{"--sensitivity", "150", "--jitter", "20,1"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        QProcess other;
        other.start(QStringLiteral(COUNTERSIM_PATH), {"--max-seconds", "60", "--no-motion"});
        QVERIFY(other.waitForStarted(5000) && other.waitForReadyRead(5000));
        const QString otherDevice = QString::fromLocal8Bit(other.readLine()).trimmed();
        TConfigUtilFrm& w = *s.windows->window;
        w.Addr_Edit->setText(QStringLiteral("FF"));
        for (QPushButton* b : {w.bt_poll, w.Button4, w.Button5, w.rb_sensitivity_read}) {
            const qint64 accepted = Count(*w.Traffic(), TrafficEvent::Accepted);
            b->click();
            QTRY_VERIFY_WITH_TIMEOUT(Count(*w.Traffic(), TrafficEvent::Accepted) > accepted, 2000);
        }
        const QColor stale = TCounterFrm::StaleColour();
        const auto grey = [&](const QWidget* widget) {
            return widget->palette().color(widget->foregroundRole()) == stale;
        };
        const QList<QWidget*> shown{w.lb_deviceinfo, w.lbStatus01, w.ed_jitter, w.ed_sensitivity};
        for (const QWidget* widget : shown) {
            QVERIFY2(!grey(widget), qPrintable(widget->objectName()));
        }
        QVERIFY(w.Digits().In()[4]->OnBrush()->Color() != stale);
        const QString sensitivity = w.ed_sensitivity->text();
        const QRect place = w.ed_sensitivity->geometry();

        auto names = w.ComPort->PortNames();
        names[0] = otherDevice;
        w.ComPort->SetPortNames(names);  // the port opens on the other device
        QVERIFY(w.ComPort->PortOpen());
        for (const QWidget* widget : shown) {
            QVERIFY2(grey(widget), qPrintable(widget->objectName()));
        }
        QCOMPARE(w.Digits().In()[4]->OnBrush()->Color(), stale);
        QCOMPARE(w.ed_sensitivity->text(), sensitivity);
        QCOMPARE(w.ed_sensitivity->geometry(), place);

        w.rb_sensitivity_read->click();  // the new device's answer is its own again
        QTRY_VERIFY_WITH_TIMEOUT(!grey(w.ed_sensitivity), 2000);
        QVERIFY(grey(w.ed_jitter));
        w.ed_jitter->setFocus();
        QTest::keyClick(w.ed_jitter, Qt::Key_5);  // a value typed in is no stale one
        QVERIFY(!grey(w.ed_jitter));
        other.terminate();
        other.waitForFinished(3000);
    }

    // The real question box: Escape answers it as Cancel and nothing goes out.
    void escapeOnTheQuestionSendsNothing() {
        SimSession s(kBus + QStringList{"--devices", "05,11"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        w.rb_addr_read->click();
        QTest::qWait(400);
        QVERIFY(w.DevicesSeen() >= 2);
        QString seen;
        QTimer::singleShot(300, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr) {
                seen = box->text();
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        w.Addr_Edit->setText(QStringLiteral("07"));
        const qint64 before = w.Traffic()->EndSeq();
        w.rb_addr_write->click();
        QVERIFY2(seen.contains(QStringLiteral("Записать адрес 07 всем устройствам?")),
                 qPrintable(seen));
        QTest::qWait(300);
        QCOMPARE(Requests(*w.Traffic(), before), QStringList());
    }

    // A new address goes to the chosen device alone, after the address was found free; a taken
    // address is refused without a write.
    void renumberOneDevice_data() {
        QTest::addColumn<QString>("newAddress");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("after");  // addresses a second scan finds
        QTest::newRow("free") << "07" << true << "Устройство 05 получило адрес 07."
                              << QStringList{"07", "11", "2A"};
        QTest::newRow("taken by one")
            << "11" << false << "Адрес 11 занят: на нём отвечает устройство."
            << QStringList{"05", "11", "2A"};
    }
    void renumberOneDevice() {
        QFETCH(QString, newAddress);
        QFETCH(bool, written);
        QFETCH(QString, status);
        QFETCH(QStringList, after);
        SimSession s(kBus + QStringList{"--devices", "05,11,2A"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        TBusFrm* bus = OpenBus(w);
        QVERIFY(Scan(*bus, "00", "2F"));
        Select(*bus, "05");
        bus->NewAddressEdit->setText(newAddress);
        const qint64 before = w.Traffic()->EndSeq();
        QSignalSpy done(bus, &TBusFrm::renumberFinished);
        bus->RenumberButton->click();
        QVERIFY(done.wait(3000));
        QCOMPARE(done.at(0).at(0).toBool(), written);
        QVERIFY2(bus->StatusLabel->text().startsWith(status), qPrintable(bus->StatusLabel->text()));
        // The old address read first (one device there), then the new one (silent), then the
        // write.
        const QStringList sent = Requests(*w.Traffic(), before);
        QVERIFY2(sent.value(0).startsWith("11 05 2F"), qPrintable(sent.join(';')));
        QVERIFY2(sent.value(1).startsWith("11 " + newAddress + " 2F"), qPrintable(sent.join(';')));
        if (written) {
            QCOMPARE(sent.size(), 3);
            QVERIFY2(sent[2].startsWith("11 05 10 " + newAddress), qPrintable(sent[2]));
        } else {
            QCOMPARE(sent.size(), 2);
        }
        QVERIFY(Scan(*bus, "00", "2F"));
        QStringList found;
        for (const std::uint8_t a : bus->FoundAddresses()) {
            found << QString::fromLatin1(AddressText(a).c_str());
        }
        QCOMPARE(found, after);
    }

    // A collision address is no one device: it cannot be chosen or renumbered, and as a new
    // address it is refused.
    void collisionAddressIsRefusedAsNewAddress() {
        SimSession s(kBus + QStringList{"--devices", "05,11,11"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        TBusFrm* bus = OpenBus(w);
        QVERIFY(Scan(*bus, "00", "12"));
        Select(*bus, "11");
        QVERIFY(bus->SelectedAddresses().empty());
        QVERIFY(!bus->ChooseButton->isEnabled());
        Select(*bus, "05");
        bus->NewAddressEdit->setText("11");
        QSignalSpy done(bus, &TBusFrm::renumberFinished);
        bus->RenumberButton->click();
        QVERIFY(done.wait(3000));
        QCOMPARE(done.at(0).at(0).toBool(), false);
        QVERIFY2(bus->StatusLabel->text().startsWith(
                     QStringLiteral("Адрес 11 занят: на нём отвечают несколько устройств.")),
                 qPrintable(bus->StatusLabel->text()));
    }

    // Two devices answer at the old address: the change would move both, so nothing is written
    // and both stay at 11. (The list, as if from before the second device came, offers 11.)
    void sharedOldAddressIsRefused() {
        SimSession s(kBus + QStringList{"--devices", "05,11,11"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        TBusFrm* bus = OpenBus(w);
        // Before a scan the progress shows no count.
        QVERIFY(!bus->Progress->isTextVisible());
        QVERIFY(Scan(*bus, "00", "12"));
        QVERIFY(bus->Progress->isTextVisible());
        QCOMPARE(bus->CollisionAddresses(), std::vector<std::uint8_t>{0x11});
        // What counts is what the line says at the change, not what the list says.
        bus->DeviceList->topLevelItem(1)->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        Select(*bus, "11");
        QCOMPARE(bus->SelectedAddresses(), std::vector<std::uint8_t>{0x11});
        bus->NewAddressEdit->setText("12");
        const qint64 before = w.Traffic()->EndSeq();
        QSignalSpy done(bus, &TBusFrm::renumberFinished);
        bus->RenumberButton->click();
        QVERIFY(done.wait(3000));
        QCOMPARE(done.at(0).at(0).toBool(), false);
        QCOMPARE(bus->StatusLabel->text(),
                 QStringLiteral("На адресе 11 отвечают несколько устройств: новый адрес получили "
                                "бы все они. Адрес не записан."));
        const QStringList sent = Requests(*w.Traffic(), before);
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent[0].startsWith("11 11 2F"), qPrintable(sent[0]));
        QVERIFY(Scan(*bus, "00", "12"));
        QCOMPARE(bus->CollisionAddresses(), std::vector<std::uint8_t>{0x11});
        QCOMPARE(bus->FoundAddresses(), std::vector<std::uint8_t>{0x05});
    }

    // A device that answers after the scan's wait is still found (its answer comes while a later
    // address is asked), and its address is taken for a new one.
    void lateDeviceIsFoundAndItsAddressTaken() {
        SimSession s(kBus + QStringList{"--devices", "05,11", "--late", "11=150"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        TBusFrm* bus = OpenBus(w);
        QVERIFY(Scan(*bus, "00", "11"));  // 11 is the last address asked
        QCOMPARE(bus->FoundAddresses(), (std::vector<std::uint8_t>{0x05, 0x11}));
        Select(*bus, "05");
        bus->NewAddressEdit->setText("11");
        QSignalSpy done(bus, &TBusFrm::renumberFinished);
        bus->RenumberButton->click();
        QVERIFY(done.wait(5000));
        QCOMPARE(done.at(0).at(0).toBool(), false);
        QVERIFY2(bus->StatusLabel->text().startsWith(
                     QStringLiteral("Адрес 11 занят: на нём отвечает устройство.")),
                 qPrintable(bus->StatusLabel->text()));
    }

    // counterctl and the bus window scan the same line (05, two devices at 11, 2A) with one rule
    // (BusScan): the same devices, the same collision, the same count of devices seen.
    void counterctlScansAsTheWindowDoes() {
        SimSession s(kBus + QStringList{"--devices", "05,11,11,2A"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        const QString collision = QStringLiteral("несколько устройств отвечают на этот адрес");

        // counterctl first, while the window has let go of the port.
        w.PortReleaseItem->trigger();
        QVERIFY(!w.ComPort->PortOpen());
        const Counterctl counterctl;
        QVERIFY(counterctl.ok());
        const Counterctl::Run ctl = counterctl.run(s.device, {"scan", "--to", "30", "--json"});
        const QString err = ctl.err;
        QCOMPARE(ctl.exitCode, 9);  // several devices at one address
        QStringList ctlRows;
        for (const QString& line : ctl.out.split('\n')) {
            if (line.isEmpty()) {
                continue;
            }
            const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
            ctlRows << o.value("address").toString() + "|" +
                           (o.value("collision").toBool() ? collision
                                                          : o.value("description").toString());
        }
        QVERIFY2(err.startsWith(QStringLiteral("scan: 3 of 49 addresses answered, 1 of them by "
                                               "several devices at once")),
                 qPrintable(err));

        // Then the window, on the port taken back.
        w.PortReleaseItem->trigger();
        QVERIFY(w.ComPort->PortOpen());
        TBusFrm* bus = OpenBus(w);
        QVERIFY(Scan(*bus, "00", "30"));
        QStringList windowRows;
        for (const QString& row : ListRows(*bus)) {
            windowRows << row.section(QLatin1Char('|'), 0, 1);
        }
        QCOMPARE(windowRows, (QStringList{"05|" + kDescription05, "11|" + collision,
                                          "2A|Датчик пассажиропотока, адрес 2A"}));
        QCOMPARE(ctlRows, windowRows);
        QCOMPARE(w.DevicesSeen(), 4);  // one each at 05 and 2A, at least two at 11
    }

    // counterctl's set-address and the bus window's renumbering follow one set of rules
    // (AddressChange): on two copies of the same bus they write or refuse alike, for the same
    // reason, and leave the same devices behind.
    void counterctlRenumbersAsTheWindowDoes_data() {
        QTest::addColumn<QString>("newAddress");
        QTest::addColumn<int>("exitCode");    // counterctl's
        QTest::addColumn<QString>("status");  // the window's
        QTest::addColumn<QStringList>("after");
        QTest::newRow("free") << "07" << 0 << "Устройство 05 получило адрес 07."
                              << QStringList{"07", "2A"};
        QTest::newRow("taken by one") << "2A" << 6 << "Адрес 2A занят: на нём отвечает устройство."
                                      << QStringList{"05", "2A"};
        QTest::newRow("taken by several")
            << "11" << 6 << "Адрес 11 занят: на нём отвечают несколько устройств."
            << QStringList{"05", "2A"};
    }
    void counterctlRenumbersAsTheWindowDoes() {
        QFETCH(QString, newAddress);
        QFETCH(int, exitCode);
        QFETCH(QString, status);
        QFETCH(QStringList, after);
        const QStringList bus = kBus + QStringList{"--devices", "05,11,11,2A"};

        // counterctl on one copy of the bus.
        QProcess sim;
        sim.start(QStringLiteral(COUNTERSIM_PATH), QStringList{"--max-seconds", "60"} + bus);
        QVERIFY(sim.waitForStarted(5000) && sim.waitForReadyRead(5000));
        const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
        const Counterctl counterctl;
        QVERIFY(counterctl.ok());
        QCOMPARE(counterctl.run(device, {"--address", "05", "set-address", newAddress}).exitCode,
                 exitCode);
        QStringList ctlFound;
        for (const QString& line :
             counterctl.run(device, {"scan", "--to", "30", "--json"}).out.split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
            if (!line.isEmpty() && !o.value("collision").toBool()) {
                ctlFound << o.value("address").toString();
            }
        }
        sim.terminate();
        sim.waitForFinished(3000);

        // The window on another copy.
        SimSession s(bus);
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TBusFrm* window = OpenBus(*s.windows->window);
        QVERIFY(Scan(*window, "00", "30"));
        Select(*window, "05");
        window->NewAddressEdit->setText(newAddress);
        QSignalSpy done(window, &TBusFrm::renumberFinished);
        window->RenumberButton->click();
        QVERIFY(done.wait(5000));
        QCOMPARE(done.at(0).at(0).toBool(), exitCode == 0);
        QVERIFY2(window->StatusLabel->text().startsWith(status),
                 qPrintable(window->StatusLabel->text()));
        QVERIFY(Scan(*window, "00", "30"));
        QStringList windowFound;
        for (const std::uint8_t a : window->FoundAddresses()) {
            windowFound << QString::fromLatin1(AddressText(a).c_str());
        }
        QCOMPARE(windowFound, after);
        QCOMPARE(ctlFound, after);
    }

    // "Отключиться от порта" lets go of the device, polling stops, nothing opens it again until
    // "Подключиться к порту".
    void releaseAndTakeThePortAgain() {
        SimSession s(kBus + QStringList{"--devices", "05"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        QSignalSpy released(&w, &TConfigUtilFrm::portReleasedChanged);
        w.Button2->click();
        QCOMPARE(w.PortReleaseItem->text(), QStringLiteral("Отключиться от порта"));
        w.PortReleaseItem->trigger();
        QVERIFY(!w.ComPort->PortOpen());
        QVERIFY(!w.PollingTimer->isActive());
        QCOMPARE(released.count(), 1);
        QCOMPARE(released.at(0).at(0).toBool(), true);
        QVERIFY(w.PortReleased());
        QCOMPARE(w.PortReleaseItem->text(), QStringLiteral("Подключиться к порту"));
        QVERIFY2(w.lbPortStatus->toolTip().contains(QStringLiteral("закрыт · освобождён")),
                 qPrintable(w.lbPortStatus->toolTip()));
        // Another program may open the device now.
        QFile device(s.device);
        QVERIFY(device.open(QIODevice::ReadWrite));
        device.close();
        QTest::qWait(3 * PortStatus::kReplugIntervalMs);
        QVERIFY(!w.ComPort->PortOpen());
        // The bus window cannot scan a released port.
        TBusFrm* bus = OpenBus(w);
        bus->ScanButton->click();
        QVERIFY(!bus->Busy());
        QVERIFY(bus->StatusLabel->text().startsWith(QStringLiteral("Порт не открыт")));
        bus->close();
        w.PortReleaseItem->trigger();
        QVERIFY(w.ComPort->PortOpen());
        QCOMPARE(released.count(), 2);
        QCOMPARE(released.at(1).at(0).toBool(), false);
        QCOMPARE(w.PortReleaseItem->text(), QStringLiteral("Отключиться от порта"));
        QVERIFY(!w.lbPortStatus->toolTip().contains(QStringLiteral("освобождён")));
        QCOMPARE(s.windows->boxes.size(), 0);
    }

    // A profile from the bus window: to every device found or to the selection; the collision at 11
    // is named and never written; a second look reads the devices back equal (or, after the
    // selection, only the selected one).
    void profileApplied_data() {
        QTest::addColumn<QString>("selected");  // empty: "ко всем"
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("readAfter");  // the rows of a following "ко всем" preview
        const QString skipped =
            QStringLiteral("11|все параметры|||пропущено: отвечают несколько устройств");
        QTest::newRow("all") << QString()
                             << QStringList{"05|Чувствительность|150|99|записано, прочитано: 99",
                                            "2A|Чувствительность|150|99|записано, прочитано: 99",
                                            skipped}
                             << QStringLiteral(
                                    "Готово: профиль применён на устройствах: 2 из 2. "
                                    "Пропущены адреса, где отвечают несколько "
                                    "устройств: 11.")
                             << QStringList{"05|все параметры|||совпадает с профилем",
                                            "2A|все параметры|||совпадает с профилем", skipped};
        QTest::newRow("selected 2A")
            << QStringLiteral("2A")
            << QStringList{"2A|Чувствительность|150|99|записано, прочитано: 99"}
            << QStringLiteral("Готово: профиль применён на устройствах: 1 из 1.")
            << QStringList{"05|Чувствительность|150|99|будет записано",
                           "2A|все параметры|||совпадает с профилем", skipped};
    }
    void profileApplied() {
        QFETCH(QString, selected);
        QFETCH(QStringList, written);
        QFETCH(QString, status);
        QFETCH(QStringList, readAfter);
        SimSession s({"--no-motion", "--devices", "05,11,11,2A", "--jitter", "20,1",
                      "--sensitivity", "150"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        const QString path = s.windows->dir.filePath(QStringLiteral("fleet.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "{\"format\": \"configutil-device-profile\", \"version\": 1, \"settings\": "
            "{\"debounce\": 20, \"mode\": \"always\", \"sensitivity\": 99}}");
        file.close();

        TBusFrm* bus = OpenBus(w);
        QVERIFY(!bus->ApplySelectedButton->isEnabled());  // nothing found yet
        QVERIFY(!bus->ApplyAllButton->isEnabled());
        QVERIFY(Scan(*bus, "00", "2F"));
        QCOMPARE(bus->DeviceList->topLevelItemCount(), 3);
        QVERIFY(bus->ApplyAllButton->isEnabled());
        QVERIFY(!bus->ApplySelectedButton->isEnabled());
        Select(*bus, "11");  // a collision cannot be selected
        QVERIFY(!bus->ApplySelectedButton->isEnabled());
        if (!selected.isEmpty()) {
            Select(*bus, selected);
            QVERIFY(bus->ApplySelectedButton->isEnabled());
        }
        w.Button2->click();  // polling ran again after the scan: the apply window stops it
        const qint64 afterScan = w.Traffic()->EndSeq();

        TProfileFrm* frm = ApplyThrough(
            *bus, selected.isEmpty() ? bus->ApplyAllButton : bus->ApplySelectedButton, path);
        QVERIFY(frm != nullptr);
        // Modal over the bus window: neither it nor the main window sends while this one runs.
        QCOMPARE(frm->parentWidget(), bus);
        QCOMPARE(frm->windowModality(), Qt::WindowModal);
        QVERIFY(!w.PollingTimer->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(frm->CurrentStage(), TProfileFrm::Stage::Preview, 5000);
        QCOMPARE(QApplication::activeModalWidget(), frm);
        QTest::mouseClick(frm->WriteButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(frm->CurrentStage(), TProfileFrm::Stage::Done, 5000);
        QCOMPARE(TableRows(frm->Table), written);
        QCOMPARE(frm->StatusLabel->text(), status);
        if (selected.isEmpty()) {
            // The main window's values belong to no device in particular now: drawn stale.
            QCOMPARE(w.ed_sensitivity->palette().color(QPalette::Text), TCounterFrm::StaleColour());
            QCOMPARE(w.lb_deviceinfo->palette().color(QPalette::WindowText),
                     TCounterFrm::StaleColour());
        }
        if (selected.isEmpty()) {
            QVERIFY(QTest::qWaitForWindowExposed(frm));
            QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
            QVERIFY(frm->grab().save(QStringLiteral(SCREENSHOT_DIR "/bus_profile_apply.png")));
        }
        frm->close();
        QTRY_VERIFY(bus->findChild<TProfileFrm*>() == nullptr);
        QCOMPARE(w.LastProfileFile(), path);

        // A second look at every device found: the devices read back as written.
        bus->DeviceList->clearSelection();
        frm = ApplyThrough(*bus, bus->ApplyAllButton, path);
        QVERIFY(frm != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(frm->CurrentStage(), TProfileFrm::Stage::Preview, 5000);
        QCOMPARE(TableRows(frm->Table), readAfter);
        frm->close();

        // Nothing went to the collision's address, and only the selection was written.
        const QStringList sent = Requests(*w.Traffic(), afterScan);
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.filter(QRegularExpression("^11 11 ")), QStringList());
        QStringList writtenTo;
        for (const QString& frame : sent.filter(QRegularExpression("^11 .. (10|20|22) "))) {
            writtenTo << frame.mid(3, 2);
        }
        QCOMPARE(writtenTo, (selected.isEmpty() ? QStringList{"05", "2A"} : QStringList{"2A"}));
        QCOMPARE(s.windows->boxes.size(), 0);
    }

    // "Найти скорость" on a device that talks at 9600 only: the port's own 19200 first, then
    // 115200 down to 9600, one broadcast description request each; polling waits meanwhile; the
    // port is back at 19200 afterwards and the speed found is offered. "Оставить" gives the port
    // that speed, the main window's buttons reach the device, the traffic log names the change.
    void findBaudFindsAndKeepsTheSpeed() {
        SimSession s(kBus + QStringList{"--baud", "9600"});
        QVERIFY2(!s.device.isEmpty(), "countersim did not start");
        TConfigUtilFrm& w = *s.windows->window;
        QCOMPARE(w.ComPort->BaudRate(), br19200);
        TBusFrm* bus = OpenBus(w);
        QVERIFY(!bus->KeepBaudButton->isVisible());
        w.Button2->click();  // polling, unanswered at 19200
        bool pausedDuringSearch = true;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (bus->Busy()) {
                pausedDuringSearch = pausedDuringSearch && !w.PollingTimer->isActive();
            }
        });
        watch.start(10);
        const qint64 before = w.Traffic()->EndSeq();
        QSignalSpy finished(bus, &TBusFrm::baudSearchFinished);
        QTest::mouseClick(bus->FindBaudButton, Qt::LeftButton);
        QVERIFY(finished.wait(5000) || finished.count() == 1);
        watch.stop();
        QVERIFY(pausedDuringSearch);
        QVERIFY(bus->Search().Found());
        QCOMPARE(bus->Search().FoundRate(), br9600);
        QCOMPARE(bus->Search().Done(), 7);  // 19200, 115200, 57600, 56000, 38400, 14400, 9600
        QCOMPARE(w.ComPort->BaudRate(), br19200);
        QVERIFY(!w.LineBorrowed());
        QVERIFY(w.PollingTimer->isActive());
        const QStringList sent = Requests(*w.Traffic(), before).filter(QStringLiteral(" FF 2F "));
        QCOMPARE(sent.size(), 7);
        QCOMPARE(bus->StatusLabel->text(),
                 QStringLiteral("Устройство 05 «Датчик пассажиропотока, симулятор» отвечает на "
                                "скорости 9600 бит/с; порт остался на 19200 бит/с."));
        QVERIFY(bus->KeepBaudButton->isVisible());
        QCOMPARE(bus->KeepBaudButton->text(), QStringLiteral("Оставить 9600 бит/с"));
        w.PollEnd();
        QVERIFY(QTest::qWaitForWindowExposed(bus));
        QTest::qWait(50);  // the row's layout takes the button's new text
        QVERIFY(bus->KeepBaudButton->width() >=
                bus->KeepBaudButton->fontMetrics().horizontalAdvance(bus->KeepBaudButton->text()));
        QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
        QVERIFY(bus->grab().save(QStringLiteral(SCREENSHOT_DIR "/buswindow_baud.png")));

        QTest::mouseClick(bus->KeepBaudButton, Qt::LeftButton);
        QCOMPARE(w.ComPort->BaudRate(), br9600);
        QVERIFY(!bus->KeepBaudButton->isVisible());
        QVERIFY2(w.PortStatusText().contains(QStringLiteral("9600")),
                 qPrintable(w.PortStatusText()));
        bus->close();
        const int accepted = Count(*w.Traffic(), TrafficEvent::Accepted);
        w.Button4->click();
        QTRY_VERIFY_WITH_TIMEOUT(Count(*w.Traffic(), TrafficEvent::Accepted) > accepted, 2000);
        QTest::qWait(400);  // past the answer time-out: no box
        QCOMPARE(s.windows->boxes.size(), 0);
    }

    // Stopped (button or Escape) in the middle: the port back at its speed, the line given back,
    // nothing more asked; a line where nothing answers at any speed says so with the port back.
    void findBaudStopsAndFailsCleanly_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("nothing answers") << "silent";
    }
    void findBaudStopsAndFailsCleanly() {
        QFETCH(QString, how);
        SimSession s(kBus +
                     (how == "silent" ? QStringList{"--silent"} : QStringList{"--baud", "110"}));
        QVERIFY2(!s.device.isEmpty(), "countersim did not start");
        TConfigUtilFrm& w = *s.windows->window;
        TBusFrm* bus = OpenBus(w);
        QSignalSpy finished(bus, &TBusFrm::baudSearchFinished);
        bus->FindBaudButton->click();
        if (how == "silent") {
            QVERIFY(finished.wait(15000) || finished.count() == 1);
            QCOMPARE(bus->Search().Done(), kBaudRateCount);
            QCOMPARE(bus->StatusLabel->text(),
                     QStringLiteral("Ни на одной из 13 скоростей устройство не ответило."));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(bus->Search().Done() >= 3, 3000);
            QVERIFY(bus->CancelButton->isEnabled());
            if (how == "escape") {
                QTest::keyClick(bus, Qt::Key_Escape);
            } else {
                bus->CancelButton->click();
            }
            QCOMPARE(finished.count(), 1);
            QVERIFY(bus->Search().Cancelled());
            QVERIFY(bus->isVisible());
            QCOMPARE(bus->StatusLabel->text(), QStringLiteral("Поиск скорости остановлен."));
        }
        QVERIFY(!bus->Busy());
        QVERIFY(!w.LineBorrowed());
        QCOMPARE(w.ComPort->BaudRate(), br19200);
        QVERIFY(!bus->KeepBaudButton->isVisible());
        QVERIFY(bus->ScanButton->isEnabled());
        const qint64 end = w.Traffic()->EndSeq();
        QTest::qWait(200);
        QCOMPARE(Requests(*w.Traffic(), end).size(), 0);
    }

    // "Сбросить счётчики всех": a question first (no: nothing sent); yes: each device found alone
    // read with reset at its own address, the shared address skipped, nothing to FF; the list
    // shows what each had; the devices read 0 afterwards.
    void resetAllAsksThenResetsEachDevice() {
        SimSession s(QStringList{"--no-motion", "--counters", "7,3", "--door", "open", "--devices",
                                 "05,11,11,2A"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        TBusFrm* bus = OpenBus(w);
        QVERIFY(!bus->ResetAllButton->isEnabled());
        QVERIFY(Scan(*bus, "00", "30"));
        QVERIFY(bus->ResetAllButton->isEnabled());
        QStringList questions;
        bool yes = false;
        MessageBoxes::SetQuestionInterceptor([&](const MessageBoxes::Request& r) {
            questions << r.text;
            return yes;
        });
        qint64 before = w.Traffic()->EndSeq();
        bus->ResetAllButton->click();
        QCOMPARE(questions,
                 QStringList{"Счётчики устройств 05, 2A будут прочитаны и обнулены; прежние "
                             "значения останутся только в этом списке. Адреса, где отвечают "
                             "несколько устройств (11), пропускаются."});
        QTest::qWait(100);
        QCOMPARE(Requests(*w.Traffic(), before).size(), 0);

        yes = true;
        before = w.Traffic()->EndSeq();
        QSignalSpy finished(bus, &TBusFrm::resetAllFinished);
        bus->ResetAllButton->click();
        QVERIFY(finished.wait(3000) || finished.count() == 1);
        // Read with reset (code 02), each at its own address.
        const QStringList resets = Requests(*w.Traffic(), before);
        QCOMPARE(resets.size(), 2);
        QVERIFY2(resets[0].startsWith("11 05 02 ") && resets[1].startsWith("11 2A 02 "),
                 qPrintable(resets.join(';')));
        QCOMPARE(ListRows(*bus), (QStringList{"05|Датчик пассажиропотока, адрес 05|7|3|открыта",
                                              "11|несколько устройств отвечают на этот адрес|||",
                                              "2A|Датчик пассажиропотока, адрес 2A|7|3|открыта"}));
        QCOMPARE(bus->StatusLabel->text(),
                 QStringLiteral("Счётчики сброшены: 2 из 2 устройств; в списке — значения до "
                                "сброса."));
        QVERIFY(!w.LineBorrowed());
        w.ComPort->SetPortOpen(false);  // counterctl's turn on the line
        const Counterctl ctl;
        QVERIFY(ctl.ok());
        for (const QString address : {"05", "2A"}) {
            const Counterctl::Run r = ctl.run(s.device, {"--address", address, "counters"});
            QVERIFY2(r.out.contains(QRegularExpression("in:\\s+0\\nout:\\s+0\\n")),
                     qPrintable(r.out + r.err));
        }
    }

    // "Записать в журнал": the fleet number and a door for each device found alone (the shared
    // address left out), each one's debounce, mode and sensitivity read at its own address over
    // the line, then one vehicle in the database config.ini names; with the port closed there
    // is nothing to record.
    void recordStoresTheVehicleWithSettingsReadOverTheLine() {
        SimSession s(QStringList{"--no-motion", "--jitter", "9,1", "--sensitivity", "120",
                                 "--devices", "05,11,11,2A"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("r.sqlite"));
        QFile ini(w.ConfigFilePath());
        QVERIFY(ini.open(QIODevice::Append));
        ini.write(QStringLiteral("\n[RECORDS]\nDB=%1\nTechnician=Сидоров\n").arg(db).toUtf8());
        ini.close();
        TBusFrm* bus = OpenBus(w);
        QVERIFY(!bus->RecordButton->isEnabled());
        QVERIFY(Scan(*bus, "00", "30"));
        QVERIFY(bus->RecordButton->isEnabled());
        QStringList asked;
        bus->SetRecordAsker([&](TRecordDlg& dialog) {
            for (QLineEdit* e : dialog.PositionEdits) {
                asked << e->text();
            }
            asked << dialog.TechnicianEdit->text();
            dialog.FleetEdit->setText(QStringLiteral("T-77"));
            dialog.PositionEdits.at(1)->setText(QStringLiteral("задняя"));
            return true;
        });
        const qint64 before = w.Traffic()->EndSeq();
        QSignalSpy finished(bus, &TBusFrm::recordFinished);
        bus->RecordButton->click();
        QVERIFY(finished.wait(3000) || finished.count() == 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(asked, (QStringList{"Дверь 1", "Дверь 2", "Сидоров"}));
        // The debounce (21) and sensitivity (23) of each device read at its own address, nothing
        // else.
        const QStringList reads = Requests(*w.Traffic(), before);
        QCOMPARE(reads.size(), 4);
        QVERIFY2(reads[0].startsWith("11 05 21 ") && reads[1].startsWith("11 05 23 ") &&
                     reads[2].startsWith("11 2A 21 ") && reads[3].startsWith("11 2A 23 "),
                 qPrintable(reads.join(';')));
        QVERIFY2(bus->StatusLabel->text().startsWith(
                     QStringLiteral("Записано в журнал: бортовой номер T-77, устройств 2")),
                 qPrintable(bus->StatusLabel->text()));
        QVERIFY(!w.LineBorrowed());
        RecordStore store;
        QVERIFY(store.Open(db));
        const auto list = store.List();
        QVERIFY(list.has_value());
        QCOMPARE(list->size(), std::size_t(1));
        const VehicleRecord& v = list->front();
        QCOMPARE(v.fleetNumber, QStringLiteral("T-77"));
        QCOMPARE(v.technician, QStringLiteral("Сидоров"));
        QCOMPARE(v.devices.size(), std::size_t(2));
        QCOMPARE(v.devices[0].address, 0x05);
        QCOMPARE(v.devices[0].position, QStringLiteral("Дверь 1"));
        QCOMPARE(v.devices[0].description, QStringLiteral("Датчик пассажиропотока, адрес 05"));
        QCOMPARE(v.devices[1].address, 0x2A);
        QCOMPARE(v.devices[1].position, QStringLiteral("задняя"));
        for (const VehicleDevice& d : v.devices) {
            QCOMPARE(d.debounce, std::optional<int>(9));
            QCOMPARE(d.mode, QStringLiteral("always"));
            QCOMPARE(d.sensitivity, std::optional<int>(120));
            QCOMPARE(d.baud, std::optional<int>(19200));
        }

        // The port closed: the list no longer describes the line, nothing to record.
        w.ComPort->SetPortOpen(false);
        QTRY_VERIFY(!bus->RecordButton->isEnabled());
        bus->RecordVehicle();
        QCOMPARE(store.List()->size(), std::size_t(1));
    }

    // "Адресация новых датчиков": three new sensors connected one after another at 05 (countersim
    // connects the next one on SIGUSR1) get 06, 07 and 08 (05's old neighbour 06 is known from
    // the scan, so the first free address is 07 here); each is listed when it has read its
    // address back, and the window asks for the next. Then a picture.
    void assignWindowAddressesNewSensorsOneByOne() {
        SimSession s(QStringList{"--no-motion", "--connect-on-usr1", "--devices", "05,06"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        TBusFrm* bus = OpenBus(w);
        QVERIFY(Scan(*bus, "00", "10"));
        // 05 is a device of the old bus here: one new sensor at 05 would collide with it, so the
        // test takes the old one away first by giving it 0A.
        Select(*bus, "05");
        bus->NewAddressEdit->setText(QStringLiteral("0A"));
        QSignalSpy renumbered(bus, &TBusFrm::renumberFinished);
        bus->RenumberButton->click();
        QVERIFY(renumbered.wait(5000) || renumbered.count() == 1);
        QCOMPARE(renumbered.first().first().toBool(), true);

        bus->AssignButton->click();
        TAssignFrm* assign = bus->AssignWindow();
        QVERIFY(assign != nullptr && assign->isVisible());
        QCOMPARE(assign->FactoryEdit->text(), QStringLiteral("05"));
        QCOMPARE(assign->FirstEdit->text(), QStringLiteral("06"));
        QSignalSpy assigned(assign, &TAssignFrm::deviceAssigned);
        const qint64 before = w.Traffic()->EndSeq();
        assign->StartButton->click();
        QVERIFY(assign->Running());
        QVERIFY(w.LineBorrowed());
        QTest::qWait(700);  // nothing at 05 yet: asked again and again
        QCOMPARE(assigned.count(), 0);
        QCOMPARE(assign->StatusLabel->text(), QStringLiteral("Ожидается устройство на адресе 05."));
        for (int n = 1; n <= 3; ++n) {
            ::kill(static_cast<pid_t>(s.sim.processId()), SIGUSR1);  // a new sensor at 05
            QTRY_COMPARE_WITH_TIMEOUT(assigned.count(), n, 8000);
            QTRY_VERIFY_WITH_TIMEOUT(assign->StatusLabel->text().startsWith(
                                         QStringLiteral("Подключите следующий датчик")),
                                     3000);
        }
        QCOMPARE(assign->AssignedList->topLevelItemCount(), 3);
        QStringList rows;
        for (int i = 0; i < 3; ++i) {
            rows << assign->AssignedList->topLevelItem(i)->text(0) + "|" +
                        assign->AssignedList->topLevelItem(i)->text(1);
        }
        QCOMPARE(rows, (QStringList{"07|Датчик пассажиропотока, адрес 05 2",
                                    "08|Датчик пассажиропотока, адрес 05 3",
                                    "09|Датчик пассажиропотока, адрес 05 4"}));
        // Every write went to 05, none to FF.
        const QStringList writes =
            Requests(*w.Traffic(), before).filter(QRegularExpression("^11 .. 10 "));
        QCOMPARE(writes.size(), 3);
        QCOMPARE(writes.filter(QRegularExpression("^11 05 10 ")).size(), 3);
        QVERIFY(QTest::qWaitForWindowExposed(assign));
        QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
        QVERIFY(assign->grab().save(QStringLiteral(SCREENSHOT_DIR "/assign_window.png")));
        assign->StopButton->click();
        QVERIFY(!assign->Running());
        QVERIFY(!w.LineBorrowed());
        QCOMPARE(assign->StatusLabel->text(),
                 QStringLiteral("Адресация остановлена. Адресовано устройств: 3."));
        // A scan finds the bus as it now is.
        QVERIFY(Scan(*bus, "00", "10"));
        QCOMPARE(bus->FoundAddresses(), (std::vector<std::uint8_t>{0x06, 0x07, 0x08, 0x09, 0x0A}));
    }

    // Two new sensors at the factory address at once: said, nothing written, until one is left.
    void assignWindowRefusesASharedFactoryAddress() {
        SimSession s(QStringList{"--no-motion", "--devices", "05,05"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        TBusFrm* bus = OpenBus(w);
        bus->AssignButton->click();
        TAssignFrm* assign = bus->AssignWindow();
        const qint64 before = w.Traffic()->EndSeq();
        assign->StartButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            assign->StatusLabel->text().startsWith(QStringLiteral("На адресе 05 отвечают сразу")),
            3000);
        QTest::qWait(500);
        QCOMPARE(Requests(*w.Traffic(), before).filter(QRegularExpression("^11 .. 10 ")).size(), 0);
        QTest::keyClick(assign, Qt::Key_Escape);
        QVERIFY(!assign->Running());
        QVERIFY(!w.LineBorrowed());
    }

    // The bus seen and the device chosen are kept in config.ini and shown at the next start,
    // greyed, as last seen, until a new scan; the factory address given is kept too.
    void lastBusIsRememberedAtTheNextStart() {
        SimSession s(kBus + QStringList{"--devices", "05,11,11,2A"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        TBusFrm* bus = OpenBus(w);
        QVERIFY(Scan(*bus, "00", "30"));
        Select(*bus, "2A");
        bus->ChooseButton->click();
        bus->AssignButton->click();
        bus->AssignWindow()->FactoryEdit->setText(QStringLiteral("07"));
        bus->AssignWindow()->StartButton->click();
        bus->AssignWindow()->StopButton->click();
        QVERIFY(w.FormClose());
        QFile file(s.windows->configPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains("[BUS]") && text.contains("Devices=05,2A") &&
                     text.contains("Collisions=11") && text.contains("Chosen=2A") &&
                     text.contains("FactoryAddress=07") && text.contains("BaudRate=19200"),
                 qPrintable(text));

        // The next start (a second window on the same file; the first still holds the port).
        TConfigUtilFrm next(nullptr, s.windows->configPath);
        next.BusItem->trigger();
        TBusFrm* again = next.BusWindow();
        QVERIFY(again != nullptr);
        QCOMPARE(ListRows(*again), (QStringList{"05|" + kDescription05 + "|||",
                                                "11|несколько устройств отвечают на этот адрес|||",
                                                "2A|Датчик пассажиропотока, адрес 2A|||"}));
        QVERIFY(!(again->DeviceList->topLevelItem(0)->flags() & Qt::ItemIsSelectable));
        QVERIFY2(
            again->StatusLabel->text().startsWith(QStringLiteral("Последний поиск: ")) &&
                again->StatusLabel->text().contains(QStringLiteral("19200 бит/с")) &&
                again->StatusLabel->text().endsWith(QStringLiteral("Выбранное устройство: 2A.")),
            qPrintable(again->StatusLabel->text()));
        QVERIFY(again->FoundAddresses().empty());  // nothing to write to until a scan
        again->AssignButton->click();
        QCOMPARE(again->AssignWindow()->FactoryEdit->text(), QStringLiteral("07"));
    }

    // "Опрашивать все": every device found alone polled in turn, rounds every 300 ms, the list's
    // counters updated in place; a device taken off the bus (countersim --disconnect-on-usr2)
    // is greyed and says "нет ответа" while the other goes on; off again gives the line back.
    void livePollingOfEveryDevice() {
        SimSession s(QStringList{"--counters", "4,2", "--door", "open", "--devices", "05,11,11,2A",
                                 "--disconnect-on-usr2"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        TBusFrm* bus = OpenBus(w);
        QVERIFY(!bus->LiveButton->isEnabled());  // nothing found yet
        QVERIFY(Scan(*bus, "00", "30"));
        QVERIFY(bus->LiveButton->isEnabled());
        QSignalSpy rounds(bus, &TBusFrm::liveRoundFinished);
        QElapsedTimer clock;
        clock.start();
        const qint64 before = w.Traffic()->EndSeq();
        bus->LiveButton->click();
        QVERIFY(bus->LivePolling());
        QVERIFY(w.LineBorrowed());
        QTRY_VERIFY_WITH_TIMEOUT(rounds.count() >= 5, 5000);
        // Five rounds at 300 ms each: about 1.2 s from the first to the fifth.
        QVERIFY2(clock.elapsed() >= 1150 && clock.elapsed() < 2500,
                 qPrintable(QString::number(clock.elapsed())));
        const QStringList asked = Requests(*w.Traffic(), before);
        QVERIFY(asked.size() >= 10);
        QCOMPARE(asked.filter(QRegularExpression("^11 (05|2A) 01 ")).size(), asked.size());
        // The counters move in the list as the devices count (motion on).
        const QString in05 = bus->DeviceList->topLevelItem(0)->text(2);
        QVERIFY(!in05.isEmpty());

        ::kill(static_cast<pid_t>(s.sim.processId()), SIGUSR2);  // the last device (2A) off
        QTRY_COMPARE_WITH_TIMEOUT(bus->SilentDevices(), (std::vector<std::uint8_t>{0x2A}), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(bus->DeviceList->topLevelItem(2)->text(4),
                                  QStringLiteral("нет ответа"), 2000);
        const int polledBefore = rounds.count();
        QTRY_VERIFY_WITH_TIMEOUT(rounds.count() >= polledBefore + 2, 3000);
        QCOMPARE(bus->SilentDevices(), (std::vector<std::uint8_t>{0x2A}));
        QCOMPARE(bus->DeviceList->topLevelItem(0)->text(4), QStringLiteral("открыта"));
        QVERIFY(bus->DeviceList->topLevelItem(2)->foreground(1).color() !=
                bus->DeviceList->topLevelItem(0)->foreground(1).color());
        QVERIFY(QTest::qWaitForWindowExposed(bus));
        QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
        QVERIFY(bus->grab().save(QStringLiteral(SCREENSHOT_DIR "/buswindow_live.png")));

        bus->LiveButton->click();
        QVERIFY(!bus->LivePolling());
        QVERIFY(!w.LineBorrowed());
        QVERIFY(bus->ScanButton->isEnabled());
        const qint64 end = w.Traffic()->EndSeq();
        QTest::qWait(400);
        QCOMPARE(Requests(*w.Traffic(), end).size(), 0);
    }

    // The bus window after a scan with a collision, for a person to look at (and the README).
    void busWindowPicture() {
        SimSession s(
            QStringList{"--devices", "05,11,11,2A", "--seed", "3", "--counters", "140,131"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        TBusFrm* bus = OpenBus(w);
        QVERIFY(Scan(*bus, "00", "FE", 20000));
        QCOMPARE(bus->DeviceList->topLevelItemCount(), 3);
        Select(*bus, "2A");
        QVERIFY(QTest::qWaitForWindowExposed(bus));
        QTest::qWait(100);
        QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
        QVERIFY(bus->grab().save(QStringLiteral(SCREENSHOT_DIR "/buswindow.png")));
    }
};

QTEST_MAIN(TestBusEndToEnd)
#include "tst_bus_e2e.moc"
