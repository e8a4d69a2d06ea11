// The traffic log and its window: the ring, saving as text and CSV, continuous writing, filters,
// pause, copy, plain device text, the menu item with Ctrl+L, and its settings section.
#include <sys/mount.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "AppSetup.h"
#include "FileSizeLimit.h"
#include "Frame.h"
#include "PortStatus.h"
#include "Receiver.h"
#include "TTrafficLogFrm.h"
#include "TrafficLog.h"
#include "TrafficLogFile.h"
#include "TrafficLogFilter.h"
#include "TrafficLogFormat.h"
#include "TrafficLogModel.h"
#include "WindowFixture.h"

namespace {

// All times in the saved files are this base plus the test's offset: an entry made at offset 420
// is saved as 05:00:00.420.
constexpr qint64 kStart = 1797397200000;  // 2026-12-16 05:00:00.000 UTC

// Turns hex digits into raw bytes, two digits a byte: "1EFF01" gives the three bytes 1E FF 01.
ByteString Wire(const char* text) {
    return QByteArray::fromHex(text).toStdString();
}

// A log whose clocks the test moves.
struct ClockedLog {
    ClockedLog() {
        // The first clock gives the date and time, kStart plus the offset; the second gives the
        // bare offset. At offset 25 they return kStart + 25 and 25.
        log.SetClock([this] { return kStart + ms; }, [this] { return ms; });
    }
    void At(qint64 t) { ms = t; }
    // The receiver's report of a run over these bytes.
    void Run(TReceiver& receiver, const ByteString& piece) {
        log.AddReceived(piece);
        receiver.Append(piece);
        receiver.Read_Incoming_Packets();
        log.AddReceiverRun(receiver.LastRun());
    }

    // Declared before the log, so it is alive for as long as the log can ask its clocks for the
    // time.
    qint64 ms = 0;
    TrafficLog log;
};

// A short session with every kind of row: port opened, a request answered in two pieces, a
// polling request answered with noise and a wrong CRC, its time-out, a port failure.
void KnownSession(ClockedLog& c) {
    TReceiver receiver;
    c.At(0);
    c.log.AddPortEvent(QStringLiteral("порт открыт: COM1 (/dev/ttyUSB0), 19200 8N2"));
    c.At(10);
    c.log.AddRequest(Wire("11FF013E"), QStringLiteral("кнопка «Прочитать»"));
    c.At(25);
    // Only the first 3 bytes of a 9-byte answer: this run gives a raw row and no decoded one. The
    // other 6 bytes complete the frame at offset 31, which adds the raw row and the answer row
    // together.
    c.Run(receiver, Wire("1EFF01"));
    c.At(31);
    c.Run(receiver, Wire("0005001000B1"));
    c.At(400);
    c.log.AddRequest(Wire("11FF013E"), QStringLiteral("опрос"));
    c.At(420);
    // Two stray bytes 00 07, then the same answer with B2 in place of the right CRC B1. One run so
    // gives three rows: the raw 11 bytes, the noise of 2 and the rejected frame of 9.
    c.Run(receiver, Wire("00071EFF010005001000B2"));
    c.At(700);
    c.log.AddTimeout();
    c.At(800);
    c.log.AddPortEvent(QStringLiteral(
        "порт не открыт: COM1 (/dev/ttyUSB0), 19200 8N2: \"Unable to open com port\""));
}

QStringList FileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // A file that does not open gives one marker line, so a comparison shows the cause instead
        // of taking the file for an empty one.
        return {QStringLiteral("<cannot read>")};
    }
    const QString text = QString::fromUtf8(f.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    // The newline that ends the last line leaves an empty string after the split; without removing
    // it every count would be one too high. An empty file gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

// A failed QVERIFY here marks the running test as failed but returns only from this helper; the
// caller goes on.
void Shot(QWidget& w, const char* name) {
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(w.grab().save(QStringLiteral(SCREENSHOT_DIR "/") + QLatin1String(name)));
}

// A tmpfs of 16 KiB mounted on a new folder for the test's life (needs root); ok() false where
// mounting is not allowed.
class TinyTmpfs {
public:
    explicit TinyTmpfs(const QString& path) : path_(path) {
        QDir().mkpath(path_);
        mounted_ =
            ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, "size=16k") == 0;
    }
    ~TinyTmpfs() {
        // Unmounts only what this object mounted. MNT_DETACH takes the mount off the folder even
        // while a file on it is still open, where a plain unmount would fail as busy.
        if (mounted_) {
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
        }
    }
    // A copy would unmount the same folder a second time.
    TinyTmpfs(const TinyTmpfs&) = delete;
    TinyTmpfs& operator=(const TinyTmpfs&) = delete;
    bool ok() const { return mounted_; }
    const QString& path() const { return path_; }

private:
    QString path_;
    bool mounted_ = false;
};

}  // namespace

// Each private slot is a test, and a slot whose name ends in _data supplies the rows for the test
// of the same name. Most tests put a hand-clocked log under a log window of their own and call
// Update() themselves where they need fresh rows; those after the "with the main window" mark take
// the log from a real main window built by WindowFixture.
class TestTrafficLog : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and every data row, so the box counts start from zero each time. The
    // interceptor stores each message box as "caption|text", the form the tests compare.
    void init() {
        boxes_.clear();
        MessageBoxes::SetInterceptor(
            [this](const MessageBoxes::Request& r) { boxes_ << r.caption + "|" + r.text; });
    }
    // The interceptor holds a pointer to this object, so it is taken off after each test.
    void cleanup() { MessageBoxes::SetInterceptor(nullptr); }

    void ringDropsTheOldestBlockAndCountsIt() {
        ClockedLog c;
        TTrafficLogFrm frm(&c.log);
        QCOMPARE(c.log.Limit(), 100000);
        // Each entry's text is its own number, so the texts at both ends show exactly which
        // entries are left.
        for (int i = 0; i < 100000; ++i) {
            c.log.AddPortEvent(QString::number(i));
        }
        frm.Update();
        QCOMPARE(frm.Model->rowCount(), 100000);
        QCOMPARE(c.log.Dropped(), 0);
        // Entry 100 001: the oldest block (1 % of the ring) goes.
        c.log.AddPortEvent(QStringLiteral("100000"));
        // 100000 − 1000 + 1 = 99001: the block 0 to 999 is gone and the new entry is in. Dropping
        // a whole block leaves room for the next 999 entries before anything has to be dropped
        // again.
        QCOMPARE(c.log.Count(), 99001);
        QCOMPARE(c.log.Dropped(), 1000);
        QCOMPARE(c.log.At(c.log.FirstSeq()).Text, QStringLiteral("1000"));
        QCOMPARE(frm.Model->rowCount(), 99000);  // the dropped rows left the table at once
        // New entries reach the table only with an update, while dropped ones leave it at once:
        // hence 99000 rows before this call and 99001 after it.
        frm.Update();
        QCOMPARE(frm.Model->rowCount(), 99001);
        QCOMPARE(frm.Model->index(0, 5).data().toString(), QStringLiteral("1000"));
        QCOMPARE(frm.Model->index(99000, 5).data().toString(), QStringLiteral("100000"));
        QVERIFY2(frm.StatusLabel->text().contains(QStringLiteral("отброшено: 1000")),
                 qPrintable(frm.StatusLabel->text()));
        // Clearing empties the table and the count of dropped entries.
        frm.ClearButton->click();
        QCOMPARE(frm.Model->rowCount(), 0);
        QCOMPARE(c.log.Dropped(), 0);
        c.log.AddTimeout();
        frm.Update();
        QCOMPARE(frm.Model->rowCount(), 1);
    }

    void savesTheSessionLineByLine_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("lines");
        // The "+мс" column counts from the latest request: 31 − 10 = +21, 420 − 400 = +20, 700 −
        // 400 = +300; port rows and the requests themselves leave it empty. The bytes column is 28
        // characters wide, enough for 9 bytes and two spaces; the row of 11 bytes is not cut but
        // pushes its meaning to the right.
        QTest::newRow("text")
            << QStringLiteral("session.txt")
            << QStringList{
                   "Время                       +мс  Вид     Напр.  Байты                       "
                   "Значение",
                   "2026-12-16 05:00:00.000          порт                                       "
                   "порт открыт: COM1 (/dev/ttyUSB0), 19200 8N2",
                   "2026-12-16 05:00:00.010          запрос  →      11 FF 01 3E                 "
                   "запрос: прочитать счётчики (кнопка «Прочитать»)",
                   "2026-12-16 05:00:00.025     +15  ответ   ←      1E FF 01                    "
                   "принято байт: 3",
                   "2026-12-16 05:00:00.031     +21  ответ   ←      00 05 00 10 00 B1           "
                   "принято байт: 6",
                   "2026-12-16 05:00:00.031     +21  ответ   ←      1E FF 01 00 05 00 10 00 B1  "
                   "ответ: счётчики вход 1280, выход 4096, код 1, дверь закрыта; CRC верна",
                   "2026-12-16 05:00:00.400          запрос  →      11 FF 01 3E                 "
                   "запрос: прочитать счётчики (опрос)",
                   "2026-12-16 05:00:00.420     +20  ответ   ←      00 07 1E FF 01 00 05 00 10 00 "
                   "B2  "
                   "принято байт: 11",
                   "2026-12-16 05:00:00.420     +20  ошибка  ←      00 07                       "
                   "шум отброшен, байт: 2",
                   "2026-12-16 05:00:00.420     +20  ошибка  ←      1E FF 01 00 05 00 10 00 B2  "
                   "неверная CRC, отброшено байт: 9",
                   "2026-12-16 05:00:00.700    +300  ошибка                                     "
                   "нет ответа за 300 мс",
                   "2026-12-16 05:00:00.800          порт                                       "
                   "порт не открыт: COM1 (/dev/ttyUSB0), 19200 8N2: \"Unable to open com port\"",
               };
        // The same rows as CSV: a value is put in quotes only when it holds a comma or a quote,
        // and a quote inside it is doubled. So "принято байт: 3" stays bare, while the port
        // failure, which has both, ends in three quotes.
        QTest::newRow("csv")
            << QStringLiteral("session.csv")
            << QStringList{
                   "Время,+мс,Вид,Напр.,Байты,Значение",
                   "2026-12-16 05:00:00.000,,порт,,,\"порт открыт: COM1 (/dev/ttyUSB0), 19200 "
                   "8N2\"",
                   "2026-12-16 05:00:00.010,,запрос,→,11 FF 01 3E,"
                   "запрос: прочитать счётчики (кнопка «Прочитать»)",
                   "2026-12-16 05:00:00.025,+15,ответ,←,1E FF 01,принято байт: 3",
                   "2026-12-16 05:00:00.031,+21,ответ,←,00 05 00 10 00 B1,принято байт: 6",
                   "2026-12-16 05:00:00.031,+21,ответ,←,1E FF 01 00 05 00 10 00 B1,"
                   "\"ответ: счётчики вход 1280, выход 4096, код 1, дверь закрыта; CRC верна\"",
                   "2026-12-16 05:00:00.400,,запрос,→,11 FF 01 3E,запрос: прочитать счётчики "
                   "(опрос)",
                   "2026-12-16 05:00:00.420,+20,ответ,←,00 07 1E FF 01 00 05 00 10 00 B2,"
                   "принято байт: 11",
                   "2026-12-16 05:00:00.420,+20,ошибка,←,00 07,\"шум отброшен, байт: 2\"",
                   "2026-12-16 05:00:00.420,+20,ошибка,←,1E FF 01 00 05 00 10 00 B2,"
                   "\"неверная CRC, отброшено байт: 9\"",
                   "2026-12-16 05:00:00.700,+300,ошибка,,,нет ответа за 300 мс",
                   "2026-12-16 05:00:00.800,,порт,,,\"порт не открыт: COM1 (/dev/ttyUSB0), 19200 "
                   "8N2: "
                   "\"\"Unable to open com port\"\"\"",
               };
    }
    void savesTheSessionLineByLine() {
        QFETCH(QString, name);
        QFETCH(QStringList, lines);
        ClockedLog c;
        KnownSession(c);
        // The window is built after the session was recorded and no Update() follows: it has to
        // pick up the existing entries by itself.
        TTrafficLogFrm frm(&c.log);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // The form of the file follows from the name: session.txt gives aligned text, session.csv
        // gives CSV. The second argument limits the saving to the selected rows.
        QVERIFY(frm.SaveToFile(path, false));
        const QStringList got = FileLines(path);
        // The lines are compared before the counts, so a failure shows the first line that differs
        // and not just two numbers. The loop stops at the shorter list to stay inside both.
        for (int i = 0; i < std::min(got.size(), lines.size()); ++i) {
            QCOMPARE(got[i], lines[i]);
        }
        QCOMPARE(got.size(), lines.size());
        QVERIFY(boxes_.isEmpty());

        // The selection only: the header and the two requests, in table order.
        frm.Table->selectionModel()->clearSelection();
        for (int row : {5, 1}) {
            frm.Table->selectionModel()->select(
                frm.Filter->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        // Saved to the same path again: exactly three lines afterwards prove that saving replaces
        // the old content, unlike continuous writing, which appends.
        QVERIFY(frm.SaveToFile(path, true));
        QCOMPARE(FileLines(path), (QStringList{lines[0], lines[2], lines[6]}));
    }

    void aFileThatCannotBeWrittenGivesOneMessageAndTheLogGoesOn() {
        ClockedLog c;
        KnownSession(c);
        TTrafficLogFrm frm(&c.log);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("no-such-folder/log.txt"));
        QVERIFY(!frm.SaveToFile(path, false));
        QCOMPARE(boxes_.size(), 1);
        QVERIFY2(
            boxes_[0].startsWith(QStringLiteral("Журнал обмена|Не удалось сохранить журнал: ") +
                                 path + QStringLiteral(": ")),
            qPrintable(boxes_[0]));
        // A failed start of continuous writing gives one message of its own, the second in the
        // list, and leaves the check box off so that it doesn't show a writing that isn't going
        // on.
        QVERIFY(!frm.StartFileWriting(path));
        QCOMPARE(boxes_.size(), 2);
        QVERIFY(!frm.FileCheck->isChecked());
        const int before = c.log.Count();
        c.log.AddTimeout();
        frm.Update();
        QCOMPARE(c.log.Count(), before + 1);
        QCOMPARE(frm.Model->rowCount(), before + 1);
    }

    void continuousWritingKeepsEveryEntryAndFlushesWithinASecond() {
        ClockedLog c;
        c.log.AddPortEvent(QStringLiteral("before"));  // recorded before writing starts
        TTrafficLogFrm frm(&c.log);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("field.csv"));
        QVERIFY(frm.StartFileWriting(path));
        QVERIFY(frm.FileCheck->isChecked());
        QCOMPARE(frm.FileLabel->text(), path);
        // The header is in the file as soon as writing starts, with no wait for a flush, and the
        // entry recorded earlier is not.
        QCOMPARE(FileLines(path),
                 QStringList{QStringLiteral("Время,+мс,Вид,Напр.,Байты,Значение")});
        // Paused, filtered out and cleared from the table: written all the same.
        frm.PauseButton->click();
        frm.PortCheck->click();
        c.log.AddPortEvent(QStringLiteral("one"));
        c.log.AddPortEvent(QStringLiteral("two"));
        // The event loop has not run since "one" and "two" were added, so no timer can have
        // written them yet. They still have to reach the file, which means that what waits for the
        // file does not depend on the entries kept in the log.
        frm.ClearButton->click();
        c.log.AddPortEvent(QStringLiteral("three"));
        // Four lines: the header, "one", "two" and "three".
        QTRY_COMPARE_WITH_TIMEOUT(FileLines(path).size(), 4, 1000);
        QVERIFY(FileLines(path)[3].endsWith(QStringLiteral(",порт,,,three")));
        // Stopping writes what is queued; later entries stay out of the file.
        c.log.AddPortEvent(QStringLiteral("four"));
        frm.FileCheck->click();
        QVERIFY(!c.log.FileWriting());
        c.log.AddPortEvent(QStringLiteral("five"));
        // Leaves time for a late write to show. The count stays at 5, the header and four entries,
        // so "five" was not queued for the file.
        QTest::qWait(700);
        QCOMPARE(FileLines(path).size(), 5);
        // Writing again appends, without a second header.
        QVERIFY(frm.StartFileWriting(path));
        c.log.AddPortEvent(QStringLiteral("six"));
        // 5 + 1 = 6: a repeated header, or "five" caught up from the log, would make it 7.
        QTRY_COMPARE_WITH_TIMEOUT(FileLines(path).size(), 6, 1000);
        QVERIFY(boxes_.isEmpty());
    }

    // The file stops taking bytes midway through a write (a short write, then the failing one):
    // the message names the system's reason. A tiny tmpfs is a really full disk (mounting one
    // needs root); the file size limit stops root too.
    void aFullDiskStopsOnlyTheFileWriting_data() {
        QTest::addColumn<bool>("tmpfs");
        QTest::addColumn<QString>("reason");
        // The reasons are the system's own texts for the errors ENOSPC and EFBIG, so the two rows
        // also show that the real error gets through to the message.
        QTest::newRow("full disk") << true << QStringLiteral("No space left on device");
        QTest::newRow("file size limit") << false << QStringLiteral("File too large");
    }

    void aFullDiskStopsOnlyTheFileWriting() {
        QFETCH(bool, tmpfs);
        QFETCH(QString, reason);
        ClockedLog c;
        TTrafficLogFrm frm(&c.log);
        QTemporaryDir dir;
        QString folder = dir.path();
        // Declared after the temporary folder and so destroyed before it: the disk is unmounted
        // before its mount point is removed.
        std::unique_ptr<TinyTmpfs> disk;
        if (tmpfs) {
            disk = std::make_unique<TinyTmpfs>(dir.filePath(QStringLiteral("disk")));
            if (!disk->ok()) {
                // Skips this data row only; the file size limit row needs no mount and still runs.
                QSKIP("cannot mount a tmpfs here (needs root with CAP_SYS_ADMIN)");
            }
            folder = disk->path();
        }
        const QString path = folder + QStringLiteral("/field.txt");
        // Writing starts before the limit is set, so the header gets through and the failure falls
        // on the entries, in the middle of continuous writing.
        QVERIFY(frm.StartFileWriting(path));
        {
            // The limit object lives only in this block, which ends once the message has come. The
            // tmpfs row sets no limit, so there the full disk is the only thing that can stop the
            // write.
            const FileSizeLimit limit(tmpfs ? RLIM_INFINITY : 4096);
            // More than the 16 KiB disk or the 4 KiB limit in one flush.
            for (int i = 0; i < 1000; ++i) {
                // A row has 23 characters of date and time and at least 7 of text, so 1000 rows
                // come to more than 30000 bytes, above both 16384 and 4096.
                c.log.AddPortEvent(QStringLiteral("entry %1").arg(i));
            }
            QTRY_COMPARE_WITH_TIMEOUT(boxes_.size(), 1, 2000);
        }
        QCOMPARE(boxes_[0], QStringLiteral("Журнал обмена|Запись журнала в файл остановлена: ") +
                                path + QStringLiteral(": ") + reason + QStringLiteral("."));
        QVERIFY(!c.log.FileWriting());
        QVERIFY(!frm.FileCheck->isChecked());
        // The log itself goes on, and no second message comes.
        c.log.AddPortEvent(QStringLiteral("after"));
        // Longer than the second within which an entry reaches the file, so a repeated attempt to
        // write would have brought its second message by now.
        QTest::qWait(1200);
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(c.log.Count(), 1001);
    }

    // A device that is always full refuses the first bytes (the header row) with its reason.
    void aFileOnAFullDeviceIsRefusedWithTheReason() {
        // Opening /dev/full succeeds and only writing to it fails. Open() can therefore report the
        // reason only because it gets the header out before it returns.
        TrafficLogFile file;
        QString error;
        QVERIFY(!file.Open(QStringLiteral("/dev/full"), &error));
        QCOMPARE(error, QStringLiteral("/dev/full: No space left on device"));
    }

    void filtersByKindAndText() {
        ClockedLog c;
        KnownSession(c);
        TTrafficLogFrm frm(&c.log);
        QCOMPARE(frm.Filter->rowCount(), 11);
        frm.AnswersCheck->click();  // off: the five received rows go
        // 11 − 4 = 7: the rows of the answer kind are the three raw pieces and the decoded frame.
        // The noise and the wrong CRC also came from the receiver but count as errors.
        QCOMPARE(frm.Filter->rowCount(), 7);
        frm.ErrorsCheck->click();
        // 7 − 3 = 4: the noise, the wrong CRC and the time-out go.
        QCOMPARE(frm.Filter->rowCount(), 4);
        frm.RequestsCheck->click();
        QCOMPARE(frm.Filter->rowCount(), 2);
        frm.RequestsCheck->click();
        frm.FilterEdit->setText(QStringLiteral("ОПРОС"));  // letter case does not matter
        // Kinds and text apply together. With two requests and two port rows let through, only the
        // polling request holds this word; "запрос" does not contain it.
        QCOMPARE(frm.Filter->rowCount(), 1);
        frm.FilterEdit->clear();
        frm.AnswersCheck->click();
        frm.ErrorsCheck->click();
        frm.FilterEdit->setText(QStringLiteral("1E FF 01"));  // bytes are searched too
        // All kinds are on again. The four matches are the first raw piece, the decoded answer,
        // the raw 11 bytes, where the sequence stands in the middle, and the frame with the wrong
        // CRC.
        QCOMPARE(frm.Filter->rowCount(), 4);
    }

    void pauseCountsEntriesAndShowsThemOnResume() {
        ClockedLog c;
        TTrafficLogFrm frm(&c.log);
        c.log.AddTimeout();
        frm.Update();
        frm.PauseButton->click();
        c.log.AddTimeout();
        c.log.AddTimeout();
        // While paused an update adds no rows and only refreshes the count of waiting entries; the
        // log itself goes on recording.
        frm.Update();
        QCOMPARE(frm.Model->rowCount(), 1);
        QCOMPARE(c.log.Count(), 3);
        QVERIFY2(frm.StatusLabel->text().contains(QStringLiteral("пауза, новых: 2")),
                 qPrintable(frm.StatusLabel->text()));
        frm.PauseButton->click();
        // No Update() before this check: resuming brings in the waiting entries itself.
        QCOMPARE(frm.Model->rowCount(), 3);
        QVERIFY(!frm.StatusLabel->text().contains(QStringLiteral("пауза")));
    }

    void ctrlACtrlCCopiesTheRowsTabSeparated() {
        ClockedLog c;
        KnownSession(c);
        TTrafficLogFrm frm(&c.log);
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        // With the colon the filter leaves just the two requests. Ctrl+A then selects what the
        // filtered table shows, so hidden rows are not copied.
        frm.FilterEdit->setText(QStringLiteral("запрос:"));
        QVERIFY(!frm.CopyButton->isEnabled());  // nothing selected yet
        frm.Table->setFocus();
        QTest::keyClick(frm.Table, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(frm.CopyButton->isEnabled());
        QTest::keyClick(frm.Table, Qt::Key_C, Qt::ControlModifier);
        // Copied rows carry the time without the date and no header, and each ends in a newline.
        // The empty "+мс" cell keeps its place, hence the two tabs after the time.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("05:00:00.010\t\tзапрос\t→\t11 FF 01 3E\t"
                                "запрос: прочитать счётчики (кнопка «Прочитать»)\n"
                                "05:00:00.400\t\tзапрос\t→\t11 FF 01 3E\t"
                                "запрос: прочитать счётчики (опрос)\n"));
    }

    // Ctrl+A and Ctrl+C work wherever the focus is in the window; the search field keeps them
    // for its own text.
    void ctrlACtrlCWhereverTheFocusIs_data() {
        // The object name of the widget that gets the focus, looked up with findChild.
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("rowsCopied");
        QTest::newRow("table") << QStringLiteral("Table") << true;
        QTest::newRow("pause button") << QStringLiteral("PauseButton") << true;
        QTest::newRow("kind box") << QStringLiteral("RequestsCheck") << true;
        QTest::newRow("search field") << QStringLiteral("FilterEdit") << false;
    }
    void ctrlACtrlCWhereverTheFocusIs() {
        QFETCH(QString, focus);
        QFETCH(bool, rowsCopied);
        ClockedLog c;
        KnownSession(c);
        TTrafficLogFrm frm(&c.log);
        frm.show();
        frm.activateWindow();
        // focusWidget() is set only while one of the application's windows is active, so the test
        // waits for that before it moves the focus.
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QWidget* target = frm.findChild<QWidget*>(focus);
        QVERIFY(target != nullptr);
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);
        // Emptied first, so that text left by an earlier test can't pass for a copy made here.
        QApplication::clipboard()->clear();
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        if (rowsCopied) {
            QCOMPARE(frm.Table->selectionModel()->selectedRows().size(), frm.Filter->rowCount());
            QCOMPARE(copied.count(QLatin1Char('\n')), frm.Filter->rowCount());
            QVERIFY2(copied.startsWith(QStringLiteral("05:00:00.000\t")), qPrintable(copied));
        } else {
            QVERIFY(!frm.Table->selectionModel()->hasSelection());
            QCOMPARE(copied, QString());  // the empty field's own copy
        }
    }

    // The table has the keyboard focus when the window opens, and again whenever the window is
    // activated (the focus left on a button meanwhile).
    void theTableHasTheFocusOnOpeningAndActivation() {
        ClockedLog c;
        KnownSession(c);
        // A second window to take the activation away from the log window and give it back.
        QWidget other;
        other.show();
        TTrafficLogFrm frm(&c.log);
        frm.show();
        frm.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QCOMPARE(QApplication::focusWidget(), frm.Table);
        // A plain return to the window would put the focus back on this button; the check at the
        // end shows that activation moves it to the table.
        frm.PauseButton->setFocus();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        frm.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QCOMPARE(QApplication::focusWidget(), frm.Table);
    }

    void markupInADeviceDescriptionIsShownLiterally() {
        ClockedLog c;
        TReceiver receiver;
        // The description travels in code page 1251.
        QStringEncoder cp1251("windows-1251");
        const QByteArray wire = cp1251(QStringLiteral("<b>Датчик</b> &amp; <i>x</i>"));
        // The description field is 35 bytes, filled up with spaces: this text is 28 characters,
        // one byte each in the code page, so 7 spaces follow. A text longer than 35 bytes would
        // make the difference negative and the cast a huge count.
        ByteString frame = Wire("1EFF2F00") + wire.toStdString() +
                           std::string(static_cast<std::size_t>(35 - wire.size()), ' ');
        // The CRC is computed before the byte is appended, so it covers the 4 + 35 = 39 bytes
        // before it and the frame becomes 40 long.
        AppendByte(frame, Crc8(frame, static_cast<int>(frame.size())));
        c.log.AddRequest(Wire("11FF2F02"), QStringLiteral("кнопка «<b>Опросить</b>»"));
        c.Run(receiver, frame);
        TTrafficLogFrm frm(&c.log);
        frm.resize(1000, 200);
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        // Row 2 is the decoded answer: row 0 is the request and row 1 the raw bytes.
        const QString shown = frm.Filter->index(2, 5).data().toString();
        QVERIFY2(shown.startsWith(QStringLiteral("ответ: описание «<b>Датчик</b> &amp; <i>x</i>")),
                 qPrintable(shown));
        QCOMPARE(frm.Filter->index(0, 5).data().toString(),
                 QStringLiteral("запрос: описание устройства (кнопка «<b>Опросить</b>»)"));
        // The tool tip, which Qt would read as markup, carries it escaped.
        const QString tip = frm.Filter->index(2, 5).data(Qt::ToolTipRole).toString();
        // Every special character is escaped, so the "&amp;" that the device really sent becomes
        // "&amp;amp;" and is shown as it was sent.
        QVERIFY2(tip.contains(QStringLiteral("«&lt;b&gt;Датчик&lt;/b&gt; &amp;amp; &lt;i&gt;x")),
                 qPrintable(tip));
        Shot(frm, "trafficlog_markup.png");
    }

    // ---- with the main window ----

    void menuItemAndCtrlLOpenTheWindowWithWhatHappenedSoFar() {
        WindowFixture f(WindowFixture::Setup::MainWindowOnly);
        QVERIFY(f.showActive());
        // The port did not open: that is in the log before anyone looks.
        QVERIFY(f.window->TrafficLogWindow() == nullptr);
        f.window->Button4->click();                        // a request with the port closed
        QVERIFY(f.window->TrafficLogWindow() == nullptr);  // recording never opens the window
        f.window->Addr_Edit->setFocus();
        // The key goes to the edit field, not to the window: the shortcut has to work while the
        // user is typing an address.
        QTest::keyClick(f.window->Addr_Edit, Qt::Key_L, Qt::ControlModifier);
        TTrafficLogFrm* frm = f.window->TrafficLogWindow();
        QVERIFY(frm != nullptr);
        QVERIFY(frm->isVisible());
        QCOMPARE(f.window->Addr_Edit->text(), QStringLiteral("FF"));  // the key typed nothing
        // Collected only for the failure messages, so that a failed check shows the whole log.
        QString rows;
        for (int r = 0; r < frm->Model->rowCount(); ++r) {
            rows += frm->Model->index(r, 5).data().toString() + QLatin1Char('\n');
        }
        // Checked before the rows are read by number. At least three are due: the port failure
        // from the start, then the request and the note that it was not sent.
        QVERIFY2(frm->Model->rowCount() >= 3, qPrintable(rows));
        const QString device = f.dir.filePath(QStringLiteral("no-such-device"));
        QVERIFY2(frm->Model->index(0, 5).data().toString().startsWith(
                     QStringLiteral("порт не открыт: COM1 ") + device + QStringLiteral(": ")),
                 qPrintable(rows));
        QCOMPARE(frm->Model->index(1, 5).data().toString(),
                 QStringLiteral("запрос: прочитать счётчики (кнопка «Прочитать»)"));
        QVERIFY2(frm->Model->index(2, 5).data().toString().startsWith(
                     QStringLiteral("запрос не отправлен: COM1 · ")),
                 qPrintable(rows));
        // Entries that come while the main window is active leave the focus where it is.
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.window->Button4->click();
        // Here the log window has to take in the new entries by itself; the test doesn't call
        // Update(). The click adds at least two rows, a request and its "not sent", hence 5 below.
        QTest::qWait(150);  // two updates of the log window
        QCOMPARE(QApplication::activeWindow(), f.window.get());
        QVERIFY(frm->Model->rowCount() >= 5);
        frm->close();
        QVERIFY(!frm->isVisible());
        // The menu item opens the same window again.
        f.window->TrafficLogItem->trigger();
        QVERIFY(frm->isVisible());
        // The same pointer: closing only hides the window, so the rows and filters in it last as
        // long as the main window keeps it.
        QCOMPARE(f.window->TrafficLogWindow(), frm);
    }

    void portStatusEventsBecomePortRows_data() {
        // The event kind travels as an int, a type that test data can hold without registration,
        // and is cast back before the signal is emitted.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("row");  // empty: no row
        QTest::newRow("opened") << int(PortEvent::Opened)
                                << QStringLiteral("порт открыт: COM1 /dev/ttyUSB0 19200 8N2")
                                << QStringLiteral("порт открыт: COM1 /dev/ttyUSB0 19200 8N2");
        // Only the failed opening gets a prefix, "порт не открыт: "; the other texts go into the
        // row unchanged.
        QTest::newRow("failed, with the reason")
            << int(PortEvent::OpenFailed)
            << QStringLiteral("COM1 /dev/ttyUSB0: Permission denied — нет доступа")
            << QStringLiteral("порт не открыт: COM1 /dev/ttyUSB0: Permission denied — нет доступа");
        QTest::newRow("lost") << int(PortEvent::Lost)
                              << QStringLiteral("COM1 /dev/ttyUSB0: устройство отключено")
                              << QStringLiteral("COM1 /dev/ttyUSB0: устройство отключено");
        QTest::newRow("replugged")
            << int(PortEvent::Replugged)
            << QStringLiteral("устройство снова подключено, порт открыт: COM1 /dev/ttyUSB0")
            << QStringLiteral("устройство снова подключено, порт открыт: COM1 /dev/ttyUSB0");
        QTest::newRow("closed") << int(PortEvent::Closed) << QStringLiteral("порт закрыт: COM1")
                                << QStringLiteral("порт закрыт: COM1");
        // A request that went nowhere has its own row, with the status in it.
        QTest::newRow("not sent") << int(PortEvent::NotSent)
                                  << QStringLiteral("запрос не отправлен: порт закрыт (COM1)")
                                  << QString();
    }
    void portStatusEventsBecomePortRows() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, row);
        WindowFixture f(WindowFixture::Setup::MainWindowOnly);
        TrafficLog& log = *f.window->Traffic();
        const int before = log.Count();
        // The test emits the signal itself, so no real port is needed, and the row must be there
        // as soon as the emit returns.
        emit f.window->portStatus->Event(static_cast<PortEvent>(kind), text);
        if (row.isEmpty()) {
            QCOMPARE(log.Count(), before);
            return;
        }
        QCOMPARE(log.Count(), before + 1);
        // EndSeq() is one past the newest entry, so the newest is at EndSeq() − 1.
        const TrafficLogEntry& e = log.At(log.EndSeq() - 1);
        QCOMPARE(e.Kind(), TrafficKind::Port);
        QCOMPARE(TrafficLogFormat::MeaningText(e), row);
    }

    void geometryAndSizeLiveInTheirOwnSectionWrittenInPlace() {
        QByteArray written;
        QRect placed(120, 140, 960, 333);
        {
            WindowFixture f(WindowFixture::Setup::MainWindowOnly);
            QFile config(f.configPath);
            QVERIFY(config.open(QIODevice::Append));
            // Added by hand, with a comment line above the section, to show that later writing
            // leaves the user's lines alone. 5000 differs from the 100000 a log has by default, so
            // it can only come from the file.
            config.write("; keep me\r\n[TRAFFIC LOG]\r\nMaxEntries=5000\r\n");
            config.close();
            // Without the window opened, closing leaves the section as it was.
            {
                TConfigUtilFrm other(nullptr, f.configPath);
                QCOMPARE(other.Traffic()->Limit(), 5000);
                QVERIFY(other.close());
            }
            QFile check(f.configPath);
            QVERIFY(check.open(QIODevice::ReadOnly));
            QVERIFY(check.readAll().contains("[TRAFFIC LOG]\r\nMaxEntries=5000\r\n"));
            check.close();

            // The fixture's first window was built before the section was added; a new one is
            // needed to read it.
            f.window.reset(new TConfigUtilFrm(nullptr, f.configPath));
            f.window->show();
            f.window->TrafficLogItemClick();
            f.window->TrafficLogWindow()->setGeometry(placed);
            // Read back because the window system may not grant the requested place exactly; the
            // file and the restored window are compared with what was really set.
            placed = f.window->TrafficLogWindow()->geometry();
            QVERIFY(f.window->close());
            QFile after(f.configPath);
            QVERIFY(after.open(QIODevice::ReadOnly));
            // Read before the next window is built, so that the content is surely what this
            // closing wrote.
            written = after.readAll();
            after.close();

            TConfigUtilFrm again(nullptr, f.configPath);
            again.TrafficLogItemClick();
            QCOMPARE(again.TrafficLogWindow()->geometry(), placed);
            QCOMPARE(again.Traffic()->Limit(), 5000);
        }
        // The four new keys follow MaxEntries inside the existing section, and the comment line
        // above stays: with the geometry granted as asked they are 120, 140, 960 and 333.
        const QByteArray section =
            QStringLiteral(
                "; keep me\r\n[TRAFFIC LOG]\r\nMaxEntries=5000\r\nLeft=%1\r\n"
                "Top=%2\r\nWidth=%3\r\nHeight=%4\r\n")
                .arg(placed.x())
                .arg(placed.y())
                .arg(placed.width())
                .arg(placed.height())
                .toUtf8();
        QVERIFY2(written.contains(section), written.constData());
    }

private:
    // The message boxes since the last init(), oldest first.
    QStringList boxes_;
};

int main(int argc, char* argv[]) {
    // Set before anything converts a time, since the zone may be read once and kept; in another
    // zone the expected 05:00 would be a different hour.
    qputenv("TZ", "UTC");  // the saved files' times are compared as UTC
    QApplication app(argc, argv);
    SetUpApplication();
    TestTrafficLog test;
    // The number of failed tests becomes the exit code, so 0 means that all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trafficlog.moc"
