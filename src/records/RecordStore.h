// The commissioning records database: vehicles, the sensors found at their doors, and the counting
// checks made there. QtCore and Qt Sql only (no Widgets): counterctl and the window use it alike.
//
// Where: an SQLite file, by default records.sqlite in the per-user data folder
// (~/.local/share/configutil/, %LOCALAPPDATA%\configutil\ on Windows), made with its folder on
// first use; or a PostgreSQL server named by a URL, postgresql://user@host[:port]/db or
// postgresql:///db?host=/socket/dir (a Unix socket). The program never stores a password: libpq
// reads ~/.pgpass itself, and a URL with a password is refused.
//
// One schema for both engines, numbered migrations applied in one transaction (table
// schema_version). Keys are UUIDs made where a record is made, times are UTC ISO 8601 texts. A
// vehicle's record (the vehicle, its devices and its checks) is written in one transaction, so a
// process killed while writing leaves no half vehicle. SQLite runs in WAL mode with a 5 s busy
// time-out and foreign keys on: several processes may write one file at once.
//
// A database whose schema is newer than this program knows is opened read-only: it is read, and
// every write is refused with the reason; it is never migrated or changed.
//
// Usage (the window and counterctl):
//     RecordStore store;
//     if (!store.Open(RecordsLocation(ini))) { show(store.Error()); }
//     VehicleRecord v; v.fleetNumber = "1234"; v.devices.push_back(...);
//     if (!store.Add(v)) { show(store.Error()); }           // v.id, v.recordedUtc now set
//     auto list = store.List({"12", "2026-12-01", "", 100}); // newest first, with devices, checks
//     auto one = store.Load(v.id);
// Every call is made from the thread that opened the store.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "VehicleRecord.h"

class QSqlError;
class TIniFile;

// The section and key of config.ini that name the records database ("" or missing: the local
// file), and the key of the technician's name ("" or missing: the login name).
constexpr const char* kRecordsSection = "RECORDS";
constexpr const char* kRecordsDbKey = "DB";
constexpr const char* kRecordsTechnicianKey = "Technician";

// The database config.ini names: the DB key of [RECORDS], "" for the local file.
QString RecordsLocation(const TIniFile& ini);
// The technician config.ini names, else the login name (USER, USERNAME).
QString RecordsTechnician(const TIniFile& ini);
// The login name: USER, else USERNAME, else "unknown".
QString DefaultTechnician();

class RecordStore {
public:
    // The schema this program writes.
    static constexpr int kSchemaVersion = 1;

    // The per-user file: <GenericDataLocation>/configutil/records.sqlite.
    static QString DefaultFile();
    // Whether location names a PostgreSQL server (postgresql:// or postgres://).
    static bool IsServerUrl(const QString& location);

    RecordStore();
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Opens (and makes or migrates) the database: "" the per-user file, a path an SQLite file, a
    // postgresql:// URL a server. false with Error() when it cannot be opened; Unreachable() then
    // tells a server that did not answer (or whose driver is missing here) from a database that
    // refused.
    bool Open(const QString& location);
    void Close();
    bool IsOpen() const;
    bool IsServer() const { return server_; }
    bool Unreachable() const { return unreachable_; }
    // Opened read-only because its schema is newer than kSchemaVersion; every write is refused.
    bool ReadOnly() const { return readOnly_; }
    int SchemaVersion() const { return schema_; }
    // Whether writes are taken; false, with the reason in Error(), when the store is not open or
    // read-only.
    bool CheckWritable() { return !refuseWrite(); }
    // The file's path or the server's URL, as messages name it.
    const QString& Location() const { return location_; }
    // The last failure, for a message: what was refused and the database's reason.
    const QString& Error() const { return error_; }

    // Stores one vehicle with its devices and checks in one transaction. Empty ids are made
    // (UUIDs), an empty time is now, an empty technician DefaultTechnician(); the record gets
    // them. A check's deviceId may name one of the record's devices. false with Error().
    bool Add(VehicleRecord& record);
    // The vehicles the filter matches, newest first, each with its devices (by address) and
    // checks. nullopt with Error().
    std::optional<std::vector<VehicleRecord>> List(const RecordFilter& filter = {});
    // How many vehicles the filter matches, its limit aside. nullopt with Error().
    std::optional<long long> Count(const RecordFilter& filter = {});
    // One vehicle by its id; nullopt with Error() empty when there is none.
    std::optional<VehicleRecord> Load(const QString& id);
    // Several vehicles by their ids, in one read (Push reads so).
    std::optional<std::vector<VehicleRecord>> LoadMany(const std::vector<QString>& ids);
    // Every vehicle id, oldest first.
    std::optional<std::vector<QString>> VehicleIds();
    // Counts of the three tables (vehicles, devices, checks).
    std::optional<std::vector<long long>> Counts();

    // Push's steps, one trip of vehicles at a time, each vehicle stored as it is (ids and times
    // kept) in a transaction of its own; a vehicle whose id is there already is left as it is.
    // PrepareMany makes the next trip's statements without the connection (so while the trip
    // before still runs there); SendMany sends them, and on a server may return while the
    // vehicles' transactions still run; FinishMany waits for them. On a server a vehicle that
    // fails leaves those before it stored and those after it sent again, unless the connection
    // is gone; the first failure's reason in *firstError. Nothing else may use the store in
    // between.
    enum class CopyOutcome { Copied, WasThere, Failed };
    void PrepareMany(std::vector<VehicleRecord> records);
    void SendMany();
    std::vector<CopyOutcome> FinishMany(QString* firstError);
    // Whether the connection still answers (a server may have gone away).
    bool Alive();

    // Tests only: called between the statements of Add's transaction ("vehicle", "devices",
    // "checks").
    void SetStepHook(std::function<void(const char* step)> hook) { hook_ = std::move(hook); }
    // Tests only: a push stages its vehicles on a server by INSERT, as where libpq's COPY cannot
    // be reached, instead of by COPY.
    void StageByInsertForTests() { copyFill_ = false; }

private:
    bool insert(const VehicleRecord& record, bool skipIfThere, bool* wasThere);
    static constexpr int kMovesSent = -1;
    int copyOnServer(std::size_t from, bool sendOnly);
    void buildTrip(bool next, std::size_t from);
    int finishMoves(std::size_t from);
    void copyTheRest(std::size_t from, int done);
    std::optional<std::vector<VehicleRecord>> select(const QString& where,
                                                     const std::vector<QString>& values, int limit);
    bool openSqlite(const QString& path);
    bool openServer(const QString& url);
    bool prepare();
    bool migrate();
    bool refuseWrite();
    bool fail(const QString& what, const QSqlError& error);
    bool begin();
    bool commit();
    void rollback();

    struct Impl;
    std::unique_ptr<Impl> d_;
    QString location_;
    QString error_;
    bool server_ = false;
    bool unreachable_ = false;
    bool readOnly_ = false;
    bool copyFill_ = true;
    int schema_ = 0;
    std::function<void(const char*)> hook_;
};

struct PushResult {
    int pushed = 0;        // vehicles copied now
    int alreadyThere = 0;  // vehicles the server had (by id)
    int failed = 0;        // vehicles not copied because of an error
    QString firstError;
};

// Copies every vehicle of `from` that `to` does not have (by id) with its devices and checks, one
// transaction per vehicle: safe to run again after a failure midway, nothing is doubled.
// afterEach(n): called after the n-th vehicle the server lacked was tried (tests), once the
// trip holding it is answered; vehiclesPerTrip: how many vehicles' transactions go to a server
// in one round trip.
PushResult Push(RecordStore& from, RecordStore& to, const std::function<void(int)>& afterEach = {},
                int vehiclesPerTrip = 50);
