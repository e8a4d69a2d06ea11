// counterctl record and records end to end against countersim: a vehicle's bus recorded with its
// doors and listed in every form; nothing stored when nothing (or not everything named) answered
// or several devices share an address; a database of a newer schema refused before the scan; a
// server that cannot be reached keeps the record in the local file with the hint to push it,
// which then goes once to the server; the database named in config.ini; two runs at once on one
// file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "CliProcess.h"
#include "PgServer.h"
#include "RecordStore.h"
#include "SimProcess.h"

namespace {

// Runs the real counterctl program as a child process against simulated devices and checks what a
// user would see: the exit code, standard output and standard error. What was really stored is
// then read back by opening the same database from the test process. The fixture gives each test a
// temporary folder with its own config file and local records file, so tests share no stored
// records. The simulator has to be up before counterctl starts, because its path is passed as the
// port. Only the test that pushes records to a server needs PostgreSQL.
const std::string kDevice = "Датчик пассажиропотока, адрес ";

// Tests call Counterctl to run the program and Counts to look into the database it left behind.
// The files both work on lie in dir_, which is removed with the fixture object.
class CounterctlRecords : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The per-user data folder of the programs this test starts: the local file goes here.
        qputenv("XDG_DATA_HOME", dir_.path().toUtf8());
        config_ = Path("config.ini");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a child process can read it.
        std::ofstream(config_) << "[MAIN PARAMETERS]\nComPort=0\n";
    }
    std::string Path(const char* name) const {
        return dir_.filePath(QString::fromUtf8(name)).toStdString();
    }
    // Follows from XDG_DATA_HOME set in SetUp: a program started by the test puts its local
    // records file below dir_ and not in the real user's data folder.
    std::string LocalFile() const { return Path("configutil/records.sqlite"); }

    CliRun Counterctl(const std::vector<std::string>& args) const {
        // The config path goes first in every run, so no test picks up a config.ini of the machine
        // it runs on.
        std::vector<std::string> command = {COUNTERCTL_PATH, "--config", config_};
        command.insert(command.end(), args.begin(), args.end());
        return RunCli(command, 60000);
    }

    // The three tables' row counts of a database.
    static std::vector<long long> Counts(const std::string& location) {
        // Gives vehicles, devices and checks in that order. A database that does not open gives an
        // empty vector, which differs from {0, 0, 0} for one that opens but holds nothing.
        RecordStore store;
        if (!store.Open(QString::fromStdString(location))) {
            return {};
        }
        return store.Counts().value_or(std::vector<long long>{});
    }

    QTemporaryDir dir_;
    std::string config_;
};

TEST_F(CounterctlRecords, RecordsTheBusAndListsIt) {
    // Addresses are hexadecimal. The scan below ends at 2F, which takes in the highest device, 2A.
    SimProcess sim({"--no-motion", "--devices", "05,11,2A"});
    ASSERT_FALSE(sim.path().empty());
    const std::string db = Path("fleet.sqlite");
    const CliRun run = Counterctl({"--port", sim.path(), "record", "--vehicle", "B-1234", "--door",
                                   "05=front", "--door", "2a=rear", "--note", "first visit",
                                   "--technician", "ivanov", "--to", "2F", "--db", db});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The date pattern is "20" plus eight characters, as in 2026-12-18, then T, eight characters
    // of time and Z: 20 characters in all, the length the JSON check below expects.
    EXPECT_TRUE(std::regex_search(
        run.out, std::regex("^vehicle B-1234  20[0-9-]{8}T[0-9:]{8}Z  ivanov  3 devices, 0 checks  "
                            "id [0-9a-f-]{36}  note: first visit\n")))
        << run.out;
    EXPECT_NE(run.out.find("\n  05  front  " + kDevice +
                           "05  debounce 10  mode door  sensitivity 100  19200 bit/s\n"),
              std::string::npos)
        << run.out;
    // No --door was given for 11, so its place is shown as a dash. For 2A the door was typed as
    // 2a, so the address is matched whatever its letter case.
    EXPECT_NE(run.out.find("\n  11  -  " + kDevice + "11  "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n  2A  rear  " + kDevice + "2A  "), std::string::npos) << run.out;
    // The confirmation goes to standard error, which leaves standard output to the record alone.
    EXPECT_EQ(run.err, "record: stored in " + db + "\n");

    // A second visit of the same vehicle is a record of its own.
    ASSERT_EQ(Counterctl(
                  {"--port", sim.path(), "record", "--vehicle", "B-1234", "--to", "2F", "--db", db})
                  .exitCode,
              0);
    // Two visits with three devices each make 2 vehicles and 6 devices; record itself adds no
    // checks.
    EXPECT_EQ(Counts(db), (std::vector<long long>{2, 6, 0}));

    // Only the first visit named a technician, so the filter must leave one of the two.
    // regex_match covers the whole output, and since a dot does not match a line break, a second
    // vehicle on a line of its own would fail it.
    const CliRun json = Counterctl({"records", "--db", db, "--json", "--technician", "ivanov"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_TRUE(std::regex_match(
        json.out,
        std::regex(
            "\\{\"id\":\"[0-9a-f-]{36}\",\"fleet_number\":\"B-1234\",\"technician\":"
            "\"ivanov\",\"note\":\"first visit\",\"recorded_utc\":\"[0-9TZ:-]{20}\","
            "\"devices\":\\[\\{\"id\":\"[0-9a-f-]{36}\",\"position\":\"front\",\"address\":"
            "\"05\",\"description\":\"" +
            kDevice +
            "05\",\"baud\":19200,\"debounce\":10,\"mode\":\"door\",\"sensitivity\":100,"
            "\"profile_name\":null,\"profile_hash\":null,\"technician\":\"ivanov\","
            "\"note\":\"\",\"recorded_utc\":\"[0-9TZ:-]{20}\"\\},.*\\],\"checks\":\\[\\]\\}\n")))
        << json.out;
    EXPECT_EQ(json.err, "records: 1 vehicles in " + db + "\n");

    // The filter is a lower-case part of the number, so it must find B-1234 by a partial match
    // that ignores case. Both visits fit, and CSV has one row per device: 2 times 3 is 6 rows.
    const CliRun csv = Counterctl({"records", "--db", db, "--csv", "--vehicle", "b-12"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    std::istringstream lines(csv.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(
        line,
        "vehicle_id,fleet_number,recorded_utc,technician,vehicle_note,device_id,position,"
        "address,description,baud,debounce,mode,sensitivity,profile_name,profile_hash,checks");
    int rows = 0;
    while (std::getline(lines, line)) {
        ++rows;
        EXPECT_NE(line.find(",B-1234,"), std::string::npos) << line;
    }
    EXPECT_EQ(rows, 6);

    // Finding nothing is not an error: the exit code stays 0 and standard output is empty.
    const CliRun none = Counterctl({"records", "--db", db, "--since", "2999-01-01"});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "records: 0 vehicles in " + db + "\n");
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> sim;
    std::vector<std::string> args;  // after --port
    int exitCode;
    std::string err;  // a regular expression
};
// GoogleTest finds this through the argument's namespace, so it must stay beside RefusedCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

// CounterctlRecords already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CounterctlRecordRefused : public CounterctlRecords,
                                public ::testing::WithParamInterface<RefusedCase> {};

// Nothing is stored, and the reason is said.
TEST_P(CounterctlRecordRefused, StoresNothing) {
    const RefusedCase& c = GetParam();
    SimProcess sim(c.sim);
    ASSERT_FALSE(sim.path().empty());
    const std::string db = Path("r.sqlite");
    std::vector<std::string> args = {"--port", sim.path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Added after the case's own arguments, so that every case aims at the file whose counts are
    // checked below.
    args.insert(args.end(), {"--db", db});
    const CliRun run = Counterctl(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(std::regex_search(run.err, std::regex(c.err))) << run.err;
    const std::vector<long long> counts = Counts(db);
    // Either result means nothing was stored: the database does not open, or it opens with three
    // empty tables.
    EXPECT_TRUE(counts.empty() || counts == (std::vector<long long>{0, 0, 0}));
}

// Each case breaks one condition. In the first, the only device, 05, lies just below the scanned
// range 06 to 0A. In the second, 05 answers but the named door 07 does not, and even the answering
// device must not be stored. In the third, listing 11 twice puts two devices at one address. The
// last pattern has no end anchor, so more text may follow its first line.
INSTANTIATE_TEST_SUITE_P(
    Record, CounterctlRecordRefused,
    ::testing::Values(
        RefusedCase{"nothing_answers",
                    {"--no-motion", "--devices", "05"},
                    {"record", "--vehicle", "7", "--from", "06", "--to", "0A"},
                    3,
                    "^counterctl: no device answered between 06 and 0A; nothing stored\n$"},
        RefusedCase{
            "a_named_door_is_silent",
            {"--no-motion", "--devices", "05,11"},
            {"record", "--vehicle", "7", "--to", "1F", "--door", "05=front", "--door", "07=rear"},
            3,
            "^counterctl: --door 07: no device answered at 07; nothing stored\n$"},
        RefusedCase{"several_devices_at_one_address",
                    {"--no-motion", "--devices", "05,11,11"},
                    {"record", "--vehicle", "7", "--to", "1F"},
                    9,
                    "^counterctl: address 11: more than one device answers \\(their answers "
                    "collide\\); nothing stored, give each its own address first\n$"},
        RefusedCase{"no_vehicle",
                    {"--no-motion"},
                    {"record", "--to", "1F"},
                    1,
                    "^counterctl: record needs --vehicle N \\(the vehicle's fleet number\\)\n"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// A database a newer program wrote is refused before the bus is scanned, and left as it is.
TEST_F(CounterctlRecords, NewerSchemaRefusedBeforeTheScan) {
    const std::string db = Path("newer.sqlite");
    {
        // Opening creates the file with the current schema. The block ends the store's life before
        // the file is changed through a separate connection.
        RecordStore store;
        ASSERT_TRUE(store.Open(QString::fromStdString(db)));
    }
    {
        QSqlDatabase sql =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("n"));
        sql.setDatabaseName(QString::fromStdString(db));
        ASSERT_TRUE(sql.open());
        QSqlQuery q(sql);
        // Adds a version row one above the 1 this program knows, which is all that makes the
        // database count as newer.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO schema_version VALUES (2, 'x')")));
        // The query and the connection object must be finished and out of scope before
        // removeDatabase, or Qt warns that the connection is still in use.
        q.finish();
        sql.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("n"));
    QFile file(QString::fromStdString(db));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Taken only after the version row is written and the connection closed, so any later
    // difference comes from the two counterctl runs.
    const QByteArray before = file.readAll();
    file.close();

    SimProcess sim({"--no-motion"});
    // No --to is given, so the scan is not cut short and a refusal that came only after it would
    // show in the run time.
    const CliRun run = Counterctl({"--port", sim.path(), "record", "--vehicle", "7", "--db", db});
    EXPECT_EQ(run.exitCode, 11);
    EXPECT_EQ(
        run.err,
        "counterctl: records database schema 2 is newer than this program's 1; not changed\n");
    EXPECT_LT(run.ms, 2000) << "the bus was scanned first";
    // Listing a newer database is allowed although recording into it is refused. It runs before
    // the byte comparison, so that covers both commands.
    const CliRun list = Counterctl({"records", "--db", db});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == before);
}

// A server that cannot be reached: the record goes into the local file with the hint; pushing
// to it then fails without touching the local file; pushed to a server that answers, it gets
// there once.
TEST_F(CounterctlRecords, UnreachableServerKeepsTheRecordLocally) {
    SimProcess sim({"--no-motion", "--devices", "05,06"});
    ASSERT_FALSE(sim.path().empty());
    // The host is a folder that is never created, so there is no socket to connect to and the
    // failure does not depend on the machine's network.
    const std::string gone = "postgresql:///records?host=" + Path("no-server");
    const CliRun run =
        Counterctl({"--port", sim.path(), "record", "--vehicle", "77", "--to", "0F", "--db", gone});
    // Falling back to the local file counts as success, since the record is kept. The push to the
    // same server below has nothing to fall back on and ends with 11.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("vehicle 77  "), std::string::npos) << run.out;
    EXPECT_TRUE(std::regex_search(
        run.err, std::regex("^record: stored in " + LocalFile() +
                            "\ncounterctl: records server postgresql:///records\\?host=.*no-server "
                            "cannot be reached: .*; the record is kept in the local file " +
                            LocalFile() +
                            ": send it later with counterctl records push --to "
                            "postgresql:///records\\?host=.*no-server\n$")))
        << run.err;
    EXPECT_EQ(Counts(LocalFile()), (std::vector<long long>{1, 2, 0}));

    const CliRun failed = Counterctl({"records", "push", "--to", gone});
    EXPECT_EQ(failed.exitCode, 11);
    EXPECT_EQ(failed.out, "");
    EXPECT_TRUE(std::regex_search(failed.err,
                                  std::regex("^counterctl: nothing pushed: records server "
                                             "postgresql:///records\\?host=.*cannot be reached")))
        << failed.err;
    EXPECT_EQ(Counts(LocalFile()), (std::vector<long long>{1, 2, 0}));

    std::string why;
    const std::string admin = SharedPgUrl(&why);
    ASSERT_FALSE(admin.empty()) << why;
    // Has to outlive all the commands below, because its destructor drops the database.
    PgDatabase server(admin);
    ASSERT_TRUE(server.Ok()) << server.Error();
    const std::string url = server.Url().toStdString();
    const CliRun pushed = Counterctl({"records", "push", "--to", url});
    EXPECT_EQ(pushed.exitCode, 0) << pushed.err;
    EXPECT_EQ(pushed.out, "to:             " + url +
                              "\npushed:         1\nalready_there:  0\nfailed:         0\n");
    // The local file still holds the record after a push, so the same command finds it again. It
    // must be reported as already there, and the counts below must stay at 1 vehicle and 2
    // devices.
    const CliRun again = Counterctl({"records", "push", "--to", url, "--json"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out,
              "{\"to\":\"" + url + "\",\"pushed\":0,\"already_there\":1,\"failed\":0}\n");
    EXPECT_EQ(Counts(url), (std::vector<long long>{1, 2, 0}));
    const CliRun listed = Counterctl({"records", "--db", url, "--vehicle", "77"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("vehicle 77  "), std::string::npos) << listed.out;
}

// config.ini names the database and the technician; its other keys stay as they were.
TEST_F(CounterctlRecords, DatabaseAndTechnicianFromConfig) {
    const std::string db = Path("from-config.sqlite");
    // Carries CRLF line ends, a comment and a key the test does not use, so that the comparison at
    // the end would notice a rewrite that tidied any of them.
    const std::string ini =
        "[MAIN PARAMETERS]\r\nComPort=0\r\n; the fleet's records\r\n"
        "[RECORDS]\r\nDB=" +
        db + "\r\nTechnician=petrov\r\n";
    std::ofstream(config_, std::ios::binary) << ini;
    SimProcess sim({"--no-motion"});
    // Neither --db nor --technician is passed, so both values can come only from config.ini.
    const CliRun run = Counterctl({"--port", sim.path(), "record", "--vehicle", "5", "--to", "0F"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("vehicle 5  "), std::string::npos);
    EXPECT_NE(run.out.find("  petrov  1 devices"), std::string::npos) << run.out;
    EXPECT_EQ(Counts(db), (std::vector<long long>{1, 1, 0}));
    // The configured database could be used, so the fallback file must not even have been created.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(LocalFile())));
    std::ifstream in(config_, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), ini);
}

// Two technicians record two vehicles into one file at the same moment: both are kept.
TEST_F(CounterctlRecords, TwoRecordsAtOnceOnOneFile) {
    // Each run has a simulator and a port of its own, which leaves the database file as the only
    // thing the two compete for.
    SimProcess first({"--no-motion", "--devices", "05,06,07"});
    SimProcess second({"--no-motion", "--devices", "08,09"});
    ASSERT_FALSE(first.path().empty());
    ASSERT_FALSE(second.path().empty());
    const std::string db = Path("shared.sqlite");
    // Each thread writes only its own result, and both are read only after the joins, so no lock
    // is needed.
    CliRun a;
    CliRun b;
    std::thread ta([&] {
        a = Counterctl(
            {"--port", first.path(), "record", "--vehicle", "A", "--to", "0F", "--db", db});
    });
    std::thread tb([&] {
        b = Counterctl(
            {"--port", second.path(), "record", "--vehicle", "B", "--to", "0F", "--db", db});
    });
    ta.join();
    tb.join();
    EXPECT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(b.exitCode, 0) << b.err;
    // 3 devices from the first bus and 2 from the second make 5. A lost record would lower these
    // counts even if both runs reported success.
    EXPECT_EQ(Counts(db), (std::vector<long long>{2, 5, 0}));
}

}  // namespace

int main(int argc, char** argv) {
    // Created before any test and alive until they end, because Qt's SQL drivers are plugins that
    // need an application object, and tests open databases in this process.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
