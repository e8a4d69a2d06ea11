// End to end: device profiles in the window against countersim. A profile saved from one device
// of a bus (its name and note asked first, a picture of that dialog) and applied to another: the
// preview (device -> profile), the write, what took, the designed fields afterwards, the profile
// file remembered in config.ini (pictures of the preview and the result); the same window for
// several devices with one silent; a broken profile refused with nothing on the line; the system's
// reason for a path that does not read; a signal during the write.
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QtTest>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "AppSetup.h"
#include "AppWindows.h"
#include "DeviceProfile.h"
#include "SimSession.h"
#include "TConfigUtilFrm.h"
#include "TProfileFrm.h"
#include "TableRows.h"
#include "TerminationSignals.h"
#include "TrafficLog.h"

namespace {

// What the program writes to standard error while the object lives (fd 2 into a file).
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        std::FILE* file = std::tmpfile();
        file_ = file != nullptr ? ::dup(::fileno(file)) : -1;
        if (file != nullptr) {
            std::fclose(file);
        }
        if (file_ >= 0) {
            ::dup2(file_, STDERR_FILENO);
        }
    }
    ~StderrCapture() { restore(); }
    // Everything written so far; standard error is the terminal's again afterwards.
    QString text() {
        restore();
        QByteArray bytes;
        char buf[4096];
        ::lseek(file_, 0, SEEK_SET);
        for (ssize_t n; (n = ::read(file_, buf, sizeof buf)) > 0;) {
            bytes.append(buf, static_cast<int>(n));
        }
        return QString::fromLocal8Bit(bytes);
    }

private:
    void restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }
    int saved_ = -1;
    int file_ = -1;
};

// The table as "address|setting|device|profile|result" rows.
int Requests(const TrafficLog& log) {
    int n = 0;
    for (qint64 s = log.FirstSeq(); s < log.EndSeq(); ++s) {
        n += log.At(s).Event == TrafficEvent::Request ? 1 : 0;
    }
    return n;
}

void Shot(QWidget* widget, const char* name) {
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    QVERIFY(widget->grab().save(QStringLiteral(SCREENSHOT_DIR "/") + QLatin1String(name)));
}

// Every cell shows its text whole (no "считать по от…"): no column before the last is narrower
// than its widest cell needs, and every row is as tall as its cells need (the last column wraps).
void ExpectCellsWhole(QTableWidget* table) {
    const QAbstractItemView* view = table;  // where the size hints are public
    for (int c = 0; c + 1 < table->columnCount(); ++c) {
        QVERIFY2(view->sizeHintForColumn(c) <= table->columnWidth(c),
                 qPrintable(QStringLiteral("column %1: %2 wide, its cells need %3")
                                .arg(c)
                                .arg(table->columnWidth(c))
                                .arg(view->sizeHintForColumn(c))));
    }
    for (int r = 0; r < table->rowCount(); ++r) {
        QVERIFY2(view->sizeHintForRow(r) <= table->rowHeight(r),
                 qPrintable(QStringLiteral("row %1: %2 high, its cells need %3")
                                .arg(r)
                                .arg(table->rowHeight(r))
                                .arg(view->sizeHintForRow(r))));
    }
}

// Clicks a designed button and waits until its answer came (the answer timer stopped).
void ClickAndWait(TConfigUtilFrm& w, QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.TimerAnswer->isActive(), 3000);
}

}  // namespace

class TestProfilesEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpApplication(); }

    void savedFromOneDeviceAppliedToAnother() {
        SimSession s(
            {"--no-motion", "--devices", "05,11", "--jitter", "20,1", "--sensitivity", "150"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;

        // Device 11 gets other settings with the designed buttons.
        w.Addr_Edit->setText(QStringLiteral("11"));
        w.ed_jitter->setText(QStringLiteral("3"));
        w.rb_jitter1->setChecked(true);
        ClickAndWait(w, w.Button6);
        w.ed_sensitivity->setText(QStringLiteral("42"));
        ClickAndWait(w, w.rb_sensitivity_write);

        // Saved from 05, asked for its name and note first; cancelled, nothing is read or written.
        const QString path = s.windows->dir.filePath(QStringLiteral("depot.json"));
        const int requestsBefore = Requests(*w.Traffic());
        QTimer::singleShot(0, this, [] {
            auto* dialog = qobject_cast<TProfileInfoDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QVERIFY(!w.SaveProfileAs(path, 0x05));
        QTest::qWait(300);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(Requests(*w.Traffic()), requestsBefore);
        QString suggestedName;
        QTimer::singleShot(0, this, [&suggestedName] {
            auto* dialog = qobject_cast<TProfileInfoDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            suggestedName = dialog->NameEdit->text();
            QVERIFY(dialog->NameEdit->hasSelectedText());  // typing replaces the suggestion
            dialog->NameEdit->insert(QStringLiteral("Депо 3"));
            dialog->NoteEdit->insertPlainText(QStringLiteral("двери с доводчиками"));
            Shot(dialog, "profile_save.png");
            QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
        });
        QVERIFY(w.SaveProfileAs(path, 0x05));
        QCOMPARE(suggestedName, QStringLiteral("depot"));
        QTRY_COMPARE_WITH_TIMEOUT(s.windows->boxes.size(), 1, 5000);
        QCOMPARE(s.windows->boxes[0].icon, QMessageBox::Information);
        QCOMPARE(s.windows->boxes[0].text,
                 QStringLiteral("Профиль устройства 05 сохранён в файл %1.")
                     .arg(QDir::toNativeSeparators(path)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const ProfileRead read = ReadProfile(file.readAll().toStdString());
        QVERIFY2(read.profile, ProfileErrorText(read.error).c_str());
        QVERIFY(read.profile->settings == (ProfileSettings{20, kModeAlways, 150, {}}));
        QCOMPARE(QString::fromStdString(read.profile->name.value_or("")), QStringLiteral("Депо 3"));
        QCOMPARE(QString::fromStdString(read.profile->note.value_or("")),
                 QStringLiteral("двери с доводчиками"));
        QCOMPARE(QString::fromStdString(*read.profile->originDescription),
                 QStringLiteral("Датчик пассажиропотока, адрес 05"));

        // Applied to 11: first what will change, then what took.
        w.Addr_Edit->setText(QStringLiteral("11"));
        // A larger font than the test's, as on a screen with scaling: the values still show whole.
        const QFont font = QApplication::font();
        QFont large = font;
        large.setPixelSize(20);
        QApplication::setFont(large);
        const auto restoreFont = qScopeGuard([&font] { QApplication::setFont(font); });
        TProfileFrm* frm = w.ApplyProfileFrom(path, {0x11});
        QVERIFY(frm != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(frm->CurrentStage(), TProfileFrm::Stage::Preview, 5000);
        QCOMPARE(TableRows(frm->Table),
                 QStringList({"11|Задержка дребезга|3|20|будет записано",
                              "11|Режим счёта|считать по открытой двери|считать всегда|будет "
                              "записано",
                              "11|Чувствительность|42|150|будет записано"}));
        QVERIFY(frm->WriteButton->isEnabled());
        QCOMPARE(
            frm->StatusLabel->text(),
            QStringLiteral("Будет записано параметров: 3 (устройств: 1). Нажмите «Записать»."));
        QCOMPARE(w.ed_sensitivity->text(), QStringLiteral("42"));  // nothing written yet
        ExpectCellsWhole(frm->Table);
        Shot(frm, "profile_preview.png");

        QTest::mouseClick(frm->WriteButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(frm->CurrentStage(), TProfileFrm::Stage::Done, 5000);
        QCOMPARE(TableRows(frm->Table),
                 QStringList({"11|Задержка дребезга|3|20|записано, прочитано: 20",
                              "11|Режим счёта|считать по открытой двери|считать всегда|записано, "
                              "прочитано: считать всегда",
                              "11|Чувствительность|42|150|записано, прочитано: 150"}));
        QCOMPARE(frm->StatusLabel->text(),
                 QStringLiteral("Готово: профиль применён на устройствах: 1 из 1."));
        QVERIFY(!frm->WriteButton->isEnabled());
        // The designed fields show what the device now has.
        QCOMPARE(w.ed_jitter->text(), QStringLiteral("20"));
        QVERIFY(w.rb_jitter2->isChecked());
        QCOMPARE(w.ed_sensitivity->text(), QStringLiteral("150"));
        ExpectCellsWhole(frm->Table);
        Shot(frm, "profile_apply.png");
        QCOMPARE(s.windows->boxes.size(), 1);  // no box of its own, no "no answer"

        // The file is remembered in the program's own section, written in place at the end.
        frm->close();
        QCOMPARE(w.LastProfileFile(), path);
        QVERIFY(w.FormClose());
        QFile config(s.windows->configPath);
        QVERIFY(config.open(QIODevice::ReadOnly));
        const QByteArray ini = config.readAll();
        QVERIFY2(ini.startsWith("[PORT NAMES]\r\nCOM1="), ini.constData());
        QVERIFY2(ini.contains("[PROFILES]\r\nFile=" + QFile::encodeName(path) +
                              "\r\nFolder=" + QFile::encodeName(s.windows->dir.path()) + "\r\n"),
                 ini.constData());
    }

    // The window the bus window opens for its selection: one device equal, one written, one
    // silent, each with its own result.
    void appliedToSeveralDevices() {
        SimSession s(
            {"--no-motion", "--devices", "05,11", "--jitter", "20,1", "--sensitivity", "150"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        const QString path = s.windows->dir.filePath(QStringLiteral("p.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "{\"format\": \"configutil-device-profile\", \"version\": 1, \"name\": \"Депо 3\",\n"
            "                       \"settings\": {\"debounce\": 20, \"mode\": \"always\", "
            "\"sensitivity\": 99}}");
        file.close();

        TProfileFrm* frm = w.ApplyProfileFrom(path, {0x05, 0x11, 0x33});
        QVERIFY(frm != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(frm->CurrentStage(), TProfileFrm::Stage::Preview, 5000);
        QCOMPARE(frm->StatusLabel->text(),
                 QStringLiteral("Будет записано параметров: 2 (устройств: 2). Нажмите «Записать». "
                                "Не удалось: устройств 1."));
        QTest::mouseClick(frm->WriteButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(frm->CurrentStage(), TProfileFrm::Stage::Done, 5000);
        QCOMPARE(TableRows(frm->Table),
                 QStringList({"05|Чувствительность|150|99|записано, прочитано: 99",
                              "11|Чувствительность|150|99|записано, прочитано: 99",
                              "33|все параметры|||не прочитано: нет ответа"}));
        QCOMPARE(frm->StatusLabel->text(),
                 QStringLiteral("Готово: профиль применён на устройствах: 2 из 3. Не удалось: "
                                "устройств 1."));
        QCOMPARE(s.windows->noAnswerBoxes(), 0);
        frm->close();
    }

    void brokenProfileSendsNothing_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("why");
        const QByteArray head = "{\"format\": \"configutil-device-profile\", \"version\": 1, ";
        QTest::newRow("out of range")
            << head + "\"settings\": {\"debounce\": 20, \"mode\": \"door\", \"sensitivity\": 300}}"
            << QStringLiteral("Поле settings.sensitivity: значение 300 вне пределов 0..255.");
        QTest::newRow("truncated")
            << head + "\"settings\": {\"debounce\": 20, \"mo"
            << QStringLiteral(
                   "Это не документ JSON: файл обрывается посреди значения (обрезан?), "
                   "строка 1, столбец 87.");
        QTest::newRow("wrong type")
            << head +
                   "\"settings\": {\"debounce\": \"20\", \"mode\": \"door\", \"sensitivity\": 3}}"
            << QStringLiteral("Поле settings.debounce: ожидается целое число, а найдено: text.");
        QTest::newRow("not json") << QByteArray("[MAIN PARAMETERS]\n")
                                  << QStringLiteral(
                                         "Это не документ JSON: неожиданный символ «M», "
                                         "строка 1, столбец 2.");
    }
    void brokenProfileSendsNothing() {
        QFETCH(QByteArray, text);
        QFETCH(QString, why);
        WindowFixture f;  // COM1 is a pseudo-terminal: what the window sends is read there
        QVERIFY(f.window->ComPort->PortOpen());
        const QString path = f.dir.filePath(QStringLiteral("broken.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();

        QVERIFY(f.window->ApplyProfileFrom(path, {0x05}) == nullptr);
        QCOMPARE(f.boxes.size(), 1);
        QCOMPARE(f.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(f.boxes[0].text, QStringLiteral("Профиль не применён: файл %1 не прочитан.\n%2")
                                      .arg(QDir::toNativeSeparators(path), why));
        QTest::qWait(400);
        QCOMPARE(f.pty.drain(), QByteArray());
        QCOMPARE(Requests(*f.window->Traffic()), 0);
        QVERIFY(f.window->LastProfileFile().isEmpty());
    }

    // A profile path that does not read for a reason of the system's names that reason, not
    // "not found".
    void unreadableProfileNamesTheReason() {
        WindowFixture f;
        QVERIFY(f.window->ComPort->PortOpen());
        const QString path = f.dir.filePath(QStringLiteral("loop.json"));
        QVERIFY(QFile::link(QStringLiteral("loop.json"), path));
        QVERIFY(f.window->ApplyProfileFrom(path, {0x05}) == nullptr);
        QCOMPARE(f.boxes.size(), 1);
        QCOMPARE(
            f.boxes[0].text,
            QStringLiteral("Профиль не применён: файл %1 не прочитан.\nФайл не читается (%2).")
                .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(ELOOP))));
        QCOMPARE(f.pty.drain(), QByteArray());
    }

    // SIGTERM while "Записать" writes two devices, every answer 150 ms late: the device in hand
    // is finished (read, written, read back) before the program ends, the next one is not begun,
    // and standard error says which settings were written where. The program's own wiring of
    // the signal (as main() has it) runs in this process.
    void signalDuringWriteFinishesTheDevice() {
        SimSession s({"--no-motion", "--devices", "05,11", "--jitter", "20,1", "--sensitivity",
                      "150", "--late", "150"});
        QVERIFY2(s.ok(), qPrintable(s.why()));
        TConfigUtilFrm& w = *s.windows->window;
        const QString path = s.windows->dir.filePath(QStringLiteral("p.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "{\"format\": \"configutil-device-profile\", \"version\": 1, \"settings\": "
            "{\"debounce\": 5, \"mode\": \"door\", \"sensitivity\": 99}}");
        file.close();
        auto endings = std::make_unique<TerminationSignals>();
        EndOnSignals(*endings, &w);

        TProfileFrm* frm = w.ApplyProfileFrom(path, {0x05, 0x11});
        QVERIFY(frm != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(frm->CurrentStage(), TProfileFrm::Stage::Preview, 5000);
        const int before = Requests(*w.Traffic());
        QTest::mouseClick(frm->WriteButton, Qt::LeftButton);
        // 05 read again (two requests), then its first write on the line.
        QTRY_VERIFY_WITH_TIMEOUT(Requests(*w.Traffic()) >= before + 3, 5000);

        StderrCapture err;
        ::kill(::getpid(), SIGTERM);
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, [&loop] { loop.exit(99); });  // never hang the suite
        const int rc = loop.exec();
        const QString said = err.text();
        QCOMPARE(rc, 0);
        QVERIFY(w.EndedBySignal());
        QCOMPARE(frm->Outcomes().size(), std::size_t{2});
        const ProfileOutcome& first = frm->Outcomes()[0];
        QCOMPARE(first.status, ProfileStatus::Done);
        QCOMPARE(first.changes.size(), std::size_t{3});
        for (const ProfileChange& c : first.changes) {
            QVERIFY(c.Took());
        }
        QCOMPARE(frm->Outcomes()[1].status, ProfileStatus::Differs);  // the preview's reading
        QCOMPARE(said,
                 QStringLiteral("configutil: запись профиля прервана сигналом: устройство, с "
                                "которым шёл обмен, дописано, следующие не начаты.\n"
                                "configutil: устройство 05: записано: задержка дребезга, режим "
                                "счёта, чувствительность; не записано: ничего.\n"
                                "configutil: устройство 11: не начато, ничего не записано.\n"));
        UnlinkWindows();
        endings.reset();
    }
};

QTEST_MAIN(TestProfilesEndToEnd)
#include "tst_profiles_e2e.moc"
