// PostgreSQL for the records tests: a private cluster (pg_cluster.sh: trust authentication, a
// Unix socket only) and a fresh database per test on it.
//
// Under CTest the fixture records_pg_cluster starts one cluster for all the tests of this folder
// and passes its folder in CONFIGUTIL_TEST_PG_DIR; run by hand, the program starts a cluster of
// its own and removes it at the end. PostgreSQL not installed fails the test with the reason.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// One cluster: started, stopped (fast or as a crash), started again, removed.
class PgCluster {
public:
    // dir: the cluster's folder (short: the socket path must fit 107 bytes).
    explicit PgCluster(std::string dir) : dir_(std::move(dir)) {}
    ~PgCluster() {
        if (owned_) {
            Run("remove");
        }
    }
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // A cluster in a new temporary folder, removed with the object; nullptr with *why.
    static std::unique_ptr<PgCluster> Private(std::string* why) {
        char pattern[] = "/tmp/cfgpg.XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            *why = "mkdtemp failed";
            return nullptr;
        }
        auto cluster = std::make_unique<PgCluster>(pattern);
        cluster->owned_ = true;
        if (!cluster->Start(why)) {
            return nullptr;
        }
        return cluster;
    }

    bool Start(std::string* why = nullptr) {
        std::string out;
        const bool ok = Run("start", &out);
        if (!ok && why) {
            *why = "pg_cluster.sh start failed: " + out;
        }
        return ok;
    }
    bool Stop() { return Run("stop"); }
    bool Kill() { return Run("kill"); }
    // The URL of the cluster's database "postgres".
    std::string Url() const { return "postgresql:///postgres?host=" + dir_; }
    const std::string& Dir() const { return dir_; }

private:
    bool Run(const char* action, std::string* output = nullptr) {
        const std::string command =
            std::string(PG_CLUSTER_SCRIPT) + " " + action + " '" + dir_ + "' 2>&1";
        FILE* p = ::popen(command.c_str(), "r");
        if (p == nullptr) {
            return false;
        }
        std::string out;
        char buf[512];
        while (std::fgets(buf, sizeof buf, p) != nullptr) {
            out += buf;
        }
        const int status = ::pclose(p);
        if (output) {
            *output = out;
        }
        return status == 0;
    }

    std::string dir_;
    bool owned_ = false;
};

// The URL of the cluster every test of the program shares (see above); "" with *why.
inline std::string SharedPgUrl(std::string* why) {
    const char* dir = std::getenv("CONFIGUTIL_TEST_PG_DIR");
    if (dir != nullptr && *dir != '\0') {
        return std::string("postgresql:///postgres?host=") + dir;
    }
    static std::string failure;
    static std::unique_ptr<PgCluster> own = PgCluster::Private(&failure);
    if (!own) {
        *why = failure;
        return std::string();
    }
    return own->Url();
}

// A new, empty database on the server of adminUrl (a postgresql:///postgres?host=DIR URL),
// dropped with the object.
class PgDatabase {
public:
    explicit PgDatabase(const std::string& adminUrl) : admin_(adminUrl) {
        name_ = "t_" + QUuid::createUuid().toString(QUuid::Id128).left(16).toStdString();
        ok_ = Exec("CREATE DATABASE " + name_);
    }
    ~PgDatabase() {
        if (ok_) {
            Exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        }
    }
    PgDatabase(const PgDatabase&) = delete;
    PgDatabase& operator=(const PgDatabase&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }
    // The database's URL.
    QString Url() const {
        std::string url = admin_;
        url.replace(url.find("/postgres?"), 10, "/" + name_ + "?");
        return QString::fromStdString(url);
    }

private:
    bool Exec(const std::string& sql) {
        const QString connection = QStringLiteral("pgadmin-") + QString::fromStdString(name_);
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
            db.setDatabaseName(QStringLiteral("postgres"));
            db.setHostName(QString::fromStdString(admin_.substr(admin_.find("host=") + 5)));
            if (db.open()) {
                QSqlQuery q(db);
                ok = q.exec(QString::fromStdString(sql));
                if (!ok) {
                    error_ = q.lastError().text().toStdString();
                }
            } else {
                error_ = db.lastError().text().toStdString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return ok;
    }

    std::string admin_;
    std::string name_;
    std::string error_;
    bool ok_ = false;
};
