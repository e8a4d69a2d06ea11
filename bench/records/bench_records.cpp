// The commissioning records database at fleet size, on SQLite and on a local PostgreSQL server
// (a private cluster, tests/records/pg_cluster.sh):
//  - 10,000 vehicles of 5 sensors with 3 checks each; the time of opening the list (the newest
//    100 vehicles with their devices and checks) and of a search by a part of the fleet number,
//    each against the floor of the same rows read by a bare query (no records built);
//  - records push of 1,000 vehicles to an empty server database against one COPY of the same
//    rows (libpq's COPY FROM STDIN of the three tables in one transaction): medians of 9 rounds
//    of each, interleaved;
//  - the records window opened on each (made, shown, painted) and a search typed into it;
//  - the SQLite file's size per vehicle.
//     bench_records [VEHICLES]      (default 10000)
#include <libpq-fe.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "PgServer.h"
#include "RecordSamples.h"
#include "RecordStore.h"
#include "TRecordsFrm.h"

namespace {

// The median of `rounds` runs of f, in milliseconds.
double MedianMs(int rounds, const std::function<void()>& f) {
    // Needs at least one round, as an empty list has no middle element. An odd count gives the
    // true middle: 15 rounds sort into indexes 0 to 14 and 15 / 2 picks index 7; an even count
    // would give the upper of the two middle runs.
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The same rows a listing reads, by bare queries that build nothing.
void BareRead(const QString& connection, const QString& where, int limit) {
    // The connection must already be registered under this name by Connect; here it is only looked
    // up.
    QSqlDatabase db = QSqlDatabase::database(connection);
    // This query serves as the subselect that ties devices and checks to the listed vehicles. It
    // repeats the order and limit of the vehicles query below, with id breaking ties between equal
    // times, so that all three queries cover the same vehicles. A limit of 0 leaves the LIMIT out,
    // and a non-empty `where` must begin with a space.
    const QString vehicles = QStringLiteral("SELECT id FROM vehicles") + where +
                             QStringLiteral(" ORDER BY recorded_utc DESC, id DESC") +
                             (limit > 0 ? QStringLiteral(" LIMIT %1").arg(limit) : QString());
    for (const QString& sql : {QStringLiteral("SELECT * FROM vehicles") + where +
                                   QStringLiteral(" ORDER BY recorded_utc DESC, id DESC") +
                                   (limit > 0 ? QStringLiteral(" LIMIT %1").arg(limit) : QString()),
                               QStringLiteral("SELECT * FROM devices WHERE vehicle_id IN (") +
                                   vehicles + QStringLiteral(")"),
                               QStringLiteral("SELECT * FROM checks WHERE vehicle_id IN (") +
                                   vehicles + QStringLiteral(")")}) {
        QSqlQuery q(db);
        // Set before exec, where the driver takes it into account; the rows are passed over once,
        // so Qt need not keep them for going back.
        q.setForwardOnly(true);
        q.exec(sql);
        // The empty loop still fetches every row, which is the cost the floor stands for.
        while (q.next()) {
        }
    }
}

// Registers the connection under `name`, where it stays until removeDatabase. Callers that keep
// the returned object do so in an inner block, because Qt wants every copy gone before the name is
// removed. The result of open() is not reported; callers can ask isOpen().
QSqlDatabase Connect(const QString& location, const QString& name) {
    const bool server = RecordStore::IsServerUrl(location);
    QSqlDatabase db = QSqlDatabase::addDatabase(
        server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
    if (server) {
        db.setDatabaseName(location.section(QLatin1Char('/'), 3).section(QLatin1Char('?'), 0, 0));
        db.setHostName(location.section(QStringLiteral("host="), 1));
    } else {
        db.setDatabaseName(location);
    }
    db.open();
    return db;
}

// Escapes a string for COPY's text format, where a tab ends a column, a newline ends a row and a
// backslash starts an escape. A backslash before such a character makes it plain data: the three
// characters a, tab, b become four. Working on UTF-8 bytes is sound, since no byte of a multi-byte
// character equals one of these.
std::string CopyText(const QString& s) {
    std::string out;
    for (const char c : s.toStdString()) {
        if (c == '\\' || c == '\t' || c == '\n') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// In COPY's text format \N is NULL, so a missing optional arrives as NULL and a stored 0 stays 0.
template <typename T>
std::string CopyValue(const std::optional<T>& v) {
    return v ? std::to_string(*v) : std::string("\\N");
}

// Stores an empty string as NULL, where CopyText would send it as an empty, non-null text.
std::string CopyOrNull(const QString& s) {
    return s.isEmpty() ? std::string("\\N") : CopyText(s);
}

}  // namespace

// Returns 1 when the set-up or a push or COPY round fails. The targets are only printed beside the
// figures; a missed one does not change the exit code.
int main(int argc, char* argv[]) {
    // Has to happen before QApplication is constructed, which is when Qt chooses its platform
    // plugin. A platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int vehicles = argc > 1 ? std::atoi(argv[1]) : 10000;
    // A small fleet limits the push as well: with 200 vehicles, 200 are pushed and copied.
    const int pushed = std::min(1000, vehicles);
    // On a memory file system where there is one: the fill's 10,000 commits are not what is
    // measured.
    QTemporaryDir work(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/bench-records.XXXXXX")
                                                 : QDir::tempPath() + "/bench-records.XXXXXX");
    std::string why;
    const std::unique_ptr<PgCluster> cluster = PgCluster::Private(&why);
    if (!cluster) {
        std::fprintf(stderr, "bench_records: %s\n", why.c_str());
        return 1;
    }
    // Three databases keep the measurements apart: `big` holds the whole fleet for the listings,
    // `small` takes the pushes and `copied` the COPY rounds. They are declared after the cluster,
    // so they are destroyed before it.
    PgDatabase big(cluster->Url());
    PgDatabase small(cluster->Url());
    PgDatabase copied(cluster->Url());
    if (!big.Ok() || !small.Ok() || !copied.Ok()) {
        std::fprintf(stderr, "bench_records: cannot make the databases\n");
        return 1;
    }

    // The fill: SQLite by Add, the server by a push of the same records.
    const QString sqlite = work.filePath(QStringLiteral("records.sqlite"));
    // Holds only the first `pushed` vehicles, so a timed push has nothing else to read;
    // firstThousand keeps the same records in memory for the COPY text.
    const QString pushSource = work.filePath(QStringLiteral("push.sqlite"));
    std::vector<VehicleRecord> firstThousand;
    QElapsedTimer fill;
    fill.start();
    {
        RecordStore store;
        RecordStore source;
        if (!store.Open(sqlite) || !source.Open(pushSource)) {
            std::fprintf(stderr, "bench_records: %s\n", store.Error().toUtf8().constData());
            return 1;
        }
        for (int i = 0; i < vehicles; ++i) {
            VehicleRecord v = SampleVehicle(i);
            // Spreads the times over the year so that ordering by time has work to do. Vehicle 13
            // gets month 02, day 14, hour 13; days stop at 28, which every month has. The pattern
            // repeats after 168 vehicles, so equal times do occur and the id decides their order.
            v.recordedUtc = QStringLiteral("2026-%1-%2T%3:00:00Z")
                                .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                .arg(i % 24, 2, 10, QLatin1Char('0'));
            if (!store.Add(v)) {
                std::fprintf(stderr, "bench_records: %s\n", store.Error().toUtf8().constData());
                return 1;
            }
            if (i < pushed) {
                source.Add(v);
                firstThousand.push_back(v);
            }
        }
    }
    const double fillSqliteS = static_cast<double>(fill.elapsed()) / 1000.0;
    fill.restart();
    {
        RecordStore from;
        RecordStore to;
        from.Open(sqlite);
        if (!to.Open(big.Url())) {
            std::fprintf(stderr, "bench_records: %s\n", to.Error().toUtf8().constData());
            return 1;
        }
        // The push doubles as the server's fill, so anything short of the whole fleet ends the
        // run: the later figures would be for a smaller database.
        const PushResult r = Push(from, to);
        if (r.pushed != vehicles) {
            std::fprintf(stderr, "bench_records: fill push: %s\n",
                         r.firstError.toUtf8().constData());
            return 1;
        }
    }
    const double fillServerS = static_cast<double>(fill.elapsed()) / 1000.0;
    {
        // The planner's statistics, as the server's autovacuum keeps them on a depot's database
        // (freshly filled, it would plan as for empty tables).
        QSqlDatabase db = Connect(big.Url(), QStringLiteral("analyze"));
        QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("analyze"));
    {
        QSqlDatabase db = Connect(sqlite, QStringLiteral("size"));
        // Moves what is still in the write-ahead log into the main file, so the file size taken
        // below counts all the rows.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("size"));
    const double bytesPerVehicle =
        static_cast<double>(QFileInfo(sqlite).size()) / static_cast<double>(vehicles);

    std::printf(
        "command: bench_records %d  (%d vehicles x 5 devices x 3 checks per device; fill: "
        "SQLite %.1f s by Add, PostgreSQL %.1f s by push)\n",
        vehicles, vehicles, fillSqliteS, fillServerS);
    std::printf("%-12s %-28s %10s %10s %7s %s\n", "engine", "what", "ms", "floor ms", "ratio",
                "target");
    const int kRounds = 15;
    for (const QString& location : {sqlite, big.Url()}) {
        const bool server = RecordStore::IsServerUrl(location);
        const char* engine = server ? "PostgreSQL" : "SQLite";
        RecordStore store;
        store.Open(location);
        // The returned object is dropped at once; Qt's registry keeps the connection, and BareRead
        // finds it by name.
        Connect(location, QStringLiteral("bare"));
        std::size_t rows = 0;
        const double open = MedianMs(kRounds, [&] {
            // The last value is the limit, 100 here and 0 for none in the search below. `rows`
            // keeps the count of the last round for the printed line.
            rows = store.List({{}, {}, {}, 100})->size();
        });
        const double openFloor =
            MedianMs(kRounds, [&] { BareRead(QStringLiteral("bare"), QString(), 100); });
        std::printf("%-12s %-28s %10.2f %10.2f %7.2f < 100 ms (%zu vehicles)\n", engine,
                    "open the list (newest 100)", open, openFloor, open / openFloor, rows);
        const double search = MedianMs(kRounds, [&] {
            rows = store.List({QStringLiteral("b-123"), {}, {}, 0})->size();
        });
        const double searchFloor = MedianMs(kRounds, [&] {
            BareRead(QStringLiteral("bare"),
                     QStringLiteral(" WHERE lower(fleet_number) LIKE '%b-123%'"), 0);
        });
        std::printf("%-12s %-28s %10.2f %10.2f %7.2f < 100 ms (%zu vehicles)\n", engine,
                    "search fleet \"b-123\"", search, searchFloor, search / searchFloor, rows);
        // Three rounds are used here, as each one reads the whole fleet.
        const double all = MedianMs(3, [&] { rows = store.List()->size(); });
        const double allFloor =
            MedianMs(3, [&] { BareRead(QStringLiteral("bare"), QString(), 0); });
        std::printf("%-12s %-28s %10.2f %10.2f %7.2f (every vehicle, %zu)\n", engine, "list all",
                    all, allFloor, all / allFloor, rows);
        // The name is registered again for the next engine, so it has to be free by then.
        QSqlDatabase::removeDatabase(QStringLiteral("bare"));

        // The records window: made (it opens the database and lists the newest vehicles), shown
        // and painted once, against an empty window of the same size shown and painted so; then
        // a search typed into it.
        const double window = MedianMs(kRounds, [&] {
            // A new window each round, so opening the database and the first listing are part of
            // every timed run.
            TRecordsFrm frm(location);
            frm.show();
            // grab() renders the window at once, so the paint falls inside the measurement without
            // running the event loop.
            frm.grab();
            rows = frm.Vehicles().size();
        });
        const double windowFloor = MedianMs(kRounds, [&] {
            QWidget empty;
            empty.resize(860, 460);
            empty.show();
            empty.grab();
        });
        std::printf("%-12s %-28s %10.2f %10.2f %7.2f < 100 ms (%zu vehicles listed)\n", engine,
                    "records window opened", window, windowFloor, window / windowFloor, rows);
        // One window serves all the search rounds, so its opening is not counted.
        TRecordsFrm frm(location);
        frm.show();
        const double typed = MedianMs(kRounds, [&] {
            frm.FleetEdit->setText(QStringLiteral("b-123"));
            QTest::keyClick(frm.FleetEdit, Qt::Key_Return);
            frm.grab();
            rows = frm.Vehicles().size();
            // Empties the field so that setText changes the text in the next round too. `rows` is
            // read before this, while the search result is still listed.
            frm.FleetEdit->clear();
        });
        std::printf("%-12s %-28s %10.2f %10s %7s < 100 ms (%zu vehicles)\n", engine,
                    "records window search", typed, "", "", rows);
    }

    // Push of 1,000 vehicles against one COPY of the same rows: rounds of each into an emptied
    // database, interleaved; the medians.
    const auto emptied = [](const PgDatabase& db) {
        // Carries the result out of the block, since the connection object must be gone before
        // removeDatabase.
        bool ok = false;
        {
            QSqlDatabase c = Connect(db.Url(), QStringLiteral("empty"));
            ok = c.isOpen() &&
                 QSqlQuery(c).exec(QStringLiteral("TRUNCATE vehicles, devices, checks"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("empty"));
        return ok;
    };
    {
        RecordStore schema;  // the tables, made as the program makes them
        // TRUNCATE fails on missing tables, so they must exist before the first round empties
        // them.
        schema.Open(small.Url());
    }
    std::vector<double> pushRuns;
    const auto pushOnce = [&]() -> bool {
        if (!emptied(small)) {
            std::fprintf(stderr, "bench_records: cannot empty the push's database\n");
            return false;
        }
        RecordStore from;
        RecordStore to;
        from.Open(pushSource);
        to.Open(small.Url());
        // Started after the emptying and both opens, so the time is that of Push alone.
        QElapsedTimer t;
        t.start();
        const PushResult r = Push(from, to);
        pushRuns.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        if (r.pushed != pushed) {
            std::fprintf(stderr, "bench_records: push: %s\n", r.firstError.toUtf8().constData());
            return false;
        }
        return true;
    };
    double readMs = 0;
    {
        RecordStore from;
        from.Open(pushSource);
        const std::vector<QString> ids = from.VehicleIds().value_or(std::vector<QString>{});
        readMs = MedianMs(3, [&] {
            // Reads in batches of 200 and cuts the last one short: 1,000 ids take five reads, 450
            // would take 200, 200 and 50. If the ids cannot be read the list is empty and nothing
            // is loaded.
            for (std::size_t i = 0; i < ids.size(); i += 200) {
                from.LoadMany(std::vector<QString>(
                    ids.begin() + static_cast<long>(i),
                    ids.begin() + static_cast<long>(std::min(ids.size(), i + 200))));
            }
        });
    }
    {
        RecordStore schema;  // the tables, made as the program makes them
        schema.Open(copied.Url());
    }
    // The text is built before any timing, so the floor holds the server's work and the transfer
    // but no formatting.
    std::string vehiclesCopy;
    std::string devicesCopy;
    std::string checksCopy;
    for (const VehicleRecord& v : firstThousand) {
        // COPY is given no column list below, so the fields here and in the two rows below must
        // follow the column order of their tables. A new or moved column has to be matched here.
        vehiclesCopy += CopyText(v.id) + "\t" + CopyText(v.fleetNumber) + "\t" +
                        CopyText(v.technician) + "\t" + CopyText(v.note) + "\t" +
                        CopyText(v.recordedUtc) + "\n";
        for (const VehicleDevice& d : v.devices) {
            devicesCopy += CopyText(d.id) + "\t" + CopyText(v.id) + "\t" + CopyText(d.position) +
                           "\t" + std::to_string(d.address) + "\t" + CopyText(d.description) +
                           "\t" + CopyValue(d.baud) + "\t" + CopyValue(d.debounce) + "\t" +
                           CopyText(d.mode) + "\t" + CopyValue(d.sensitivity) + "\t" +
                           CopyOrNull(d.profileName) + "\t" + CopyOrNull(d.profileHash) + "\t" +
                           CopyText(d.technician) + "\t" + CopyText(d.note) + "\t" +
                           CopyText(d.recordedUtc) + "\n";
        }
        for (const VehicleCheck& c : v.checks) {
            // A check without a device, address, accuracy or CSV name is sent with NULL in that
            // column.
            checksCopy += CopyText(c.id) + "\t" + CopyText(v.id) + "\t" + CopyOrNull(c.deviceId) +
                          "\t" + CopyText(c.door) + "\t" + CopyValue(c.address) + "\t" +
                          std::to_string(c.sensorIn) + "\t" + std::to_string(c.sensorOut) + "\t" +
                          std::to_string(c.manualIn) + "\t" + std::to_string(c.manualOut) + "\t" +
                          CopyValue(c.accuracyPercent) + "\t" + std::to_string(c.durationMs) +
                          "\t" + CopyOrNull(c.csvName) + "\t" + CopyText(c.technician) + "\t" +
                          CopyText(c.recordedUtc) + "\n";
        }
    }
    const std::string conninfo =
        "dbname=" +
        copied.Url().section(QLatin1Char('/'), 3).section(QLatin1Char('?'), 0, 0).toStdString() +
        " host=" + cluster->Dir();
    // One connection serves all the COPY rounds, so connecting is never part of a timed run.
    PGconn* pg = PQconnectdb(conninfo.c_str());
    if (PQstatus(pg) != CONNECTION_OK) {
        std::fprintf(stderr, "bench_records: %s", PQerrorMessage(pg));
        return 1;
    }
    std::vector<double> copyRuns;
    const auto copyOnce = [&]() -> bool {
        // Emptied before the timer starts, as in pushOnce, so both sides are timed on empty
        // tables.
        PQclear(PQexec(pg, "TRUNCATE vehicles, devices, checks"));
        QElapsedTimer t;
        t.start();
        // One transaction around the three tables means a single commit, which is inside the
        // measured time.
        PQclear(PQexec(pg, "BEGIN"));
        for (const auto& [table, data] :
             {std::pair<const char*, const std::string*>{"vehicles", &vehiclesCopy},
              {"devices", &devicesCopy},
              {"checks", &checksCopy}}) {
            // Puts the connection into copy-in mode; PQputCopyData is valid only in that state,
            // and PQputCopyEnd leaves it.
            PQclear(PQexec(pg, (std::string("COPY ") + table + " FROM STDIN").c_str()));
            PQputCopyData(pg, data->data(), static_cast<int>(data->size()));
            PQputCopyEnd(pg, nullptr);
            // Waits for the server's verdict on the whole COPY; bad rows show up here, not when
            // the data is sent.
            PGresult* r = PQgetResult(pg);
            if (PQresultStatus(r) != PGRES_COMMAND_OK) {
                std::fprintf(stderr, "bench_records: COPY %s: %s", table, PQerrorMessage(pg));
                return false;
            }
            PQclear(r);
        }
        PQclear(PQexec(pg, "COMMIT"));
        copyRuns.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        return true;
    };
    constexpr int kPushRounds = 9;
    // With nine rounds the push goes first in five and the COPY in four. The && skips the second
    // of a pair when the first fails, and the program then ends without printing medians.
    for (int round = 0; round < kPushRounds; ++round) {
        // The order alternates, so neither always runs second on a warm server.
        const bool ok = round % 2 == 0 ? pushOnce() && copyOnce() : copyOnce() && pushOnce();
        if (!ok) {
            return 1;
        }
    }
    // Takes the runs by value, so sorting leaves the originals as they were. Nine runs give index
    // 4.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double pushMs = median(pushRuns);
    const double copyMs = median(copyRuns);
    PQfinish(pg);
    std::printf(
        "%-12s %-28s %10.2f %10.2f %7.2f <= 2 (floor: one COPY of the same rows; medians "
        "of %d; push %.0f..%.0f, COPY %.0f..%.0f)\n",
        "PostgreSQL", "records push of 1,000", pushMs, copyMs, pushMs / copyMs, kPushRounds,
        *std::min_element(pushRuns.begin(), pushRuns.end()),
        *std::max_element(pushRuns.begin(), pushRuns.end()),
        *std::min_element(copyRuns.begin(), copyRuns.end()),
        *std::max_element(copyRuns.begin(), copyRuns.end()));
    std::printf("%-12s %-28s %10.2f (the part of the push that reads the local file, 200 a read)\n",
                "SQLite", "reading them for push", readMs);
    std::printf("%-12s %-28s %10.0f bytes per vehicle (5 devices, 15 checks; %.1f MB in all)\n",
                "SQLite", "file size", bytesPerVehicle, bytesPerVehicle * vehicles / 1e6);
    return 0;
}
