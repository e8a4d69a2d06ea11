// The counting check's files where the file system fails: the report onto a full disk (no empty
// files, the system's reason told), the checks folder on a read-only file system (its own reason,
// not "no such file"), and the record's message that goes once the disk has room again. A small
// tmpfs is mounted where the test may (as root); otherwise a file size limit stands in for the
// full disk and the read-only case is skipped.
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>

#include "CountersAnswer.h"
#include "TCountCheckFrm.h"

namespace {

QString Reason(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// A folder whose file system can be made full and given room again: a 64 KiB tmpfs when one can
// be mounted, else the process's file size limit (writes past it fail with EFBIG).
class SmallDisk {
public:
    explicit SmallDisk(const QString& path, bool readOnly = false) : path_(path) {
        QDir().mkpath(path);
        const QByteArray where = QFile::encodeName(path);
        mounted_ =
            ::mount("tmpfs", where.constData(), "tmpfs", readOnly ? MS_RDONLY : 0, "size=64k") == 0;
        ::getrlimit(RLIMIT_FSIZE, &limit_);
    }
    ~SmallDisk() {
        makeRoom();
        if (mounted_) {
            ::umount(QFile::encodeName(path_).constData());
        }
    }
    bool mounted() const { return mounted_; }
    // The reason a write meets when the disk is full.
    int fullCode() const { return mounted_ ? ENOSPC : EFBIG; }
    void fill() {
        if (!mounted_) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit none{0, limit_.rlim_max};
            ::setrlimit(RLIMIT_FSIZE, &none);
            return;
        }
        QFile filler(QDir(path_).filePath(QStringLiteral("filler")));
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();  // whatever did not fit is dropped
    }
    void makeRoom() {
        if (!mounted_) {
            ::setrlimit(RLIMIT_FSIZE, &limit_);
            return;
        }
        QFile::remove(QDir(path_).filePath(QStringLiteral("filler")));
    }

private:
    QString path_;
    bool mounted_ = false;
    rlimit limit_{};
};

CheckLink Link() {
    CheckLink l;
    l.address = [] { return std::uint8_t{0x05}; };
    l.send = [](CheckAsk, std::uint8_t) { return true; };
    return l;
}

}  // namespace

class TestCountCheckFiles : public QObject {
    Q_OBJECT

private slots:
    // The report onto a full disk: false with the path and the system's reason; neither file is
    // left, empty or cut.
    void reportOnAFullDisk() {
        QTemporaryDir dir;
        SmallDisk disk(dir.filePath(QStringLiteral("disk")));
        TCountCheckFrm frm(Link());
        frm.SetRecordFolder(dir.filePath(QStringLiteral("checks")));  // not on the small disk
        frm.StartCheck();
        frm.TakeAnswer(CountersAnswer(0x05, 10, 7));
        frm.StopCheck();
        disk.fill();
        const QString base = dir.filePath(QStringLiteral("disk/r1"));
        QString error;
        const bool saved = frm.SaveReport(base, error);
        disk.makeRoom();
        QVERIFY(!saved);
        QVERIFY2(error.contains(Reason(disk.fullCode())), qPrintable(error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(base)), qPrintable(error));
        QCOMPARE(QDir(dir.filePath(QStringLiteral("disk"))).entryList({"r1*"}, QDir::Files),
                 QStringList());
        // With room again the same report is written whole.
        QVERIFY2(frm.SaveReport(base, error), qPrintable(error));
        QVERIFY(QFileInfo(base + ".png").size() > 0);
        QVERIFY(QFileInfo(base + ".txt").size() > 0);
    }

    // The checks folder cannot be made: the window names the file system's own reason.
    void checksFolderOnAReadOnlyFileSystem() {
        QTemporaryDir dir;
        SmallDisk disk(dir.filePath(QStringLiteral("ro")), true);
        if (!disk.mounted()) {
            QSKIP("no read-only file system can be mounted here (not root)");
        }
        const QString folder = dir.filePath(QStringLiteral("ro/checks"));
        TCountCheckFrm frm(Link());
        frm.SetRecordFolder(folder);
        frm.StartCheck();
        frm.TakeAnswer(CountersAnswer(0x05, 10, 7));
        const QString said = QStringLiteral("Файл не записывается: ") + folder +
                             QStringLiteral(": ") + Reason(EROFS);
        QTRY_VERIFY2_WITH_TIMEOUT(frm.StateLabel->text().contains(said),
                                  qPrintable(frm.StateLabel->text()), 3000);
        QVERIFY(!frm.StateLabel->text().contains(Reason(ENOENT)));
        frm.StopCheck();
    }

    // Rows that could not be written are told; once the disk has room and rows are written
    // again, the message goes and the file holds every row.
    void recordMessageGoesWhenRowsAreWrittenAgain() {
        QTemporaryDir dir;
        SmallDisk disk(dir.filePath(QStringLiteral("disk")));
        TCountCheckFrm frm(Link());
        const QString folder = dir.filePath(QStringLiteral("disk/checks"));
        QVERIFY(QDir().mkpath(folder));
        frm.SetRecordFolder(folder);
        disk.fill();
        frm.StartCheck();  // the file is made, but its first rows find no room
        frm.TakeAnswer(CountersAnswer(0x05, 11, 7));
        const QString notWritten = QStringLiteral("Файл не записывается: ");
        QTRY_VERIFY2_WITH_TIMEOUT(frm.StateLabel->text().contains(notWritten) &&
                                      frm.StateLabel->text().contains(Reason(disk.fullCode())),
                                  qPrintable(frm.StateLabel->text()), 3000);
        disk.makeRoom();
        frm.TakeAnswer(CountersAnswer(0x05, 12, 8));
        QTRY_VERIFY2_WITH_TIMEOUT(!frm.StateLabel->text().contains(notWritten),
                                  qPrintable(frm.StateLabel->text()), 3000);
        frm.StopCheck();
        QFile record(frm.RecordPath());
        QVERIFY(record.open(QIODevice::ReadOnly));
        const QByteArray rows = record.readAll();
        QVERIFY2(rows.startsWith("time,") && rows.contains(",11,") && rows.contains(",12,"),
                 rows.constData());
    }
};

QTEST_MAIN(TestCountCheckFiles)
#include "tst_countcheck_files.moc"
