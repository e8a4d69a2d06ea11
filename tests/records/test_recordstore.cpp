// The records database on both engines: the same cases against an SQLite file and a PostgreSQL
// server (a private cluster, see PgServer.h). A round trip, push twice and push through a server
// that goes away, two writer processes at once, a writer killed inside its transaction, a
// database of a newer schema left as it is, and URLs that carry a password.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <fstream>
#include <memory>

#include "IniFile.h"
#include "PgServer.h"
#include "RecordSamples.h"
#include "RecordStore.h"

namespace {

enum class Engine { Sqlite, Postgresql };

std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Sqlite ? "sqlite" : "postgresql";
}

// A fresh database of the engine for one test.
class Database {
public:
    explicit Database(Engine engine) {
        if (engine == Engine::Sqlite) {
            location_ = dir_.filePath(QStringLiteral("records.sqlite"));
            return;
        }
        std::string why;
        const std::string admin = SharedPgUrl(&why);
        if (admin.empty()) {
            error_ = why;
            return;
        }
        pg_ = std::make_unique<PgDatabase>(admin);
        if (!pg_->Ok()) {
            error_ = "cannot make a test database: " + pg_->Error();
            return;
        }
        location_ = pg_->Url();
    }
    const QString& Location() const { return location_; }
    const std::string& Error() const { return error_; }
    QString Dir() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<PgDatabase> pg_;
    QString location_;
    std::string error_;
};

class RecordStoreTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        db_ = std::make_unique<Database>(GetParam());
        ASSERT_FALSE(db_->Location().isEmpty()) << db_->Error();
    }
    QString Location() const { return db_->Location(); }
    std::unique_ptr<Database> db_;
};

void ExpectSameRecord(const VehicleRecord& a, const VehicleRecord& b) {
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.fleetNumber, b.fleetNumber);
    EXPECT_EQ(a.technician, b.technician);
    EXPECT_EQ(a.note, b.note);
    EXPECT_EQ(a.recordedUtc, b.recordedUtc);
    ASSERT_EQ(a.devices.size(), b.devices.size());
    for (std::size_t i = 0; i < a.devices.size(); ++i) {
        const VehicleDevice& x = a.devices[i];
        const VehicleDevice& y = b.devices[i];
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.position, y.position);
        EXPECT_EQ(x.address, y.address);
        EXPECT_EQ(x.description, y.description);
        EXPECT_EQ(x.baud, y.baud);
        EXPECT_EQ(x.debounce, y.debounce);
        EXPECT_EQ(x.mode, y.mode);
        EXPECT_EQ(x.sensitivity, y.sensitivity);
        EXPECT_EQ(x.profileName, y.profileName);
        EXPECT_EQ(x.profileHash, y.profileHash);
        EXPECT_EQ(x.technician, y.technician);
        EXPECT_EQ(x.note, y.note);
        EXPECT_EQ(x.recordedUtc, y.recordedUtc);
    }
    ASSERT_EQ(a.checks.size(), b.checks.size());
    // Checks come back by time and door; compare by id.
    for (const VehicleCheck& x : a.checks) {
        const auto it = std::find_if(b.checks.begin(), b.checks.end(),
                                     [&x](const VehicleCheck& y) { return y.id == x.id; });
        ASSERT_NE(it, b.checks.end()) << x.id.toStdString();
        EXPECT_EQ(x.deviceId, it->deviceId);
        EXPECT_EQ(x.door, it->door);
        EXPECT_EQ(x.address, it->address);
        EXPECT_EQ(x.sensorIn, it->sensorIn);
        EXPECT_EQ(x.sensorOut, it->sensorOut);
        EXPECT_EQ(x.manualIn, it->manualIn);
        EXPECT_EQ(x.manualOut, it->manualOut);
        EXPECT_EQ(x.accuracyPercent, it->accuracyPercent);
        EXPECT_EQ(x.durationMs, it->durationMs);
        EXPECT_EQ(x.csvName, it->csvName);
        EXPECT_EQ(x.technician, it->technician);
        EXPECT_EQ(x.recordedUtc, it->recordedUtc);
    }
}

TEST_P(RecordStoreTest, RoundTripOfAVehicleWithDevicesAndChecks) {
    RecordStore store;
    ASSERT_TRUE(store.Open(Location())) << store.Error().toStdString();
    EXPECT_EQ(store.SchemaVersion(), RecordStore::kSchemaVersion);
    VehicleRecord v = SampleVehicle(1, 3, 2);
    v.devices[1].baud.reset();
    v.devices[1].sensitivity.reset();
    v.devices[2].mode.clear();
    v.devices[2].note = QStringLiteral("кабель заменён; 'кавычки' и \\ и %");
    v.checks[0].address.reset();
    ASSERT_TRUE(store.Add(v)) << store.Error().toStdString();
    // What Add made: a UUID key, the UTC time, the devices and checks tied to the vehicle.
    EXPECT_FALSE(QUuid::fromString(v.id).isNull());
    EXPECT_TRUE(v.recordedUtc.endsWith(QLatin1Char('Z'))) << v.recordedUtc.toStdString();
    v.checks[0].deviceId = QString();  // a check of no device of the record stays so
    // A check tied to one of the record's devices, in a second visit of the same vehicle.
    VehicleRecord later = SampleVehicle(2, 1, 1, v.fleetNumber);
    later.recordedUtc = QStringLiteral("2099-01-01T00:00:00Z");
    later.devices[0].id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    later.checks[0].deviceId = later.devices[0].id;
    ASSERT_TRUE(store.Add(later)) << store.Error().toStdString();

    RecordStore reopened;
    ASSERT_TRUE(reopened.Open(Location())) << reopened.Error().toStdString();
    const std::optional<VehicleRecord> back = reopened.Load(v.id);
    ASSERT_TRUE(back.has_value()) << reopened.Error().toStdString();
    ExpectSameRecord(v, *back);
    // Listing by the fleet number gives both visits, the newest first.
    const auto visits = reopened.List({v.fleetNumber, QString(), QString(), 0});
    ASSERT_TRUE(visits.has_value());
    ASSERT_EQ(visits->size(), 2u);
    ExpectSameRecord(later, (*visits)[0]);
    ExpectSameRecord(v, (*visits)[1]);
    EXPECT_FALSE(reopened.Load(QStringLiteral("no-such-id")).has_value());
    EXPECT_TRUE(reopened.Error().isEmpty());
}

struct FilterCase {
    const char* name;
    RecordFilter filter;
    std::vector<QString> fleets;  // what the listing gives, newest first
};

TEST_P(RecordStoreTest, ListsWhatTheFilterMatches) {
    RecordStore store;
    ASSERT_TRUE(store.Open(Location())) << store.Error().toStdString();
    const struct {
        const char* fleet;
        const char* technician;
        const char* time;
    } kVehicles[] = {
        {"A-100", "ivanov", "2026-11-30T23:59:59Z"},
        {"a-101", "petrov", "2026-12-01T00:00:00Z"},
        {"B-200", "ivanov", "2026-12-05T10:00:00Z"},
        {"X_1%", "petrov", "2026-12-06T10:00:00Z"},
    };
    for (const auto& k : kVehicles) {
        VehicleRecord v = SampleVehicle(1, 1, 0, QString::fromUtf8(k.fleet));
        v.technician = QString::fromUtf8(k.technician);
        v.recordedUtc = QString::fromUtf8(k.time);
        ASSERT_TRUE(store.Add(v)) << store.Error().toStdString();
    }
    const FilterCase kCases[] = {
        {"all_newest_first", {}, {"X_1%", "B-200", "a-101", "A-100"}},
        {"fleet_part_any_case", {QStringLiteral("A-1"), {}, {}, 0}, {"a-101", "A-100"}},
        {"fleet_wildcards_are_plain", {QStringLiteral("_1%"), {}, {}, 0}, {"X_1%"}},
        {"since_a_date", {{}, QStringLiteral("2026-12-01"), {}, 0}, {"X_1%", "B-200", "a-101"}},
        {"technician", {{}, {}, QStringLiteral("ivanov"), 0}, {"B-200", "A-100"}},
        {"all_parts",
         {QStringLiteral("a"), QStringLiteral("2026-12-01"), QStringLiteral("petrov"), 0},
         {"a-101"}},
        {"newest_two", {{}, {}, {}, 2}, {"X_1%", "B-200"}},
        {"nothing", {QStringLiteral("zzz"), {}, {}, 0}, {}},
    };
    for (const FilterCase& c : kCases) {
        const auto list = store.List(c.filter);
        ASSERT_TRUE(list.has_value()) << c.name << ": " << store.Error().toStdString();
        std::vector<QString> fleets;
        for (const VehicleRecord& v : *list) {
            fleets.push_back(v.fleetNumber);
            EXPECT_EQ(v.devices.size(), 1u) << c.name;
        }
        EXPECT_EQ(fleets, c.fleets) << c.name;
    }
}

// Push from a local file to the engine's database, twice: the second adds nothing.
TEST_P(RecordStoreTest, PushTwiceGivesTheSameRows) {
    QTemporaryDir local;
    RecordStore from;
    ASSERT_TRUE(from.Open(local.filePath(QStringLiteral("local.sqlite"))));
    for (int i = 0; i < 6; ++i) {
        VehicleRecord v = SampleVehicle(i, 2, 2);
        ASSERT_TRUE(from.Add(v)) << from.Error().toStdString();
    }
    RecordStore to;
    ASSERT_TRUE(to.Open(Location())) << to.Error().toStdString();
    VehicleRecord own = SampleVehicle(99, 1, 0);  // the server's own vehicle stays
    ASSERT_TRUE(to.Add(own));

    const PushResult first = Push(from, to);
    EXPECT_EQ(first.pushed, 6);
    EXPECT_EQ(first.alreadyThere, 0);
    EXPECT_EQ(first.failed, 0) << first.firstError.toStdString();
    const PushResult second = Push(from, to);
    EXPECT_EQ(second.pushed, 0);
    EXPECT_EQ(second.alreadyThere, 6);
    EXPECT_EQ(second.failed, 0) << second.firstError.toStdString();
    EXPECT_EQ(to.Counts(), (std::vector<long long>{7, 13, 24}));
    const std::vector<QString> ids = from.VehicleIds().value_or(std::vector<QString>{});
    ASSERT_EQ(ids.size(), 6u);
    for (const QString& id : ids) {
        ExpectSameRecord(*from.Load(id), *to.Load(id));
    }
}

// A database of a schema this program does not know is read, never changed.
TEST_P(RecordStoreTest, NewerSchemaIsReadOnlyAndUnchanged) {
    {
        RecordStore store;
        ASSERT_TRUE(store.Open(Location())) << store.Error().toStdString();
        VehicleRecord v = SampleVehicle(1, 2, 1);
        ASSERT_TRUE(store.Add(v));
    }
    // A later program's migration.
    const QString connection = QStringLiteral("newer");
    {
        const bool server = RecordStore::IsServerUrl(Location());
        QSqlDatabase db = QSqlDatabase::addDatabase(
            server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), connection);
        if (server) {
            const QString url = Location();
            db.setDatabaseName(url.section(QLatin1Char('/'), 3).section(QLatin1Char('?'), 0, 0));
            db.setHostName(url.section(QStringLiteral("host="), 1));
        } else {
            db.setDatabaseName(Location());
        }
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec(QStringLiteral("INSERT INTO schema_version (version, applied_utc) VALUES (7, "
                                  "'2030-01-01T00:00:00Z')")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE later_things (x TEXT)")));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    QByteArray bytesBefore;
    if (!RecordStore::IsServerUrl(Location())) {
        QFile f(Location());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytesBefore = f.readAll();
        EXPECT_FALSE(QFile::exists(Location() + QStringLiteral("-wal")));
    }

    RecordStore store;
    ASSERT_TRUE(store.Open(Location())) << store.Error().toStdString();
    EXPECT_TRUE(store.ReadOnly());
    EXPECT_EQ(store.SchemaVersion(), 7);
    const auto list = store.List();
    ASSERT_TRUE(list.has_value()) << store.Error().toStdString();
    EXPECT_EQ(list->size(), 1u);
    VehicleRecord v = SampleVehicle(2, 1, 1);
    EXPECT_FALSE(store.Add(v));
    EXPECT_EQ(store.Error().toStdString(),
              "records database schema 7 is newer than this program's 1; not changed");
    // Push into it is refused the same way, nothing copied.
    QTemporaryDir local;
    RecordStore from;
    ASSERT_TRUE(from.Open(local.filePath(QStringLiteral("l.sqlite"))));
    VehicleRecord other = SampleVehicle(3, 1, 1);
    ASSERT_TRUE(from.Add(other));
    const PushResult pushed = Push(from, store);
    EXPECT_EQ(pushed.pushed, 0);
    EXPECT_EQ(pushed.failed, 1);
    EXPECT_TRUE(pushed.firstError.contains(QStringLiteral("newer")))
        << pushed.firstError.toStdString();
    EXPECT_EQ(store.Counts(), (std::vector<long long>{1, 2, 2}));
    store.Close();
    if (!bytesBefore.isEmpty()) {
        QFile f(Location());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == bytesBefore) << "the file's bytes changed";
    }
}

// Two processes writing one database at once both keep every record.
TEST_P(RecordStoreTest, TwoWritersAtOnceBothKeepTheirRecords) {
    {
        RecordStore store;  // made (and migrated) first: the writers race on the rows only
        ASSERT_TRUE(store.Open(Location())) << store.Error().toStdString();
    }
    const int kEach = 60;
    const std::string location = Location().toStdString();
    const std::string count = std::to_string(kEach);
    pid_t writers[2];
    for (pid_t& pid : writers) {
        pid = ::fork();
        if (pid == 0) {
            ::execl(RECORDS_WRITER_PATH, RECORDS_WRITER_PATH, location.c_str(), count.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    for (const pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    RecordStore store;
    ASSERT_TRUE(store.Open(Location()));
    EXPECT_EQ(store.Counts(), (std::vector<long long>{2 * kEach, 2 * kEach * 5, 2 * kEach * 15}));
}

// A writer killed inside its transaction leaves the vehicles before it whole and no part of the
// one it was writing; the database takes the next record.
TEST_P(RecordStoreTest, WriterKilledMidTransactionLeavesNoHalfVehicle) {
    {
        RecordStore store;
        ASSERT_TRUE(store.Open(Location())) << store.Error().toStdString();
    }
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const std::string location = Location().toStdString();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(RECORDS_WRITER_PATH, RECORDS_WRITER_PATH, location.c_str(), "5", "--hold-at", "4",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string said;
    char c = 0;
    while (said.find("holding\n") == std::string::npos && ::read(out[0], &c, 1) == 1) {
        said += c;
    }
    ::close(out[0]);
    ASSERT_EQ(said, "holding\n");
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);

    RecordStore store;
    ASSERT_TRUE(store.Open(Location())) << store.Error().toStdString();
    EXPECT_EQ(store.Counts(), (std::vector<long long>{3, 15, 45}));
    const auto list = store.List();
    ASSERT_TRUE(list.has_value());
    for (const VehicleRecord& v : *list) {
        EXPECT_EQ(v.devices.size(), 5u) << v.fleetNumber.toStdString();
        EXPECT_EQ(v.checks.size(), 15u) << v.fleetNumber.toStdString();
    }
    VehicleRecord next = SampleVehicle(9);
    EXPECT_TRUE(store.Add(next)) << store.Error().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordStoreTest,
                         ::testing::Values(Engine::Sqlite, Engine::Postgresql), EngineName);

// Push to a server that goes away after four vehicles; run again after it is back: every
// vehicle is there once.
TEST(RecordPush, ServerGoneMidwayThenPushedAgain) {
    std::string why;
    const std::unique_ptr<PgCluster> cluster = PgCluster::Private(&why);
    ASSERT_TRUE(cluster) << why;
    QTemporaryDir local;
    RecordStore from;
    ASSERT_TRUE(from.Open(local.filePath(QStringLiteral("local.sqlite"))));
    for (int i = 0; i < 10; ++i) {
        VehicleRecord v = SampleVehicle(i, 3, 1);
        ASSERT_TRUE(from.Add(v));
    }
    const QString url = QString::fromStdString(cluster->Url());
    {
        RecordStore to;
        ASSERT_TRUE(to.Open(url)) << to.Error().toStdString();
        // Two vehicles a trip: the server dies after the second trip is answered.
        const PushResult r = Push(
            from, to,
            [&](int n) {
                if (n == 4) {
                    cluster->Kill();  // as a crash, between two trips
                }
            },
            2);
        EXPECT_EQ(r.pushed, 4);
        EXPECT_EQ(r.alreadyThere, 0);
        EXPECT_EQ(r.failed, 6);
        EXPECT_FALSE(r.firstError.isEmpty());
    }
    RecordStore unreachable;
    EXPECT_FALSE(unreachable.Open(url));
    EXPECT_TRUE(unreachable.Unreachable());
    EXPECT_TRUE(unreachable.Error().startsWith(QStringLiteral("records server ") + url +
                                               QStringLiteral(" cannot be reached: ")))
        << unreachable.Error().toStdString();

    ASSERT_TRUE(cluster->Start(&why)) << why;
    RecordStore to;
    ASSERT_TRUE(to.Open(url)) << to.Error().toStdString();
    const PushResult again = Push(from, to);
    EXPECT_EQ(again.pushed, 6);
    EXPECT_EQ(again.alreadyThere, 4);
    EXPECT_EQ(again.failed, 0) << again.firstError.toStdString();
    EXPECT_EQ(to.Counts(), (std::vector<long long>{10, 30, 30}));
    EXPECT_EQ(from.Counts(), (std::vector<long long>{10, 30, 30}));
}

// One trip of five vehicles, each its own transaction, where the server refuses one (a device id
// it already has under another vehicle): the others are stored whole wherever the refused one
// sits in the trip, the refused one not at all; staged by COPY and by INSERT alike. Texts that
// are SQL or COPY's escapes to the eye go in as text.
TEST(RecordPush, ARefusedVehicleLeavesTheRestOfItsTripStored) {
    std::string why;
    const std::string admin = SharedPgUrl(&why);
    ASSERT_FALSE(admin.empty()) << why;
    for (const bool byInsert : {false, true})
        for (const int refused : {0, 2, 4}) {
            SCOPED_TRACE(std::string(byInsert ? "staged by INSERT, " : "staged by COPY, ") +
                         "refused vehicle " + std::to_string(refused));
            PgDatabase pg(admin);
            ASSERT_TRUE(pg.Ok()) << pg.Error();
            QTemporaryDir local;
            RecordStore from;
            ASSERT_TRUE(from.Open(local.filePath(QStringLiteral("local.sqlite"))));
            std::vector<VehicleRecord> sent;
            for (int i = 0; i < 5; ++i) {
                VehicleRecord v = SampleVehicle(i, 2, 1);
                v.recordedUtc = QStringLiteral("2026-12-0%1T08:00:00Z").arg(i + 1);  // push order
                if (i == 1) {
                    v.fleetNumber = QStringLiteral("B-'); DROP TABLE vehicles; --\\");
                    v.note = QStringLiteral("$1 ? :name ''; \\' E'x'\t\\N\n\\.\r\nend");
                    v.devices[0].description = QStringLiteral("\\N");
                }
                ASSERT_TRUE(from.Add(v)) << from.Error().toStdString();
                sent.push_back(v);
            }
            RecordStore to;
            ASSERT_TRUE(to.Open(pg.Url())) << to.Error().toStdString();
            if (byInsert) {
                to.StageByInsertForTests();
            }
            VehicleRecord other = SampleVehicle(50, 1, 0);
            other.devices[0].id = sent[static_cast<std::size_t>(refused)].devices[1].id;
            ASSERT_TRUE(to.Add(other)) << to.Error().toStdString();

            const PushResult r = Push(from, to);
            EXPECT_EQ(r.pushed, 4);
            EXPECT_EQ(r.failed, 1);
            EXPECT_TRUE(r.firstError.contains(QStringLiteral("was not stored")))
                << r.firstError.toStdString();
            for (int i = 0; i < 5; ++i) {
                const std::optional<VehicleRecord> there =
                    to.Load(sent[static_cast<std::size_t>(i)].id);
                if (i == refused) {
                    EXPECT_FALSE(there) << i;
                } else {
                    ASSERT_TRUE(there) << i;
                    ExpectSameRecord(*from.Load(there->id), *there);
                }
            }
            EXPECT_EQ(to.Counts(), (std::vector<long long>{5, 9, 8}));
            EXPECT_TRUE(to.Alive());
        }
}

// A password never goes into the program: a URL that carries one is refused before any
// connection, as are URLs that name no database or carry what libpq would take otherwise.
TEST(RecordUrl, RefusedUrls) {
    const struct {
        const char* url;
        const char* error;
    } kCases[] = {
        {"postgresql://fleet:secret@db.example/records",
         "the records database URL carries a password"},
        {"postgresql://fleet@db.example/records?password=secret",
         "the records database URL carries a password"},
        {"postgres:///records?passfile=/tmp/p", "the records database URL carries a password"},
        {"postgresql://db.example", "is no postgresql://user@host[:port]/database"},
        {"postgresql://db.example/records?options=%2Dc%20x",
         "records database URL postgresql://db.example/records?options=%2Dc%20x: unknown "
         "parameter options"},
    };
    for (const auto& c : kCases) {
        RecordStore store;
        EXPECT_FALSE(store.Open(QString::fromUtf8(c.url))) << c.url;
        EXPECT_FALSE(store.Unreachable()) << c.url;
        EXPECT_TRUE(store.Error().contains(QString::fromUtf8(c.error)))
            << c.url << ": " << store.Error().toStdString();
    }
}

// The per-user file and its folder are made on first use; config.ini names another database and
// the technician.
TEST(RecordLocation, DefaultFileAndConfigKeys) {
    QTemporaryDir home;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString expected = home.path() + QStringLiteral("/configutil/records.sqlite");
    EXPECT_EQ(RecordStore::DefaultFile(), expected);
    {
        RecordStore store;
        ASSERT_TRUE(store.Open(QString())) << store.Error().toStdString();
        EXPECT_EQ(store.Location(), expected);
        EXPECT_FALSE(store.IsServer());
    }
    EXPECT_TRUE(QFile::exists(expected));
    qputenv("XDG_DATA_HOME", saved);

    const std::string ini = home.filePath(QStringLiteral("config.ini")).toStdString();
    std::ofstream(ini) << "[MAIN PARAMETERS]\nComPort=0\n";
    EXPECT_EQ(RecordsLocation(TIniFile(ini)), QString());
    EXPECT_EQ(RecordsTechnician(TIniFile(ini)), DefaultTechnician());
    std::ofstream(ini) << "[MAIN PARAMETERS]\nComPort=0\n[RECORDS]\n"
                          "DB=postgresql://fleet@db.example/records\nTechnician=Иванов\n";
    EXPECT_EQ(RecordsLocation(TIniFile(ini)),
              QStringLiteral("postgresql://fleet@db.example/records"));
    EXPECT_EQ(RecordsTechnician(TIniFile(ini)), QStringLiteral("Иванов"));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
