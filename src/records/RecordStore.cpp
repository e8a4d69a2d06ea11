/*
 * Keeps vehicles with their devices and counting checks in SQL tables, in a local SQLite file or
 * on a PostgreSQL server, as the form of the location decides. Open connects, reads the schema
 * version and then migrates the schema or turns read-only. A vehicle goes in together with its
 * devices and checks in one transaction, so it is there whole or not at all. Copying between
 * stores runs in trips: PrepareMany builds the statements, SendMany sends them, FinishMany reads
 * what became of each vehicle, in this order; Push drives them and overlaps one trip's reading
 * with the storing of the one before.
 */
#include "RecordStore.h"

#include <QtGlobal>
#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <type_traits>

#include "IniFile.h"
#include "TrCore.h"

namespace {

// A message of the store: its text through TrCore at the call, so lupdate finds it.
QString Tr(const std::string& text) {
    return QString::fromStdString(text);
}

// The pattern's %1, %2 filled in one pass: a URL's own %2F stays as it is.
QString Args(const std::string& pattern, std::initializer_list<QString> args) {
    std::vector<std::string> texts;
    for (const QString& a : args) {
        texts.push_back(a.toStdString());
    }
    switch (texts.size()) {
        case 1:
            return Tr(TextArgs(pattern, {texts[0]}));
        case 2:
            return Tr(TextArgs(pattern, {texts[0], texts[1]}));
        // With any other number of arguments the pattern comes back unfilled, its %1 still in it,
        // so a message with three needs a case here.
        default:
            return Tr(pattern);
    }
}

// Random UUIDs let programs on different machines make ids without asking each other; a push
// relies on this when it takes an equal id for the same vehicle.
QString NewId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// UTC in one fixed shape, such as 2026-12-18T08:15:02Z. Texts of this shape sort in order of time,
// which ORDER BY recorded_utc and the filter's since comparison depend on.
QString NowUtc() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// A typed null, so both drivers bind NULL for a value that is not there.
template <typename T>
QVariant Value(const std::optional<T>& v) {
    // A value of 0 that is there stays 0; NULL is kept for an absent one.
    return v ? QVariant::fromValue(*v) : QVariant(QMetaType::fromType<T>());
}

// NULL for an empty text (profile, CSV name: not there).
QVariant TextOrNull(const QString& text) {
    // Reading gives the empty text back, since a NULL turns into an empty QString in select.
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// A text of a NOT NULL column: a null QString binds as NULL, so it goes as "".
QVariant Text(const QString& text) {
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}

// The way back from Value: NULL becomes nullopt, so a stored 0 and a value that is not there stay
// apart.
template <typename T>
std::optional<T> Optional(const QVariant& v) {
    if (v.isNull()) {
        return std::nullopt;
    }
    return v.value<T>();
}

// The migrations, in order; migration n brings the schema from n - 1 to n. Every statement runs
// on SQLite and on PostgreSQL alike.
const std::vector<std::vector<const char*>>& Migrations() {
    // A schema change goes in as a new entry at the end. An entry that a database has applied does
    // not run there again, so editing it would leave existing databases as they were.
    // kSchemaVersion has to match the number of entries, because migrate() reports that version
    // once it has run them.
    static const std::vector<std::vector<const char*>> kMigrations = {
        {
            "CREATE TABLE vehicles ("
            " id TEXT PRIMARY KEY,"
            " fleet_number TEXT NOT NULL,"
            " technician TEXT NOT NULL,"
            " note TEXT NOT NULL,"
            " recorded_utc TEXT NOT NULL)",
            "CREATE INDEX vehicles_recorded ON vehicles (recorded_utc)",
            "CREATE INDEX vehicles_fleet ON vehicles (fleet_number)",
            "CREATE INDEX vehicles_technician ON vehicles (technician)",
            "CREATE TABLE devices ("
            " id TEXT PRIMARY KEY,"
            " vehicle_id TEXT NOT NULL REFERENCES vehicles (id) ON DELETE CASCADE,"
            " position TEXT NOT NULL,"
            " address INTEGER NOT NULL,"
            " description TEXT NOT NULL,"
            " baud INTEGER,"
            " debounce INTEGER,"
            " mode TEXT NOT NULL,"
            " sensitivity INTEGER,"
            " profile_name TEXT,"
            " profile_hash TEXT,"
            " technician TEXT NOT NULL,"
            " note TEXT NOT NULL,"
            " recorded_utc TEXT NOT NULL)",
            "CREATE INDEX devices_vehicle ON devices (vehicle_id)",
            "CREATE TABLE checks ("
            " id TEXT PRIMARY KEY,"
            " vehicle_id TEXT NOT NULL REFERENCES vehicles (id) ON DELETE CASCADE,"
            " device_id TEXT REFERENCES devices (id) ON DELETE SET NULL,"
            " door TEXT NOT NULL,"
            " address INTEGER,"
            " sensor_in INTEGER NOT NULL,"
            " sensor_out INTEGER NOT NULL,"
            " manual_in INTEGER NOT NULL,"
            " manual_out INTEGER NOT NULL,"
            " accuracy_percent DOUBLE PRECISION,"
            " duration_ms BIGINT NOT NULL,"
            " csv_name TEXT,"
            " technician TEXT NOT NULL,"
            " recorded_utc TEXT NOT NULL)",
            "CREATE INDEX checks_vehicle ON checks (vehicle_id)",
            "CREATE INDEX checks_device ON checks (device_id)",
        },
    };
    return kMigrations;
}

// The order is shared: BindDevice binds in it, select() reads its columns by these positions
// (value(1) is vehicle_id), and the staging statements copy by it. A new column must be added in
// all these places and in the count below.
const char* const kDeviceColumns =
    "id, vehicle_id, position, address, description, baud, debounce, mode, sensitivity, "
    "profile_name, profile_hash, technician, note, recorded_utc";
constexpr int kDeviceColumnCount = 14;
// Bound by BindCheck and read by position in select(), so the same care holds as for the device
// columns; here too value(1) is vehicle_id.
const char* const kCheckColumns =
    "id, vehicle_id, device_id, door, address, sensor_in, sensor_out, manual_in, manual_out, "
    "accuracy_percent, duration_ms, csv_name, technician, recorded_utc";
constexpr int kCheckColumnCount = 14;

// "INSERT INTO table (columns) VALUES (?, ...), (?, ...)" for rows rows.
QString MultiRowInsert(const char* table, const char* columns, int columnCount, int rows) {
    // Three columns and two rows give "(?,?,?),(?,?,?)": one group is made once and then repeated.
    // Values are bound row after row, in column order.
    QString row = QStringLiteral("(?");
    for (int i = 1; i < columnCount; ++i) {
        row += QStringLiteral(",?");
    }
    row += QLatin1Char(')');
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                      .arg(QLatin1String(table), QLatin1String(columns));
    for (int i = 0; i < rows; ++i) {
        sql += (i == 0 ? QString() : QStringLiteral(",")) + row;
    }
    return sql;
}

// SQLite allows 32766 bound values in one statement (older builds 999): rows per statement.
constexpr int kRowsPerInsert = 60;

// Sink is a QSqlQuery for the local file's inserts or StageRows for the server's staging tables,
// so both ways write the same values. The calls must follow the order of kDeviceColumns.
template <typename Sink>
void BindDevice(Sink& q, const VehicleRecord& record, const VehicleDevice& d) {
    q.addBindValue(Text(d.id));
    q.addBindValue(Text(record.id));
    q.addBindValue(Text(d.position));
    q.addBindValue(d.address);
    q.addBindValue(Text(d.description));
    q.addBindValue(Value(d.baud));
    q.addBindValue(Value(d.debounce));
    q.addBindValue(Text(d.mode));
    q.addBindValue(Value(d.sensitivity));
    q.addBindValue(TextOrNull(d.profileName));
    q.addBindValue(TextOrNull(d.profileHash));
    // Add has filled these in already, but vehicles copied from another store do not pass through
    // Add; an empty technician or time then falls back to the vehicle's.
    q.addBindValue(Text(d.technician.isEmpty() ? record.technician : d.technician));
    q.addBindValue(Text(d.note));
    q.addBindValue(Text(d.recordedUtc.isEmpty() ? record.recordedUtc : d.recordedUtc));
}

// The calls must follow the order of kCheckColumns, for both kinds of Sink, as with BindDevice.
template <typename Sink>
void BindCheck(Sink& q, const VehicleRecord& record, const VehicleCheck& c) {
    q.addBindValue(Text(c.id));
    q.addBindValue(Text(record.id));
    // NULL for a check without a device: an empty text would be taken as a reference to a device
    // with the id "" and break the foreign key.
    q.addBindValue(TextOrNull(c.deviceId));
    q.addBindValue(Text(c.door));
    q.addBindValue(Value(c.address));
    q.addBindValue(c.sensorIn);
    q.addBindValue(c.sensorOut);
    q.addBindValue(c.manualIn);
    q.addBindValue(c.manualOut);
    q.addBindValue(Value(c.accuracyPercent));
    q.addBindValue(c.durationMs);
    q.addBindValue(TextOrNull(c.csvName));
    q.addBindValue(Text(c.technician.isEmpty() ? record.technician : c.technician));
    q.addBindValue(Text(c.recordedUtc.isEmpty() ? record.recordedUtc : c.recordedUtc));
}

// buildTrip binds its five vehicle values in this order, and the staging statement copies by these
// names.
const char* const kVehicleColumns = "id, fleet_number, technician, note, recorded_utc";

// PostgreSQL: a push first stages its vehicles in temporary tables of the session (by COPY, the
// server's fast path for many rows), then moves each vehicle into the real tables in a
// transaction of its own by one prepared statement: the vehicle unless its id is there, and its
// devices and checks only when the vehicle went in. It answers 1 when it stored the vehicle, 0
// when the id was there.
const char* const kStageTables[] = {"configutil_stage_vehicles", "configutil_stage_devices",
                                    "configutil_stage_checks"};

// Run once for each connection, as temporary tables and prepared statements live as long as the
// session. LIKE takes over columns and NOT NULL but neither keys nor indexes, hence the three
// indexes. In the move, v yields the id only when the insert went through: for an id already there
// v is empty, EXISTS is false, no device or check is added and the count is 0. Foreign keys are
// checked at the end of the statement, so all three inserts fit into one.
QStringList ServerStageStatements() {
    const QString vehicles = QLatin1String(kVehicleColumns);
    const QString devices = QLatin1String(kDeviceColumns);
    const QString checks = QLatin1String(kCheckColumns);
    return {QStringLiteral("CREATE TEMP TABLE configutil_stage_vehicles (LIKE vehicles)"),
            QStringLiteral("CREATE TEMP TABLE configutil_stage_devices (LIKE devices)"),
            QStringLiteral("CREATE TEMP TABLE configutil_stage_checks (LIKE checks)"),
            QStringLiteral("CREATE INDEX ON configutil_stage_vehicles (id)"),
            QStringLiteral("CREATE INDEX ON configutil_stage_devices (vehicle_id)"),
            QStringLiteral("CREATE INDEX ON configutil_stage_checks (vehicle_id)"),
            QStringLiteral(
                "PREPARE configutil_copy_staged (text) AS "
                "WITH v AS (INSERT INTO vehicles (%1) SELECT %1 FROM configutil_stage_vehicles "
                "WHERE id = $1 ON CONFLICT (id) DO NOTHING RETURNING id), "
                "d AS (INSERT INTO devices (%2) SELECT %2 FROM configutil_stage_devices "
                "WHERE vehicle_id = $1 AND EXISTS (SELECT 1 FROM v)), "
                "c AS (INSERT INTO checks (%3) SELECT %3 FROM configutil_stage_checks "
                "WHERE vehicle_id = $1 AND EXISTS (SELECT 1 FROM v)) "
                "SELECT COUNT(*) FROM v")
                .arg(vehicles, devices, checks)};
}

// Rows for a staging table, either as COPY's text format (tab between fields, \N for NULL,
// backslash escapes) or as the VALUES list of an INSERT, each value formatted and escaped by the
// connection's driver as Qt formats bound values.
class StageRows {
public:
    // A null driver chooses COPY's text, a driver chooses SQL literals; the choice holds for all
    // rows of the object.
    explicit StageRows(const QSqlDriver* literalsOf) : driver_(literalsOf) {}
    void addBindValue(const QVariant& value) {
        if (driver_) {
            // The field carries the value's type even when it is null, so the driver can choose
            // the right quoting.
            QSqlField field(QString(), value.metaType());
            field.setValue(value);
            row_ += (fields_++ == 0 ? QStringLiteral("(") : QStringLiteral(",")) +
                    driver_->formatValue(field);
            return;
        }
        if (fields_++ > 0) {
            row_ += QLatin1Char('\t');
        }
        // Tested before the text case, because NULL and the empty text are different fields to
        // COPY: \N against nothing between the tabs.
        if (value.isNull()) {
            row_ += QStringLiteral("\\N");
        } else if (value.metaType().id() == QMetaType::QString) {
            // Only texts can hold characters that COPY would misread; the other values bound here
            // are numbers.
            appendEscaped(*static_cast<const QString*>(value.constData()));
        } else {
            row_ += value.toString();
        }
    }
    // An object without a finished row has an empty Text() and Rows() of 0, by which copyOnServer
    // knows to leave the table out.
    void EndRow() {
        if (driver_) {
            text_ += (text_.isEmpty() ? QString() : QStringLiteral(",")) + row_ + QLatin1Char(')');
        } else {
            text_ += row_ + QLatin1Char('\n');
        }
        row_.clear();
        fields_ = 0;
        ++rows_;
    }
    const QString& Text() const { return text_; }
    int Rows() const { return rows_; }

private:
    // COPY's text format: backslash, newline, carriage return and tab escaped; the runs between
    // them appended whole.
    void appendEscaped(const QString& text) {
        // run marks the first character not yet written. For a, tab, b the loop writes a, then a
        // backslash and t, sets run to b, and the append after the loop writes b.
        const QChar* run = text.constData();
        const QChar* const end = run + text.size();
        for (const QChar* c = run; c != end; ++c) {
            const char16_t u = c->unicode();
            if (u != '\\' && u != '\n' && u != '\r' && u != '\t') {
                continue;
            }
            row_.append(run, c - run);
            row_ += QLatin1Char('\\');
            row_ += QLatin1Char(u == '\\' ? '\\' : u == '\n' ? 'n' : u == '\r' ? 'r' : 't');
            run = c + 1;
        }
        row_.append(run, end - run);
    }

    const QSqlDriver* driver_;
    QString row_;
    QString text_;
    int fields_ = 0;
    int rows_ = 0;
};

// libpq on the connection of Qt's QPSQL driver, for what Qt Sql does not offer: COPY FROM STDIN,
// and a query sent without waiting for its results. Reached through the libpq that driver has
// loaded: linking libpq here would load it, and what it needs, at every start of the programs.
// Where it is not there (another driver, Windows), Ready() is false.
class PgRaw {
public:
    // conn_ is borrowed from Qt's driver, which goes on owning it: this class does not close it,
    // and it must not outlive the QSqlDatabase's connection.
    explicit PgRaw(const QSqlDatabase& db) {
        const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
        // Qt names the handle's type by libpq's struct: "pg_conn*" (its typedef: "PGconn*").
        const char* type = handle.typeName();
        // The type name is compared because the handle is a bare pointer in a QVariant; another
        // driver's pointer read as libpq's would crash in the first call.
        if (Pq().ok && handle.isValid() &&
            (qstrcmp(type, "pg_conn*") == 0 || qstrcmp(type, "PGconn*") == 0)) {
            conn_ = *static_cast<void* const*>(handle.constData());
        }
    }
    // CopyIn, Send and Results use conn_ without a check, so they need Ready() to have been true.
    bool Ready() const { return conn_ != nullptr; }

    // COPY statement FROM STDIN with data (COPY's text format).
    bool CopyIn(const QString& statement, const QByteArray& data, QString* why) {
        const Api& pq = Pq();
        void* result = pq.exec(conn_, statement.toUtf8().constData());
        // If the server refused the statement there is no COPY to feed; the data is then skipped
        // and the loop below just clears what is left.
        bool ok = pq.status(result) == kCopyIn;
        pq.clear(result);
        if (ok) {
            ok = pq.putData(conn_, data.constData(), static_cast<int>(data.size())) == 1;
            // The COPY must be ended even when the data failed, or the connection would stay in
            // copy mode. A text instead of null tells the server to fail the COPY, so no part of
            // the rows stays; the last "&& ok" keeps the earlier failure.
            ok = pq.putEnd(conn_, ok ? nullptr : "the data could not be sent") == 1 && ok;
        }
        // The COPY's own result, then the end of its results.
        while (void* r = pq.getResult(conn_)) {
            // After a failure the loop goes on and clears the other results: libpq takes no new
            // command until getResult has returned null.
            ok = ok && pq.status(r) == kCommandOk;
            pq.clear(r);
        }
        if (!ok) {
            *why = QString::fromUtf8(pq.errorMessage(conn_)).trimmed();
        }
        return ok;
    }

    // Sends a query of one or more statements; their results are read by Results.
    bool Send(const QString& statements, QString* why) {
        // The connection must have no results left to read, and after a success they all have to
        // be read before anything else is sent.
        if (Pq().sendQuery(conn_, statements.toUtf8().constData()) == 1) {
            return true;
        }
        *why = QString::fromUtf8(Pq().errorMessage(conn_)).trimmed();
        return false;
    }
    // Waits for the results of what Send sent, in order, each given to each(ok, first value)
    // until it returns false or one failed (then *why says why); reads them all in any case.
    void Results(const std::function<bool(bool ok, const char* value)>& each, QString* why) {
        const Api& pq = Pq();
        // Once going is false the loop still fetches and clears, so the connection is free for the
        // next command whatever the callback decided.
        bool going = true;
        while (void* r = pq.getResult(conn_)) {
            if (going) {
                const int status = pq.status(r);
                const bool ok = status == kCommandOk || status == kTuplesOk;
                if (!ok) {
                    *why = QString::fromUtf8(pq.resultError(r)).trimmed();
                }
                // The value belongs to the result r and is gone after the clear below, so the
                // callback has to use it at once. A failed result is still handed over, with null,
                // and then ends the calls.
                going = each(ok, ok && pq.ntuples(r) > 0 ? pq.value(r, 0, 0) : nullptr) && ok;
            }
            pq.clear(r);
        }
    }

private:
    // libpq's ExecStatusType values.
    static constexpr int kCommandOk = 1;
    static constexpr int kTuplesOk = 2;
    static constexpr int kCopyIn = 4;
    // Pointers to libpq's functions with its structs as void*, since its header is not included.
    // ok is set only when all of them were found.
    struct Api {
        void* (*exec)(void*, const char*) = nullptr;
        int (*sendQuery)(void*, const char*) = nullptr;
        int (*status)(const void*) = nullptr;
        int (*ntuples)(const void*) = nullptr;
        char* (*value)(const void*, int, int) = nullptr;
        char* (*resultError)(const void*) = nullptr;
        void (*clear)(void*) = nullptr;
        int (*putData)(void*, const char*, int) = nullptr;
        int (*putEnd)(void*, const char*) = nullptr;
        void* (*getResult)(void*) = nullptr;
        char* (*errorMessage)(const void*) = nullptr;
        bool ok = false;
    };
    static const Api& Pq() {
        // Looked up once, and the answer, a failure too, holds for the rest of the run. The first
        // PgRaw therefore has to come after Qt has opened its PostgreSQL connection, as otherwise
        // libpq would not be found yet.
        static const Api api = [] {
            Api a;
#ifdef Q_OS_UNIX
            // With RTLD_NOLOAD dlopen gives a handle only if the library is in the process
            // already; it does not load it.
            void* lib = dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD);
            if (lib == nullptr) {
                return a;
            }
            const auto get = [lib](auto& f, const char* name) {
                // The cast takes its target type from the field it fills, so each signature is
                // written once, in Api. The chain below stops at the first name not found and
                // leaves ok false.
                f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(lib, name));
                return f != nullptr;
            };
            a.ok = get(a.exec, "PQexec") && get(a.sendQuery, "PQsendQuery") &&
                   get(a.status, "PQresultStatus") && get(a.ntuples, "PQntuples") &&
                   get(a.value, "PQgetvalue") && get(a.resultError, "PQresultErrorMessage") &&
                   get(a.clear, "PQclear") && get(a.putData, "PQputCopyData") &&
                   get(a.putEnd, "PQputCopyEnd") && get(a.getResult, "PQgetResult") &&
                   get(a.errorMessage, "PQerrorMessage");
#endif
            return a;
        }();
        return api;
    }
    void* conn_ = nullptr;
};

}  // namespace

// USER is the usual variable on Unix, USERNAME on Windows; the last fallback keeps the name from
// being empty.
QString DefaultTechnician() {
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty()) {
        name = qEnvironmentVariable("USERNAME");
    }
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

// An empty text means that nothing is configured; Open then takes DefaultFile().
QString RecordsLocation(const TIniFile& ini) {
    return QString::fromStdString(ini.ReadString(kRecordsSection, kRecordsDbKey, std::string()));
}

QString RecordsTechnician(const TIniFile& ini) {
    const QString name =
        QString::fromStdString(ini.ReadString(kRecordsSection, kRecordsTechnicianKey, ""));
    return name.isEmpty() ? DefaultTechnician() : name;
}

// What belongs to one connection, made anew by each Open and dropped by Close, so no prepared
// query or staging state is carried over to another database.
struct RecordStore::Impl {
    // The name under which Qt registers the connection; removeDatabase needs it after everything
    // else here is gone.
    QString connection;
    QSqlDatabase db;
    // Prepared statements kept for the connection's life: multi-row inserts by row count.
    std::map<std::pair<int, int>, QSqlQuery> inserts;
    // PostgreSQL: the push's staging tables and statement are made on this connection.
    bool staged = false;
    // The vehicles of SendMany, and what became of each; pending: their moves are still on the
    // server (FinishMany reads their results).
    struct Trip {
        std::vector<VehicleRecord> records;
        // outcomes[i] belongs to records[i]; both have the same length once SendMany has started.
        std::vector<CopyOutcome> outcomes;
        QString error;
        bool pending = false;
        // A server's statements for the records from builtFrom on: the staging tables' rows
        // (COPY's text or INSERT's VALUES) and the moves.
        std::size_t builtFrom = kNotBuilt;
        // Remembers in which form the stage texts were written, as COPY's text cannot be sent by
        // INSERT nor the other way round.
        bool viaCopy = false;
        QString stage[3];
        int stageRows[3] = {0, 0, 0};
        QString moves;
    };
    // The largest size_t can be no index of a record, so it differs from every start and makes
    // copyOnServer build the statements.
    static constexpr std::size_t kNotBuilt = static_cast<std::size_t>(-1);
    // The trip sent (SendMany) and the one prepared next (PrepareMany).
    Trip trip;
    Trip next;
    QSqlQuery vehicleInsert;
    QSqlQuery vehicleCopy;
    // Prepares a query on its first use and hands the same one back later, so a push of many
    // vehicles has its statements parsed once. ok tells the caller whether the preparing worked.
    QSqlQuery& prepared(QSqlQuery& q, const QString& sql, bool& ok) {
        ok = true;
        if (q.lastQuery().isEmpty()) {
            q = QSqlQuery(db);
            ok = q.prepare(sql);
        }
        return q;
    }
};

QString RecordStore::DefaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/configutil/records.sqlite");
}

// Looks at the scheme alone; whether the rest is usable is for openServer to say. Any other text
// is taken as a file path.
bool RecordStore::IsServerUrl(const QString& location) {
    return location.startsWith(QStringLiteral("postgresql:"), Qt::CaseInsensitive) ||
           location.startsWith(QStringLiteral("postgres:"), Qt::CaseInsensitive);
}

RecordStore::RecordStore() = default;

RecordStore::~RecordStore() {
    Close();
}

// d_ is null before the first Open and after Close, so this has to come before any use of d_->db.
bool RecordStore::IsOpen() const {
    return d_ && d_->db.isOpen();
}

void RecordStore::Close() {
    if (!d_) {
        return;
    }
    // Copied first, because d_ is gone when the name is needed. The kept queries and the database
    // handle are then released before removeDatabase: Qt warns and leaves them broken if any of
    // them is still alive at that point.
    const QString name = d_->connection;
    d_->inserts.clear();
    d_->staged = false;
    d_->vehicleInsert = QSqlQuery();
    d_->vehicleCopy = QSqlQuery();
    d_->db.close();
    d_->db = QSqlDatabase();
    d_.reset();
    QSqlDatabase::removeDatabase(name);
}

// Can be called again on an open store: the old connection is closed and the flags of the last one
// are reset first. When it fails the store is closed and the reason is in error_.
bool RecordStore::Open(const QString& location) {
    Close();
    error_.clear();
    unreachable_ = false;
    readOnly_ = false;
    schema_ = 0;
    server_ = IsServerUrl(location);
    location_ = location.isEmpty() ? DefaultFile() : location;
    d_ = std::make_unique<Impl>();
    // A name of its own for each connection, so that several stores can be open at once, as in
    // Push, without replacing each other in Qt's registry.
    d_->connection = QStringLiteral("records-") + NewId();
    const bool opened = server_ ? openServer(location_) : openSqlite(location_);
    if (!opened || !prepare()) {
        const QString why = error_;
        Close();
        error_ = why;
        return false;
    }
    return true;
}

bool RecordStore::openSqlite(const QString& path) {
    const QFileInfo file(path);
    // SQLite makes a missing file but not a missing folder.
    if (!QDir().mkpath(file.absolutePath())) {
        error_ = Args(TrCore("RecordStore", "records database %1: cannot make the folder %2"),
                      {path, file.absolutePath()});
        return false;
    }
    d_->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d_->connection);
    if (!d_->db.isValid()) {
        error_ =
            Args(TrCore("RecordStore", "records database %1: Qt's SQLite driver is not installed"),
                 {path});
        return false;
    }
    d_->db.setDatabaseName(path);
    // Milliseconds to wait for another program's lock before giving up; the queueing of writers in
    // begin() depends on it.
    d_->db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!d_->db.open()) {
        return fail(Args(TrCore("RecordStore", "records database %1: cannot open it"), {path}),
                    d_->db.lastError());
    }
    return true;
}

bool RecordStore::openServer(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    // The path begins with the slash, so fewer than 2 characters means that no database is named.
    if (!url.isValid() || url.path().size() < 2) {
        error_ =
            Args(TrCore("RecordStore",
                        "records database URL %1 is no postgresql://user@host[:port]/database"),
                 {text});
        return false;
    }
    // The message leaves out the URL, unlike the others here, because the URL holds the password.
    if (!url.password().isEmpty()) {
        error_ =
            Tr(TrCore("RecordStore",
                      "the records database URL carries a password; the program never keeps one: "
                      "leave it out of the URL and put it into ~/.pgpass, where the PostgreSQL "
                      "client library reads it"));
        return false;
    }
    QString host = url.host();
    // -1 stands for no port in the URL; setPort is then not called and the driver's default
    // applies.
    int port = url.port(-1);
    QStringList options = {QStringLiteral("connect_timeout=5")};
    const QUrlQuery query(url);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host")) {
            host = value;
        } else if (key == QLatin1String("port")) {
            port = value.toInt();
        } else if (key == QLatin1String("password") || key == QLatin1String("passfile")) {
            error_ =
                Tr(TrCore("RecordStore",
                          "the records database URL carries a password; the program never keeps "
                          "one: leave it out of the URL and put it into ~/.pgpass, where the "
                          "PostgreSQL client library reads it"));
            return false;
        } else if (key == QLatin1String("sslmode") || key == QLatin1String("connect_timeout") ||
                   key == QLatin1String("application_name")) {
            options.append(key + QLatin1Char('=') + value);
        } else {
            // A parameter not known here is refused rather than dropped, so a misspelt setting
            // does not go unnoticed.
            error_ = Args(TrCore("RecordStore", "records database URL %1: unknown parameter %2"),
                          {text, key});
            return false;
        }
    }
    d_->db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), d_->connection);
    if (!d_->db.isValid()) {
        error_ =
            Args(TrCore("RecordStore",
                        "records database %1: Qt's PostgreSQL driver is not installed (Debian: "
                        "libqt6sql6-psql)"),
                 {text});
        // Without the driver this machine cannot reach the server at all (the Windows package
        // has none): a record is kept in the local file, as for a server that does not answer.
        unreachable_ = true;
        return false;
    }
    // Without the leading slash: "/records" names the database "records".
    d_->db.setDatabaseName(url.path(QUrl::FullyDecoded).mid(1));
    d_->db.setHostName(host);
    if (port > 0) {
        d_->db.setPort(port);
    }
    d_->db.setUserName(url.userName(QUrl::FullyDecoded));
    d_->db.setConnectOptions(options.join(QLatin1Char(';')));
    if (!d_->db.open()) {
        // Tells the caller that the server was the obstacle and not the text of the URL. Any
        // failure to connect counts, a refused login included.
        unreachable_ = true;
        return fail(Args(TrCore("RecordStore", "records server %1 cannot be reached"), {text}),
                    d_->db.lastError());
    }
    return true;
}

// The schema found decides: newer, read-only; older or none, migrated.
bool RecordStore::prepare() {
    // A new database has no schema_version table: schema_ stays 0 and migrate() at the end builds
    // everything.
    QSqlQuery q(d_->db);
    if (d_->db.tables().contains(QStringLiteral("schema_version"))) {
        if (!q.exec(QStringLiteral("SELECT MAX(version) FROM schema_version")) || !q.next()) {
            return fail(
                Args(TrCore("RecordStore", "records database %1: cannot read its schema version"),
                     {location_}),
                q.lastError());
        }
        schema_ = q.value(0).toInt();
        // Ends the SELECT; on SQLite a statement still open would stand in the way of the journal
        // mode change below.
        q.finish();
    }
    if (schema_ > kSchemaVersion) {
        readOnly_ = true;
        if (server_) {
            // Makes the server itself refuse writes in this session, besides refuseWrite() on this
            // side.
            q.exec(QStringLiteral("SET default_transaction_read_only = on"));
        } else {
            // Nothing of this connection may change the file, not even the journal mode.
            d_->db.close();
            d_->db.setConnectOptions(
                QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY"));
            if (!d_->db.open()) {
                return fail(
                    Args(TrCore("RecordStore", "records database %1: cannot open it"), {location_}),
                    d_->db.lastError());
            }
        }
        return true;
    }
    if (!server_) {
        // WAL: readers never wait for a writer, and one writer waits for another (busy time-out)
        // instead of failing.
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next()) {
            return fail(
                Args(TrCore("RecordStore", "records database %1: cannot use it"), {location_}),
                q.lastError());
        }
        q.finish();
        // SQLite checks foreign keys only where a connection asks for it. Without this, ON DELETE
        // CASCADE would do nothing. It has no effect inside a transaction, so it must come before
        // migrate().
        if (!q.exec(QStringLiteral("PRAGMA foreign_keys=ON"))) {
            return fail(
                Args(TrCore("RecordStore", "records database %1: cannot use it"), {location_}),
                q.lastError());
        }
    }
    return schema_ == kSchemaVersion || migrate();
}

// All steps run in one transaction, which both databases can undo with their CREATE statements, so
// a failure midway leaves the schema at the version it had.
bool RecordStore::migrate() {
    if (!begin()) {
        return false;
    }
    QSqlQuery q(d_->db);
    const auto run = [&](const QString& sql) {
        if (!q.exec(sql)) {
            fail(Args(TrCore("RecordStore",
                             "records database %1: cannot bring its schema up to date"),
                      {location_}),
                 q.lastError());
            rollback();
            return false;
        }
        return true;
    };
    if (server_ && !run(QStringLiteral("SELECT pg_advisory_xact_lock(7301)"))) {
        return false;  // two programs migrating at once: the second waits here
    }
    // The version is read again under the lock, since another program may have migrated after
    // prepare() looked. COALESCE turns the empty table of a new database into 0.
    if (!run(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version ("
                            " version INTEGER PRIMARY KEY, applied_utc TEXT NOT NULL)")) ||
        !run(QStringLiteral("SELECT COALESCE(MAX(version), 0) FROM schema_version")) || !q.next()) {
        return false;
    }
    schema_ = q.value(0).toInt();
    q.finish();
    if (schema_ > kSchemaVersion) {
        // Another program moved it on meanwhile.
        rollback();
        readOnly_ = true;
        return true;
    }
    const auto& migrations = Migrations();
    // Migration n is at index n - 1: from version 0 the loop begins with migrations[0], and with
    // nothing left to do it does not run, so that the commit just ends the transaction.
    for (int n = schema_ + 1; n <= static_cast<int>(migrations.size()); ++n) {
        for (const char* statement : migrations[static_cast<std::size_t>(n - 1)]) {
            if (!run(QString::fromLatin1(statement))) {
                return false;
            }
        }
        // One row for each version reached, in the same transaction as its statements; the highest
        // is the schema's version.
        q.prepare(
            QStringLiteral("INSERT INTO schema_version (version, applied_utc) VALUES (?, ?)"));
        q.addBindValue(n);
        q.addBindValue(NowUtc());
        if (!q.exec()) {
            fail(Args(TrCore("RecordStore",
                             "records database %1: cannot bring its schema up to date"),
                      {location_}),
                 q.lastError());
            rollback();
            return false;
        }
    }
    if (!commit()) {
        return false;
    }
    schema_ = kSchemaVersion;
    return true;
}

// True means refused, with the reason in error_. Calls that write ask this first, before they
// begin a transaction.
bool RecordStore::refuseWrite() {
    if (!IsOpen()) {
        error_ = Tr(TrCore("RecordStore", "the records database is not open"));
        return true;
    }
    if (readOnly_) {
        error_ =
            Args(TrCore("RecordStore",
                        "records database schema %1 is newer than this program's %2; not changed"),
                 {QString::number(schema_), QString::number(kSchemaVersion)});
        return true;
    }
    return false;
}

// Returns false in every case, so a caller can set the reason and leave in one statement.
bool RecordStore::fail(const QString& what, const QSqlError& error) {
    QString why = error.text().trimmed();
    if (why.isEmpty()) {
        why = Tr(TrCore("RecordStore", "no reason given"));
    }
    error_ = what + QStringLiteral(": ") + why;
    return false;
}

bool RecordStore::begin() {
    QSqlQuery q(d_->db);
    // SQLite: the write lock at once, so two writers queue on the busy time-out instead of one
    // failing when it moves from reading to writing.
    if (!q.exec(server_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"))) {
        return fail(Args(TrCore("RecordStore", "records database %1: cannot begin a transaction"),
                         {location_}),
                    q.lastError());
    }
    return true;
}

// After a failed COMMIT the transaction may still be open, and the next BEGIN would then fail; the
// rollback clears it.
bool RecordStore::commit() {
    QSqlQuery q(d_->db);
    if (!q.exec(QStringLiteral("COMMIT"))) {
        fail(Args(TrCore("RecordStore", "records database %1: the transaction was not committed"),
                  {location_}),
             q.lastError());
        rollback();
        return false;
    }
    return true;
}

// Its own result is ignored, and error_ is left alone, so the reason that led to the rollback is
// what the user sees.
void RecordStore::rollback() {
    QSqlQuery q(d_->db);
    q.exec(QStringLiteral("ROLLBACK"));
}

// Fills the gaps in the caller's record itself, so the ids and times given here can be read from
// it afterwards. The vehicle comes first because its devices and checks inherit its technician and
// time.
bool RecordStore::Add(VehicleRecord& record) {
    if (refuseWrite()) {
        return false;
    }
    if (record.id.isEmpty()) {
        record.id = NewId();
    }
    if (record.recordedUtc.isEmpty()) {
        record.recordedUtc = NowUtc();
    }
    if (record.technician.isEmpty()) {
        record.technician = DefaultTechnician();
    }
    for (VehicleDevice& device : record.devices) {
        if (device.id.isEmpty()) {
            device.id = NewId();
        }
        if (device.technician.isEmpty()) {
            device.technician = record.technician;
        }
        if (device.recordedUtc.isEmpty()) {
            device.recordedUtc = record.recordedUtc;
        }
    }
    // deviceId is not filled in: a check that belongs to a device must name the device's id, so
    // the caller has to choose that id before calling Add.
    for (VehicleCheck& check : record.checks) {
        if (check.id.isEmpty()) {
            check.id = NewId();
        }
        if (check.technician.isEmpty()) {
            check.technician = record.technician;
        }
        if (check.recordedUtc.isEmpty()) {
            check.recordedUtc = record.recordedUtc;
        }
    }
    // Without skipping, an id that is already stored fails on the primary key and nothing is
    // changed.
    return insert(record, false, nullptr);
}

// Builds the next trip while the one sent may still be running on the server; it therefore must
// not send anything over the connection. For a local file it just keeps the records.
void RecordStore::PrepareMany(std::vector<VehicleRecord> records) {
    Impl::Trip& next = d_->next;
    next = Impl::Trip();
    next.records = std::move(records);
    if (server_ && IsOpen() && !readOnly_) {
        buildTrip(true, 0);
    }
}

// The trip sent before must have been through FinishMany: its records and outcomes are replaced
// here, and its results would be left unread on the connection.
void RecordStore::SendMany() {
    Impl::Trip& trip = d_->trip;
    trip = std::move(d_->next);
    d_->next = Impl::Trip();
    // Each vehicle counts as failed until its own transaction has proved otherwise, so an early
    // return needs no more bookkeeping.
    trip.outcomes.assign(trip.records.size(), CopyOutcome::Failed);
    trip.error.clear();
    trip.pending = false;
    if (refuseWrite()) {
        trip.error = error_;
        return;
    }
    if (!server_) {
        // One transaction for each vehicle: a failure leaves the others untouched, and the first
        // reason is the one kept.
        for (std::size_t i = 0; i < trip.records.size(); ++i) {
            bool wasThere = false;
            if (insert(trip.records[i], true, &wasThere)) {
                trip.outcomes[i] = wasThere ? CopyOutcome::WasThere : CopyOutcome::Copied;
            } else if (trip.error.isEmpty()) {
                trip.error = error_;
            }
        }
        return;
    }
    const int done = copyOnServer(0, true);
    // Any other value means that the try is over already, as without COPY or after an error in the
    // staging, and the vehicles after the failed one are tried again at once.
    if (done != kMovesSent) {
        copyTheRest(0, done);
    }
}

std::vector<RecordStore::CopyOutcome> RecordStore::FinishMany(QString* firstError) {
    Impl::Trip& trip = d_->trip;
    if (trip.pending) {
        // Cleared first, so a second call returns the same outcomes without waiting for results
        // that have been read.
        trip.pending = false;
        copyTheRest(0, finishMoves(0));
    }
    // The first reason of a whole push is kept: a text already there from an earlier trip is not
    // replaced.
    if (firstError && firstError->isEmpty()) {
        *firstError = trip.error;
    }
    return trip.outcomes;
}

// After a try from `from` that stored `done` vehicles of the trip: unless that was all of them,
// the one after failed and those after it were not run; they are sent again, each try a round
// trip, until the trip is through or the server has gone away.
void RecordStore::copyTheRest(std::size_t from, int done) {
    Impl::Trip& trip = d_->trip;
    // With 5 vehicles and 2 stored, number 2 failed: from becomes 3 and the next try covers 3 and
    // 4. If both go in, 3 + 2 = 5 ends the loop. The failed one is skipped, so each round moves on
    // by at least one.
    while (from + static_cast<std::size_t>(done) < trip.records.size()) {
        if (trip.error.isEmpty()) {
            trip.error = error_;
        }
        // Tells a vehicle that the server refused from a lost connection, after which each further
        // try would only run into the same error.
        if (!Alive()) {
            return;  // the server went away: the rest would fail alike
        }
        from += static_cast<std::size_t>(done) + 1;
        if (from >= trip.records.size()) {
            return;
        }
        done = copyOnServer(from, false);
    }
}

// The server's statements for the records of the next trip or the one sent, from `from` on (no
// use of the connection).
void RecordStore::buildTrip(bool next, std::size_t from) {
    Impl::Trip& t = next ? d_->next : d_->trip;
    // Both must hold: copyFill_ allows COPY and libpq can be reached. Otherwise the rows are
    // written as VALUES lists, with literals from the driver.
    t.viaCopy = copyFill_ && PgRaw(d_->db).Ready();
    t.builtFrom = from;
    const QSqlDriver* literals = t.viaCopy ? nullptr : d_->db.driver();
    StageRows vehicles(literals);
    StageRows devices(literals);
    StageRows checks(literals);
    t.moves.clear();
    for (std::size_t i = from; i < t.records.size(); ++i) {
        const VehicleRecord* record = &t.records[i];
        vehicles.addBindValue(Text(record->id));
        vehicles.addBindValue(Text(record->fleetNumber));
        vehicles.addBindValue(Text(record->technician));
        vehicles.addBindValue(Text(record->note));
        vehicles.addBindValue(Text(record->recordedUtc));
        vehicles.EndRow();
        for (const VehicleDevice& d : record->devices) {
            BindDevice(devices, *record, d);
            devices.EndRow();
        }
        for (const VehicleCheck& c : record->checks) {
            BindCheck(checks, *record, c);
            checks.EndRow();
        }
        // The id becomes part of an SQL text even when the rows go by COPY, so it is always quoted
        // by the driver.
        StageRows id(d_->db.driver());
        id.addBindValue(Text(record->id));
        id.EndRow();
        // Gives BEGIN;EXECUTE configutil_copy_staged('id');COMMIT; for each vehicle. Without the
        // explicit transactions the server would treat the whole query as one, and a late failure
        // would undo the vehicles before it.
        t.moves += QStringLiteral("BEGIN;EXECUTE configutil_copy_staged") + id.Text() +
                   QStringLiteral(";COMMIT;");
    }
    // The same order as kStageTables and the column lists in copyOnServer, which go by this index.
    const StageRows* rows[] = {&vehicles, &devices, &checks};
    for (std::size_t i = 0; i < 3; ++i) {
        t.stage[i] = rows[i]->Text();
        t.stageRows[i] = rows[i]->Rows();
    }
}

// Stages the trip's records from `from` on (one COPY a table, or INSERTs where libpq's COPY
// cannot be reached), then sends every record's transaction (BEGIN; EXECUTE the vehicle's move;
// COMMIT) in one query. The server runs them in order and stops at the first error, leaving that
// vehicle's transaction aborted, which is rolled back. Returns how many were stored (or found
// there) before the first failure, their outcomes set; or kMovesSent when `sendOnly` and libpq
// could take the query without waiting (finishMoves then reads its results).
int RecordStore::copyOnServer(std::size_t from, bool sendOnly) {
    Impl::Trip& trip = d_->trip;
    QSqlQuery q(d_->db);
    // 0 tells the caller that nothing was stored by this try; copyTheRest then takes the first
    // vehicle of it as the failed one.
    const auto failed = [&](const QSqlError& error) {
        fail(Args(TrCore("RecordStore", "records database %1: the vehicle was not stored"),
                  {location_}),
             error);
        return 0;
    };
    // The tables and the statement last as long as the session, and making them twice would be an
    // error.
    if (!d_->staged) {
        for (const QString& statement : ServerStageStatements()) {
            if (!q.exec(statement)) {
                return failed(q.lastError());
            }
        }
        d_->staged = true;
    }
    // A try after a failure starts at another vehicle than the one PrepareMany built for, so its
    // statements are made anew.
    if (trip.builtFrom != from) {
        buildTrip(false, from);
    }
    PgRaw raw(d_->db);
    const bool viaCopy = trip.viaCopy;
    // The rows of the try before are still there, since the moves only copy them; left in place, a
    // vehicle sent again would find its devices and checks twice.
    if (!q.exec(QStringLiteral("DELETE FROM configutil_stage_vehicles;"
                               "DELETE FROM configutil_stage_devices;"
                               "DELETE FROM configutil_stage_checks"))) {
        return failed(q.lastError());
    }
    q.finish();
    const char* const columns[] = {kVehicleColumns, kDeviceColumns, kCheckColumns};
    for (std::size_t t = 0; t < 3; ++t) {
        // A trip without devices or checks has nothing for that table, and an INSERT with an empty
        // VALUES list is no valid SQL.
        if (trip.stageRows[t] == 0) {
            continue;
        }
        const QString into = QLatin1String(kStageTables[t]) + QStringLiteral(" (") +
                             QLatin1String(columns[t]) + QLatin1Char(')');
        if (viaCopy) {
            QString why;
            if (!raw.CopyIn(QStringLiteral("COPY ") + into + QStringLiteral(" FROM STDIN"),
                            trip.stage[t].toUtf8(), &why)) {
                return failed(QSqlError(why, QString(), QSqlError::StatementError));
            }
        } else if (!q.exec(QStringLiteral("INSERT INTO ") + into + QStringLiteral(" VALUES ") +
                           trip.stage[t])) {
            return failed(q.lastError());
        }
    }
    if (viaCopy) {
        // Qt's query would read what is left of the results of the connection's last query
        // when it goes: it goes now, before the moves are sent.
        q.clear();
        QString why;
        if (!raw.Send(trip.moves, &why)) {
            return failed(QSqlError(why, QString(), QSqlError::ConnectionError));
        }
        if (sendOnly) {
            // From here until FinishMany the connection is busy, and no other query may be run on
            // this store.
            trip.pending = true;
            return kMovesSent;
        }
        return finishMoves(from);
    }
    // Results in threes: BEGIN, the move's count, COMMIT.
    const int count = static_cast<int>(trip.records.size() - from);
    // Counts the vehicles whose COMMIT has been answered, so it is also the position of the
    // vehicle in work.
    int done = 0;
    int inserted = 0;
    bool ok = q.exec(trip.moves);
    // exec() stands on the first BEGIN, which is step 0, so step 1 is the first count and step 2
    // its COMMIT. Two vehicles give six results, and the loop ends at step 5 with done at 2. The
    // outcome is set at the COMMIT and not at the count, as a vehicle is stored only then.
    for (int step = 1; ok && done < count; ++step) {
        if (!q.nextResult()) {
            ok = false;
            break;
        }
        if (step % 3 == 1) {
            inserted = q.next() ? q.value(0).toInt() : -1;
        } else if (step % 3 == 2) {
            trip.outcomes[from + static_cast<std::size_t>(done)] =
                inserted == 1 ? CopyOutcome::Copied : CopyOutcome::WasThere;
            ++done;
        }
    }
    if (!ok) {
        // The error is copied before finish() and the rollback, which ends the failed vehicle's
        // aborted transaction and frees the connection for the next try.
        const QSqlError error = q.lastError();
        q.finish();
        rollback();
        failed(error);
    }
    return done;
}

// Reads the results of the moves copyOnServer sent for the trip's records from `from` on, as
// copyOnServer does when it waits for them.
int RecordStore::finishMoves(std::size_t from) {
    // The records must not have changed since the sending, as results are matched to them by
    // position alone.
    Impl::Trip& trip = d_->trip;
    const int count = static_cast<int>(trip.records.size() - from);
    int done = 0;
    int step = 0;
    int inserted = 0;
    QString why;
    PgRaw(d_->db).Results(
        [&](bool ok, const char* value) {
            if (!ok) {
                return false;
            }
            // Results in threes: BEGIN, the move's count, COMMIT.
            switch (step++ % 3) {
                case 1:
                    inserted = value != nullptr ? std::atoi(value) : -1;
                    break;
                case 2:
                    trip.outcomes[from + static_cast<std::size_t>(done)] =
                        inserted == 1 ? CopyOutcome::Copied : CopyOutcome::WasThere;
                    ++done;
                    break;
                default:
                    break;
            }
            return true;
        },
        &why);
    // Fewer than were sent means that one failed or the connection broke; Results has read all
    // that was left, so the rollback can be sent.
    if (done < count) {
        rollback();
        fail(Args(TrCore("RecordStore", "records database %1: the vehicle was not stored"),
                  {location_}),
             QSqlError(why, QString(), QSqlError::StatementError));
    }
    return done;
}

// Stores one vehicle in a transaction of its own. With skipIfThere an id that is already stored
// counts as a success and is reported through wasThere; without it that is a failure.
bool RecordStore::insert(const VehicleRecord& record, bool skipIfThere, bool* wasThere) {
    if (!begin()) {
        return false;
    }
    const auto failed = [this](QSqlQuery& q) {
        // The query's error is read before the rollback. The lambda returns false so that each
        // failing step can leave through it.
        fail(Args(TrCore("RecordStore", "records database %1: the vehicle was not stored"),
                  {location_}),
             q.lastError());
        rollback();
        return false;
    };
    bool ok = true;
    // Two statements are kept, one for Add and one for copying, each prepared when first needed.
    QSqlQuery& v =
        skipIfThere
            ? d_->prepared(d_->vehicleCopy,
                           QStringLiteral("INSERT INTO vehicles (id, fleet_number, technician, "
                                          "note, recorded_utc) VALUES (?, ?, ?, ?, ?) "
                                          "ON CONFLICT (id) DO NOTHING"),
                           ok)
            : d_->prepared(d_->vehicleInsert,
                           QStringLiteral("INSERT INTO vehicles (id, fleet_number, technician, "
                                          "note, recorded_utc) VALUES (?, ?, ?, ?, ?)"),
                           ok);
    if (!ok) {
        return failed(v);
    }
    v.addBindValue(Text(record.id));
    v.addBindValue(Text(record.fleetNumber));
    v.addBindValue(Text(record.technician));
    v.addBindValue(Text(record.note));
    v.addBindValue(Text(record.recordedUtc));
    if (!v.exec()) {
        return failed(v);
    }
    // No row affected means that the id was there. The stored vehicle is neither compared nor
    // updated, and its devices and checks are left alone; the rollback just ends the empty
    // transaction.
    if (skipIfThere && v.numRowsAffected() == 0) {
        rollback();
        if (wasThere) {
            *wasThere = true;
        }
        return true;
    }
    // Called between the steps, while the transaction is open: nothing stored so far is visible to
    // others yet.
    if (hook_) {
        hook_("vehicle");
    }
    // The rows of one table in as few statements as SQLite's limit of bound values allows.
    const auto insertRows = [&](int table, const char* name, const char* columns, int columnCount,
                                std::size_t rows,
                                const std::function<void(QSqlQuery&, std::size_t)>& bind) {
        // 130 rows go in as 60, 60 and 10. A full statement binds 60 times 14 = 840 values, below
        // even the older limit of 999; more columns would call for fewer rows.
        for (std::size_t from = 0; from < rows; from += kRowsPerInsert) {
            const int n = static_cast<int>(std::min<std::size_t>(kRowsPerInsert, rows - from));
            // Kept by table and number of rows, as the text depends on both: full groups share one
            // statement, and each size of a last group gets its own.
            QSqlQuery& q = d_->prepared(d_->inserts[{table, n}],
                                        MultiRowInsert(name, columns, columnCount, n), ok);
            if (!ok) {
                return failed(q);
            }
            for (int i = 0; i < n; ++i) {
                bind(q, from + static_cast<std::size_t>(i));
            }
            if (!q.exec()) {
                return failed(q);
            }
        }
        return true;
    };
    // Devices go in before checks, because a check may refer to a device of the same vehicle and
    // SQLite checks that reference when the row is inserted.
    const bool devicesOk =
        insertRows(0, "devices", kDeviceColumns, kDeviceColumnCount, record.devices.size(),
                   [&](QSqlQuery& q, std::size_t i) { BindDevice(q, record, record.devices[i]); });
    if (!devicesOk) {
        return false;
    }
    if (hook_) {
        hook_("devices");
    }
    const bool checksOk =
        insertRows(1, "checks", kCheckColumns, kCheckColumnCount, record.checks.size(),
                   [&](QSqlQuery& q, std::size_t i) { BindCheck(q, record, record.checks[i]); });
    if (!checksOk) {
        return false;
    }
    if (hook_) {
        hook_("checks");
    }
    return commit();
}

namespace {

// The WHERE condition (without the word) of the vehicles a filter matches, and its values.
QString FilterCondition(const RecordFilter& filter, std::vector<QString>& values) {
    // An empty field of the filter adds no condition. Each value is pushed right beside its "?",
    // so the two orders agree when they are bound by position.
    QStringList where;
    if (!filter.fleetNumber.isEmpty()) {
        QString pattern = filter.fleetNumber.toLower();
        // The backslash is doubled first; done last, it would also double those put before % and
        // _. The text 5_a thus becomes 5\_a and finds just that, not any character in the middle.
        pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        where << QStringLiteral("lower(fleet_number) LIKE ? ESCAPE '\\'");
        values.push_back(QLatin1Char('%') + pattern + QLatin1Char('%'));
    }
    if (!filter.since.isEmpty()) {
        where << QStringLiteral("recorded_utc >= ?");
        // Compared as text, which is a comparison in time as long as since has the same UTC shape
        // as the stored times.
        values.push_back(filter.since);
    }
    if (!filter.technician.isEmpty()) {
        where << QStringLiteral("technician = ?");
        values.push_back(filter.technician);
    }
    // With no condition at all this is empty, and the callers then leave out the word WHERE.
    return where.join(QStringLiteral(" AND "));
}

}  // namespace

std::optional<std::vector<VehicleRecord>> RecordStore::List(const RecordFilter& filter) {
    std::vector<QString> values;
    const QString where = FilterCondition(filter, values);
    return select(where, values, filter.limit);
}

// Counts all vehicles that match; the filter's limit is not applied, so the result can be larger
// than what List returns.
std::optional<long long> RecordStore::Count(const RecordFilter& filter) {
    if (!IsOpen()) {
        error_ = Tr(TrCore("RecordStore", "the records database is not open"));
        return std::nullopt;
    }
    std::vector<QString> values;
    const QString where = FilterCondition(filter, values);
    QSqlQuery q(d_->db);
    q.setForwardOnly(true);
    bool ok = q.prepare(QStringLiteral("SELECT COUNT(*) FROM vehicles") +
                        (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    for (const QString& v : values) {
        q.addBindValue(v);
    }
    ok = ok && q.exec() && q.next();
    if (!ok) {
        fail(Args(TrCore("RecordStore", "records database %1: cannot read it"), {location_}),
             q.lastError());
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

std::optional<VehicleRecord> RecordStore::Load(const QString& id) {
    // Cleared so that the caller can tell two cases apart: nothing returned with an empty error
    // means no such vehicle, with a text the reading failed.
    error_.clear();
    const auto found = select(QStringLiteral("id = ?"), {id}, 0);
    if (!found || found->empty()) {
        return std::nullopt;
    }
    return found->front();
}

// The result is in select()'s order, newest first, not in that of ids, and an id that is not
// stored is simply left out, so it may be shorter than the list asked for.
std::optional<std::vector<VehicleRecord>> RecordStore::LoadMany(const std::vector<QString>& ids) {
    // Answered without a query: an empty IN list is no valid SQL in PostgreSQL.
    if (ids.empty()) {
        return std::vector<VehicleRecord>();
    }
    QString in = QStringLiteral("id IN (?");
    for (std::size_t i = 1; i < ids.size(); ++i) {
        in += QStringLiteral(",?");
    }
    return select(in + QLatin1Char(')'), ids, 0);
}

std::optional<std::vector<VehicleRecord>> RecordStore::select(const QString& where,
                                                              const std::vector<QString>& values,
                                                              int limit) {
    if (!IsOpen()) {
        error_ = Tr(TrCore("RecordStore", "the records database is not open"));
        return std::nullopt;
    }
    // Three queries instead of one join: a vehicle with 4 devices and 6 checks would come back as
    // 24 rows from a join. Here it is 1, 4 and 6, put together by the vehicle's id.
    const QString whereSql = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
    const QString limitSql = limit > 0 ? QStringLiteral(" LIMIT %1").arg(limit) : QString();
    // The same condition, order and limit as the query for the vehicles below. The id breaks ties
    // between equal times, so a limit cuts at the same vehicle in both.
    const QString vehiclesSql = QStringLiteral("SELECT id FROM vehicles") + whereSql +
                                QStringLiteral(" ORDER BY recorded_utc DESC, id DESC") + limitSql;
    // Devices and checks of the vehicles chosen: all of them when nothing is chosen out.
    const QString ofChosen =
        where.isEmpty() && limit <= 0
            ? QString()
            : QStringLiteral(" WHERE vehicle_id IN (") + vehiclesSql + QStringLiteral(")");
    const auto run = [&](QSqlQuery& q, const QString& sql) {
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            return false;
        }
        // Each of the three queries holds the condition once, so each needs all values again.
        // Where the condition is left out there are no values either.
        for (const QString& v : values) {
            q.addBindValue(v);
        }
        return q.exec();
    };
    const auto failed = [this](const QSqlQuery& q) {
        fail(Args(TrCore("RecordStore", "records database %1: cannot read it"), {location_}),
             q.lastError());
        return std::nullopt;
    };

    std::vector<VehicleRecord> list;
    // Maps a vehicle's id to its position in list. Positions stay right while the vector grows;
    // pointers into it would not.
    QHash<QString, std::size_t> index;
    QSqlQuery q(d_->db);
    if (!run(q, QStringLiteral("SELECT id, fleet_number, technician, note, recorded_utc "
                               "FROM vehicles") +
                    whereSql + QStringLiteral(" ORDER BY recorded_utc DESC, id DESC") + limitSql)) {
        return failed(q);
    }
    while (q.next()) {
        VehicleRecord v;
        v.id = q.value(0).toString();
        v.fleetNumber = q.value(1).toString();
        v.technician = q.value(2).toString();
        v.note = q.value(3).toString();
        v.recordedUtc = q.value(4).toString();
        // Must come before the push_back, which moves the id out of v.
        index.insert(v.id, list.size());
        list.push_back(std::move(v));
    }
    if (list.empty()) {
        return list;
    }
    QSqlQuery dq(d_->db);
    if (!run(dq, QStringLiteral("SELECT %1 FROM devices").arg(QLatin1String(kDeviceColumns)) +
                     ofChosen + QStringLiteral(" ORDER BY address, position"))) {
        return failed(dq);
    }
    while (dq.next()) {
        const auto at = index.constFind(dq.value(1).toString());
        // The three queries are not in one transaction, so another program may have added a
        // vehicle after the first; its devices are passed over, as its vehicle is not in the list.
        if (at == index.constEnd()) {
            continue;
        }
        VehicleDevice d;
        d.id = dq.value(0).toString();
        d.position = dq.value(2).toString();
        d.address = dq.value(3).toInt();
        d.description = dq.value(4).toString();
        // baud, debounce and sensitivity may be NULL, which has to stay different from 0.
        d.baud = Optional<int>(dq.value(5));
        d.debounce = Optional<int>(dq.value(6));
        d.mode = dq.value(7).toString();
        d.sensitivity = Optional<int>(dq.value(8));
        // A NULL name or hash reads as an empty text, the form in which TextOrNull took it.
        d.profileName = dq.value(9).toString();
        d.profileHash = dq.value(10).toString();
        d.technician = dq.value(11).toString();
        d.note = dq.value(12).toString();
        d.recordedUtc = dq.value(13).toString();
        list[*at].devices.push_back(std::move(d));
    }
    QSqlQuery cq(d_->db);
    if (!run(cq, QStringLiteral("SELECT %1 FROM checks").arg(QLatin1String(kCheckColumns)) +
                     ofChosen + QStringLiteral(" ORDER BY recorded_utc, door"))) {
        return failed(cq);
    }
    while (cq.next()) {
        const auto at = index.constFind(cq.value(1).toString());
        // A check of a vehicle stored after the first query is passed over in the same way.
        if (at == index.constEnd()) {
            continue;
        }
        VehicleCheck c;
        c.id = cq.value(0).toString();
        c.deviceId = cq.value(2).toString();
        c.door = cq.value(3).toString();
        c.address = Optional<int>(cq.value(4));
        c.sensorIn = cq.value(5).toInt();
        c.sensorOut = cq.value(6).toInt();
        c.manualIn = cq.value(7).toInt();
        c.manualOut = cq.value(8).toInt();
        c.accuracyPercent = Optional<double>(cq.value(9));
        c.durationMs = cq.value(10).toLongLong();
        c.csvName = cq.value(11).toString();
        c.technician = cq.value(12).toString();
        c.recordedUtc = cq.value(13).toString();
        list[*at].checks.push_back(std::move(c));
    }
    return list;
}

// Oldest first, so Push works through its trips from the oldest vehicles on, and an interrupted
// push leaves the newest to be sent.
std::optional<std::vector<QString>> RecordStore::VehicleIds() {
    if (!IsOpen()) {
        error_ = Tr(TrCore("RecordStore", "the records database is not open"));
        return std::nullopt;
    }
    QSqlQuery q(d_->db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT id FROM vehicles ORDER BY recorded_utc, id"))) {
        fail(Args(TrCore("RecordStore", "records database %1: cannot read it"), {location_}),
             q.lastError());
        return std::nullopt;
    }
    std::vector<QString> ids;
    while (q.next()) {
        ids.push_back(q.value(0).toString());
    }
    return ids;
}

// The order of the result is fixed: vehicles, devices, checks. Each is a query of its own, so the
// numbers may differ by what was written in between.
std::optional<std::vector<long long>> RecordStore::Counts() {
    if (!IsOpen()) {
        error_ = Tr(TrCore("RecordStore", "the records database is not open"));
        return std::nullopt;
    }
    std::vector<long long> counts;
    for (const char* table : {"vehicles", "devices", "checks"}) {
        QSqlQuery q(d_->db);
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)) || !q.next()) {
            fail(Args(TrCore("RecordStore", "records database %1: cannot read it"), {location_}),
                 q.lastError());
            return std::nullopt;
        }
        counts.push_back(q.value(0).toLongLong());
    }
    return counts;
}

// Asks the database itself, since isOpen() still says yes after a server has gone away. The
// results of moves sent before must have been read, as this needs the connection.
bool RecordStore::Alive() {
    if (!IsOpen()) {
        return false;
    }
    QSqlQuery q(d_->db);
    return q.exec(QStringLiteral("SELECT 1")) && q.next();
}

// Copies to the second store the vehicles that the first has and the second lacks; nothing is
// deleted or changed on either side. A vehicle counts as pushed, already there or failed, and a
// push that broke off can be run again, as it starts from the ids then missing.
PushResult Push(RecordStore& from, RecordStore& to, const std::function<void(int)>& afterEach,
                int vehiclesPerTrip) {
    PushResult result;
    const std::optional<std::vector<QString>> ids = from.VehicleIds();
    if (!ids) {
        result.firstError = from.Error();
        return result;
    }
    const std::optional<std::vector<QString>> onServer = to.VehicleIds();
    if (!onServer) {
        // Without the target's ids nothing can be compared, so all vehicles count as failed and
        // none is sent.
        result.failed = static_cast<int>(ids->size());
        result.firstError = to.Error();
        return result;
    }
    const QSet<QString> there(onServer->begin(), onServer->end());
    std::vector<QString> missing;
    // Keeps the order of ids. The set saves a search through the target's whole list for each
    // vehicle.
    for (const QString& id : *ids) {
        if (!there.contains(id)) {
            missing.push_back(id);
        }
    }
    result.alreadyThere = static_cast<int>(ids->size() - missing.size());
    // A trip of vehicles at a time, each vehicle its own transaction. The next trip is read from
    // the local file and its statements made while the server still stores the one before.
    const std::size_t perTrip = static_cast<std::size_t>(std::max(1, vehiclesPerTrip));
    int n = 0;
    bool pending = false;
    // Counts what became of the trip sent last; false when the server has gone away.
    const auto finish = [&]() {
        pending = false;
        const std::vector<RecordStore::CopyOutcome> outcomes = to.FinishMany(&result.firstError);
        for (const RecordStore::CopyOutcome outcome : outcomes) {
            // n is the number of vehicles dealt with so far; afterEach gets it for each vehicle of
            // a finished trip, whatever its outcome.
            ++n;
            switch (outcome) {
                case RecordStore::CopyOutcome::Copied:
                    ++result.pushed;
                    break;
                case RecordStore::CopyOutcome::WasThere:
                    ++result.alreadyThere;  // pushed meanwhile by another program
                    break;
                case RecordStore::CopyOutcome::Failed:
                    ++result.failed;
                    break;
            }
            if (afterEach) {
                afterEach(n);
            }
        }
        // The last outcome is enough to look at: when the server goes away, copyTheRest stops and
        // leaves the remaining vehicles of the trip failed. With 120 missing and n at 50 the other
        // 70 are then added as failed. If the last one failed for a reason of its own, Alive() is
        // true and the push goes on.
        if (!outcomes.empty() && outcomes.back() == RecordStore::CopyOutcome::Failed &&
            !to.Alive()) {
            // The server went away: the rest would fail alike.
            result.failed += static_cast<int>(missing.size()) - n;
            return false;
        }
        return true;
    };
    for (std::size_t from0 = 0; from0 < missing.size(); from0 += perTrip) {
        // 120 missing with 50 a trip give the ranges 0 to 49, 50 to 99 and 100 to 119; the min
        // keeps the last one inside the vector.
        const std::vector<QString> tripIds(
            missing.begin() + static_cast<long>(from0),
            missing.begin() + static_cast<long>(std::min(missing.size(), from0 + perTrip)));
        std::optional<std::vector<VehicleRecord>> records = from.LoadMany(tripIds);
        if (records) {
            // Comes before finish(), as this is the work that overlaps with the server's.
            // PrepareMany fills the next trip and leaves the one under way alone.
            to.PrepareMany(std::move(*records));
        }
        if (pending && !finish()) {
            return result;
        }
        // Tested after finish(), so the trip sent before is counted even when this one could not
        // be read. Its own vehicles are added to n as well, which keeps the remainder in finish()
        // right.
        if (!records) {
            result.failed += static_cast<int>(tripIds.size());
            n += static_cast<int>(tripIds.size());
            if (result.firstError.isEmpty()) {
                result.firstError = from.Error();
            }
            continue;
        }
        to.SendMany();
        pending = true;
    }
    // The loop finishes a trip when the next one comes, so the last trip is still open here.
    if (pending) {
        finish();
    }
    return result;
}
