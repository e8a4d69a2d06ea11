// The window "Журнал объектов" on a temporary SQLite store: vehicles newest first, found by a
// part of the fleet number, a first date and a technician; a vehicle opens to its devices and
// checks, record texts shown as written; "Акт приёмки" writes the selected vehicle's PDF where
// the chooser says and hands it to the opener (nothing when cancelled); a file that is no
// database is named with the reason, a database of a newer schema is listed as read-only.
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "RecordStore.h"
#include "TRecordsFrm.h"

namespace {

// Builds a record in memory; nothing is stored here. Each step of the loop adds one device and one
// check of that same device, tied by position and address, so 3 gives three devices and three
// checks, and 0 gives a bare vehicle. The expected row texts further down are written from these
// fixed values, so a change here must be carried over to them.
VehicleRecord Vehicle(const char* fleet, const char* utc, const char* technician, int devices) {
    VehicleRecord v;
    v.fleetNumber = QString::fromUtf8(fleet);
    v.recordedUtc = QString::fromUtf8(utc);
    v.technician = QString::fromUtf8(technician);
    v.note = QStringLiteral("депо 3");
    for (int i = 0; i < devices; ++i) {
        VehicleDevice d;
        d.position = QStringLiteral("Дверь %1").arg(i + 1);
        // Addresses run on from 0x1A, and the window shows them in hex: the third device is 1C.
        d.address = 0x1A + i;
        // Only the first device carries markup, which lets a test see that the tags appear as
        // plain characters.
        d.description = i == 0 ? QStringLiteral("<b>Датчик</b>") : QStringLiteral("Датчик");
        d.debounce = 12;
        d.mode = QStringLiteral("door");
        d.sensitivity = 140;
        v.devices.push_back(d);
        VehicleCheck c;
        c.door = d.position;
        c.address = d.address;
        c.sensorIn = 20;
        c.manualIn = 21;
        c.sensorOut = 18;
        c.manualOut = 18;
        // 20 + 18 counted by the sensor against 21 + 18 by hand is 38 of 39, about 97.44; the row
        // shows one decimal, 97.4.
        c.accuracyPercent = 97.44;
        // 754000 ms is 754 s, shown as 12 min 34 s.
        c.durationMs = 754000;
        // File names count from 0 while doors count from 1, so door 1 goes with check-0.csv.
        c.csvName = QStringLiteral("check-%1.csv").arg(i);
        v.checks.push_back(c);
    }
    return v;
}

// Reads only the top-level rows, in the order shown; devices and checks are child rows and do not
// appear in the result.
QStringList Fleets(const TRecordsFrm& w) {
    QStringList fleets;
    for (int i = 0; i < w.Tree->topLevelItemCount(); ++i) {
        fleets << w.Tree->topLevelItem(i)->text(0);
    }
    return fleets;
}

}  // namespace

// Qt Test finds the private slots by name: init() runs before every test function and every data
// row, and listsAndSearches_data() feeds listsAndSearches().
class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void init();
    void listsAndSearches_data();
    void listsAndSearches();
    void onlyTheNewestAreListed();
    void vehicleOpensToDevicesAndChecks();
    void sheetIsWrittenAndOpened();
    void cancelledSheetWritesNothing();
    void fileThatIsNoDatabaseIsNamed();
    void newerSchemaIsListedReadOnly();

private:
    // Returns an empty path on failure, since QVERIFY cannot be used in a function that returns a
    // value; each caller checks the path first. The local store is destroyed on return, before a
    // window opens the same file.
    QString fill() {
        const QString path = dir_->filePath(QStringLiteral("r.sqlite"));
        RecordStore store;
        if (!store.Open(path)) {
            return QString();
        }
        // Stored out of date order (17 December, 2 November, 1 December), so a list in order of
        // insertion would not pass for newest first.
        for (VehicleRecord v : {Vehicle("A-417", "2026-12-17T09:30:00Z", "Иванов", 3),
                                Vehicle("B-22", "2026-11-02T08:00:00Z", "Петров", 1),
                                Vehicle("A-4170", "2026-12-01T12:00:00Z", "Петров", 2)}) {
            if (!store.Add(v)) {
                return QString();
            }
        }
        return path;
    }

    // Replacing the pointer deletes the previous directory with its files, so no test sees
    // another's database.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestRecords::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestRecords::listsAndSearches_data() {
    QTest::addColumn<QString>("fleet");
    QTest::addColumn<QString>("since");  // "" for no date
    QTest::addColumn<QString>("technician");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("all, newest first") << ""
                                       << ""
                                       << "" << QStringList{"A-417", "A-4170", "B-22"};
    // Lower case on purpose; "a-41" is part of both A-417 and A-4170.
    QTest::newRow("part of the number, any case") << "a-41"
                                                  << ""
                                                  << "" << QStringList{"A-417", "A-4170"};
    // A-4170 was recorded on 1 December itself, so the first date must be inclusive.
    QTest::newRow("since a date") << ""
                                  << "2026-12-01"
                                  << "" << QStringList{"A-417", "A-4170"};
    QTest::newRow("technician") << ""
                                << ""
                                << "Петров" << QStringList{"A-4170", "B-22"};
    // "A" leaves two vehicles, the date leaves A-417 of 17 December, and its technician is Иванов,
    // so nothing remains: the conditions must all hold together.
    QTest::newRow("all three") << "A"
                               << "2026-12-10"
                               << "Петров" << QStringList{};
}

void TestRecords::listsAndSearches() {
    QFETCH(QString, fleet);
    QFETCH(QString, since);
    QFETCH(QString, technician);
    QFETCH(QStringList, shown);
    const QString path = fill();
    QVERIFY(!path.isEmpty());
    TRecordsFrm w(path);
    // The window must list everything when constructed, before any search.
    QCOMPARE(Fleets(w), (QStringList{"A-417", "A-4170", "B-22"}));
    w.FleetEdit->setText(fleet);
    w.TechnicianEdit->setText(technician);
    // Rows without a date leave the box as the window set it.
    if (!since.isEmpty()) {
        w.SinceEdit->setDate(QDate::fromString(since, Qt::ISODate));
        w.SinceCheck->setChecked(true);
    }
    QTest::mouseClick(w.SearchButton, Qt::LeftButton);
    QCOMPARE(Fleets(w), shown);
    // The full stop after the number keeps a count of 1 from matching 10.
    QVERIFY(w.StatusLabel->text().startsWith(QStringLiteral("Объектов: %1.").arg(shown.size())));
    // The test selects no row, so the window itself must enable the button when the list is not
    // empty and disable it when a search finds nothing.
    QCOMPARE(w.SheetButton->isEnabled(), !shown.isEmpty());
}

// A depot's history is thousands of vehicles: the window lists the newest it may show, says how
// many match, and a search finds the older ones.
void TestRecords::onlyTheNewestAreListed() {
    const QString path = dir_->filePath(QStringLiteral("many.sqlite"));
    // Five over the limit, so exactly T-000 to T-004 drop off the list.
    const int total = TRecordsFrm::kShownVehicles + 5;
    {
        RecordStore store;
        QVERIFY2(store.Open(path), qPrintable(store.Error()));
        // For example, i = 75 gives 8 + 75 / 60 = 9 and 75 % 60 = 15, so 09:15. The temporary byte
        // arrays behind constData() live until the end of the declaration, long enough because
        // Vehicle() copies the texts.
        for (int i = 0; i < total; ++i) {
            // Vehicle i recorded i minutes after 08:00: the last one is the newest.
            VehicleRecord v =
                Vehicle(QStringLiteral("T-%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8().constData(),
                        QStringLiteral("2026-12-10T%1:%2:00Z")
                            .arg(8 + i / 60, 2, 10, QLatin1Char('0'))
                            .arg(i % 60, 2, 10, QLatin1Char('0'))
                            .toUtf8()
                            .constData(),
                        "Иванов", 0);
            QVERIFY2(store.Add(v), qPrintable(store.Error()));
        }
    }
    TRecordsFrm w(path);
    QCOMPARE(w.Tree->topLevelItemCount(), TRecordsFrm::kShownVehicles);
    // The number is not padded here, which matches only while total - 1 has at least three digits.
    QCOMPARE(w.Tree->topLevelItem(0)->text(0), QStringLiteral("T-%1").arg(total - 1));
    // total - kShownVehicles is 5, so the last row is T-005.
    QCOMPARE(
        w.Tree->topLevelItem(TRecordsFrm::kShownVehicles - 1)->text(0),
        QStringLiteral("T-%1").arg(total - TRecordsFrm::kShownVehicles, 3, 10, QLatin1Char('0')));
    QVERIFY2(w.StatusLabel->text().startsWith(
                 QStringLiteral("Показаны %1 новейших из %2 объектов (уточните поиск).")
                     .arg(TRecordsFrm::kShownVehicles)
                     .arg(total)),
             qPrintable(w.StatusLabel->text()));
    w.resize(980, 420);
    w.show();
    // Saving an image does not create missing directories.
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(w.grab().save(QStringLiteral(SCREENSHOT_DIR "/records_window_newest.png")));
    // The oldest, not listed, found by its number.
    w.FleetEdit->setText(QStringLiteral("t-00"));
    // Return in the field must search just as the button does. "t-00" matches T-000 to T-009, ten
    // vehicles, half of them missing from the first list.
    QTest::keyClick(w.FleetEdit, Qt::Key_Return);
    QCOMPARE(w.Tree->topLevelItemCount(), 10);
    QVERIFY2(w.StatusLabel->text().startsWith(QStringLiteral("Объектов: 10.")),
             qPrintable(w.StatusLabel->text()));
}

void TestRecords::vehicleOpensToDevicesAndChecks() {
    const QString path = fill();
    QVERIFY(!path.isEmpty());
    TRecordsFrm w(path);
    w.resize(980, 420);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The newest vehicle, A-417, the one filled with three devices.
    QTreeWidgetItem* bus = w.Tree->topLevelItem(0);
    QCOMPARE(bus->text(2), QStringLiteral("Иванов"));
    QCOMPARE(bus->childCount(), 6);  // three devices, three checks
    w.Tree->expandItem(bus);
    QVERIFY(bus->isExpanded());
    QCOMPARE(bus->child(0)->text(0),
             QStringLiteral("Дверь 1, адрес 1A: <b>Датчик</b>; дребезг 12 (мс*4), считать по "
                            "открытой двери, чувствительность 140"));
    // The first 23 characters end inside the description, enough to check door, address and order.
    QCOMPARE(bus->child(2)->text(0).left(23), QStringLiteral("Дверь 3, адрес 1C: Датч"));
    QCOMPARE(bus->child(3)->text(0),
             QStringLiteral("Проверка счёта, Дверь 1 (1A): вошли 20 из 21, вышли 18 из 18, "
                            "точность 97.4 %, 12 мин 34 с, check-0.csv"));
    // Children 0 to 2 are devices and 3 to 5 checks, so this is the check of door 2.
    w.Tree->setCurrentItem(bus->child(4));
    QVERIFY(w.SheetButton->isEnabled());  // a device's row selects its vehicle
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(w.grab().save(QStringLiteral(SCREENSHOT_DIR "/records_window.png")));
}

void TestRecords::sheetIsWrittenAndOpened() {
    const QString path = fill();
    QVERIFY(!path.isEmpty());
    TRecordsFrm w(path);
    QString suggested;
    QStringList opened;
    const QString pdf = dir_->filePath(QStringLiteral("акт.pdf"));
    // The chooser and opener stand in for the dialog and the viewer. Both lambdas hold references
    // to locals of this test, which must outlive the clicks.
    w.SetSavePathChooser([&](const QString& s) {
        suggested = s;
        return pdf;
    });
    w.SetOpener([&](const QString& p) { opened << p; });
    // The second row, so that a sheet always made for the first vehicle would fail.
    w.Tree->setCurrentItem(w.Tree->topLevelItem(1));
    QTest::mouseClick(w.SheetButton, Qt::LeftButton);
    // The suggested name is built from the fleet number and the day of the record, 1 December
    // 2026.
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("akt-A-4170-20261201.pdf"));
    QCOMPARE(opened, QStringList{pdf});
    QVERIFY2(w.StatusLabel->text().contains(QStringLiteral("Акт приёмки записан")),
             qPrintable(w.StatusLabel->text()));
    QProcess text;
    // The "-" sends the extracted text to standard output.
    text.start(QStringLiteral(PDFTOTEXT_PATH), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    QCOMPARE(text.exitCode(), 0);
    // simplified() turns line breaks and runs of spaces into single spaces, so a phrase matches
    // however the page is laid out.
    const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    QVERIFY2(words.contains(QStringLiteral("Бортовой номер A-4170")), qPrintable(words));
    QVERIFY2(words.contains(QStringLiteral("Петров")), qPrintable(words));
}

void TestRecords::cancelledSheetWritesNothing() {
    const QString path = fill();
    QVERIFY(!path.isEmpty());
    TRecordsFrm w(path);
    int opened = 0;
    // An empty path from the chooser means cancelled.
    w.SetSavePathChooser([](const QString&) { return QString(); });
    w.SetOpener([&](const QString&) { ++opened; });
    QTest::mouseClick(w.SheetButton, Qt::LeftButton);
    QCOMPARE(opened, 0);
    QCOMPARE(QDir(dir_->path()).entryList({QStringLiteral("*.pdf")}), QStringList());
}

void TestRecords::fileThatIsNoDatabaseIsNamed() {
    const QString path = dir_->filePath(QStringLiteral("notes.sqlite"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 35 bytes repeated 200 times make 7000 bytes that do not begin with the SQLite header.
    f.write(QByteArray("these are my notes, not a database\n").repeated(200));
    f.close();
    TRecordsFrm w(path);
    QCOMPARE(w.Tree->topLevelItemCount(), 0);
    QVERIFY2(w.StatusLabel->text().startsWith(QStringLiteral("Журнал не открыт: ")),
             qPrintable(w.StatusLabel->text()));
    QVERIFY2(w.StatusLabel->text().contains(path), qPrintable(w.StatusLabel->text()));
    QVERIFY(!w.SheetButton->isEnabled());
}

void TestRecords::newerSchemaIsListedReadOnly() {
    const QString path = fill();
    QVERIFY(!path.isEmpty());
    {
        // The block destroys the query and the connection object before removeDatabase(), which
        // warns about a connection still in use.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // A row with version 7 is all that makes this store newer; the tables stay as they were,
        // so the vehicles can still be listed.
        QVERIFY(
            q.exec(QStringLiteral("INSERT INTO schema_version (version, applied_utc) VALUES "
                                  "(7, '2030-01-01T00:00:00Z')")));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("newer"));
    TRecordsFrm w(path);
    QCOMPARE(Fleets(w), (QStringList{"A-417", "A-4170", "B-22"}));
    QVERIFY2(w.StatusLabel->text().contains(QStringLiteral("(схема 7): только чтение.")),
             qPrintable(w.StatusLabel->text()));
    QVERIFY(w.SheetButton->isEnabled());  // a sheet reads only
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestRecords)
#include "tst_records.moc"
