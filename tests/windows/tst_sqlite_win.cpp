// Qt's SQLite driver in the Windows build: the plug-in sqldrivers\qsqlite.dll beside the program
// (built by scripts/build-qt-sqlite-mingw, copied by the windows_deploy target) is found, runs the
// SQLite built with our options, keeps a database file in WAL mode in a folder with a Russian
// name, and gives back Russian text whole, also after the file is closed and opened again.
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kDriver = QStringLiteral("QSQLITE");

struct Row {
    int device;
    QString note;
};

const QList<Row> kRows = {
    {5, QStringLiteral("Передняя дверь: вошли 12, вышли 9")},
    {17, QStringLiteral("Ёмкость салона — «полная», счётчик сброшен")},
    {42, QStringLiteral("mixed text: Задняя дверь, door 2")},
};

// The rows of the records table in their order, or the error as the only note.
QList<Row> ReadRows(const QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT device, note FROM records ORDER BY id"))) {
        return {{-1, query.lastError().text()}};
    }
    QList<Row> rows;
    while (query.next()) {
        rows.append({query.value(0).toInt(), query.value(1).toString()});
    }
    return rows;
}

QString Describe(const QList<Row>& rows) {
    QStringList lines;
    for (const Row& row : rows) {
        lines << QStringLiteral("%1: %2").arg(row.device).arg(row.note);
    }
    return lines.join(QLatin1Char('\n'));
}

// The first column of the first row of `sql`, or the error text prefixed by "error: ".
QVariant ValueOf(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next()) {
        return QStringLiteral("error: ") + query.lastError().text();
    }
    return query.value(0);
}

}  // namespace

class TestSqliteWin : public QObject {
    Q_OBJECT

private slots:
    void driverIsFound() {
        QVERIFY2(QSqlDatabase::drivers().contains(kDriver),
                 qPrintable(QSqlDatabase::drivers().join(QLatin1Char(' '))));
        QVERIFY(QSqlDatabase::isDriverAvailable(kDriver));
    }

    // The options scripts/build-qt-sqlite-mingw compiles SQLite with are the ones in effect.
    void sqliteHasOurOptions_data() {
        QTest::addColumn<QString>("option");
        QTest::newRow("serialized threads") << QStringLiteral("THREADSAFE=1");
        QTest::newRow("column metadata") << QStringLiteral("ENABLE_COLUMN_METADATA");
        QTest::newRow("secure delete") << QStringLiteral("SECURE_DELETE");
        QTest::newRow("no extensions") << QStringLiteral("OMIT_LOAD_EXTENSION");
        QTest::newRow("bound values") << QStringLiteral("MAX_VARIABLE_NUMBER=250000");
    }
    void sqliteHasOurOptions() {
        QFETCH(QString, option);
        QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, QStringLiteral("options"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QCOMPARE(ValueOf(db, QStringLiteral("SELECT sqlite_compileoption_used('%1')").arg(option)),
                 QVariant(1));
    }

    void rowsSurviveReopening_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain names") << QStringLiteral("records") << QStringLiteral("records.db");
        QTest::newRow("russian names, a space")
            << QStringLiteral("Журнал учёта") << QStringLiteral("записи.db");
    }
    void rowsSurviveReopening() {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QVERIFY(QDir(tmp.path()).mkpath(folder));
        const QString path = QDir(tmp.path()).filePath(folder + QLatin1Char('/') + file);

        {
            QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, QStringLiteral("first"));
            db.setDatabaseName(path);
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QCOMPARE(ValueOf(db, QStringLiteral("PRAGMA journal_mode=WAL")).toString(),
                     QStringLiteral("wal"));
            QSqlQuery query(db);
            QVERIFY2(query.exec(QStringLiteral("CREATE TABLE records (id INTEGER PRIMARY KEY, "
                                               "device INTEGER NOT NULL, note TEXT NOT NULL)")),
                     qPrintable(query.lastError().text()));
            QVERIFY(db.transaction());
            QVERIFY(
                query.prepare(QStringLiteral("INSERT INTO records (device, note) VALUES (?, ?)")));
            for (const Row& row : kRows) {
                query.addBindValue(row.device);
                query.addBindValue(row.note);
                QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
            }
            QVERIFY2(db.commit(), qPrintable(db.lastError().text()));
            // Committed into the write-ahead log beside the file, not into the file itself.
            QVERIFY(QFileInfo::exists(path + QStringLiteral("-wal")));
            QCOMPARE(Describe(ReadRows(db)), Describe(kRows));
            // Stored as text of that many characters (not bytes mangled by a code page).
            QCOMPARE(
                ValueOf(db, QStringLiteral("SELECT length(note) FROM records WHERE device = 17")),
                QVariant(kRows[1].note.size()));
            QCOMPARE(ValueOf(db, QStringLiteral("SELECT device FROM records "
                                                "WHERE note LIKE '%Задняя дверь%'")),
                     QVariant(42));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("first"));
        QVERIFY(QFileInfo(path).size() > 0);

        QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, QStringLiteral("second"));
        db.setDatabaseName(path);
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QCOMPARE(ValueOf(db, QStringLiteral("PRAGMA journal_mode")).toString(),
                 QStringLiteral("wal"));
        QCOMPARE(Describe(ReadRows(db)), Describe(kRows));
        db.close();
    }

    void cleanup() {
        for (const QString& name : QSqlDatabase::connectionNames()) {
            QSqlDatabase::removeDatabase(name);
        }
    }
};

QTEST_GUILESS_MAIN(TestSqliteWin)
#include "tst_sqlite_win.moc"
