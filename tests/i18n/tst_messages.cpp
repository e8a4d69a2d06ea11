// The command-line programs' messages in both languages, as a user meets them: counterctl and
// countersim English by default and Russian under a Russian locale, configutil's command line
// Russian without a locale; --lang and the Language key choose; JSON never changes.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What one finished program left behind, with both streams decoded to text. The status of -1 stays
// only when RunWith gives up on a program; no row or check here expects it, so such a run fails on
// its status.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Runs a program with LANG set to `lang` (and no LC_ALL, LC_MESSAGES or LANGUAGE).
Run RunWith(const QString& program, const QStringList& args, const QString& lang) {
    // A copy of the test's own environment: the changes below reach the child process and leave
    // the test itself as it was.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LANG goes too, so that a run without a locale does not inherit the one of the machine. The
    // other three can outrank LANG and would decide the language in its place.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "LANG"}) {
        env.remove(QLatin1String(name));
    }
    // With an empty `lang` the variable stays unset, which is a case of its own beside "C.UTF-8";
    // the table has a row for each.
    if (!lang.isEmpty()) {
        env.insert(QStringLiteral("LANG"), lang);
    }
    // Lets a Qt program with windows start where there is no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    // Also false when the program could not be started. After kill() the second wait collects the
    // dead process, so that `p` is not destroyed while it still runs.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.status = p.exitCode();
    // QProcess gathers both streams while it waits, so a long help text cannot block the child on
    // a full pipe. The messages hold Cyrillic letters and «» quotes, which come out right only
    // when read as UTF-8.
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

}  // namespace

// Most cases are rows of one table: messages_data() lists them and messages() runs each as a
// separate process. countersWithSimulator() holds the cases that need a device that answers.
class TstMessages : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before it asks for the table, so the files exist by the time a row
    // names them. A failed check inside writeFile() returns only from writeFile(), but it still
    // counts against this function, and the tests are then not run.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Settings files with the programs' own Language keys.
        writeFile(QStringLiteral("counterctl-ru.ini"), "[COUNTERCTL]\r\nLanguage=ru\r\n");
        // The key sits under another section name than in the file above: each program is given
        // the section it reads.
        writeFile(QStringLiteral("window-en.ini"), "[MAIN PARAMETERS]\r\nLanguage=en\r\n");
        // Broken profiles: refused before any port is opened, so no device is needed.
        writeFile(QStringLiteral("range.json"),
                  "{\"format\": \"configutil-device-profile\", \"version\": 1, \"settings\": "
                  "{\"debounce\": 300, \"mode\": \"door\", \"sensitivity\": 5}}\n");
        // Here 5 would be within the range, but it is written as text, so only the type is at
        // fault.
        writeFile(QStringLiteral("type.json"),
                  "{\"format\": \"configutil-device-profile\", \"version\": 1, \"settings\": "
                  "{\"debounce\": \"5\", \"mode\": \"door\", \"sensitivity\": 5}}\n");
        writeFile(QStringLiteral("cut.json"), "{\"format\": \"configutil-device-profile\",\n");
    }
    void messages_data();
    void messages();
    void countersWithSimulator();

private:
    // Opened without the Text flag, so line ends reach the disk as given. The file is flushed and
    // closed when `f` goes out of scope, before a program reads it.
    void writeFile(const QString& name, const QByteArray& contents) {
        QFile f(dir_.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }

    // Lives as long as the test object, so paths stored in the table's rows stay valid while they
    // run; the folder is removed with it.
    QTemporaryDir dir_;
};

// Each row is one run: the command, its LANG, and what must come of it. An `err` of QString()
// demands that standard error stays silent, while an `outStart` of QString() asks nothing of
// standard output, since every text starts with it.
void TstMessages::messages_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");  // standard error, exactly
    QTest::addColumn<QString>("outStart");

    const QString cli = QStringLiteral(COUNTERCTL_PATH);
    const QString sim = QStringLiteral(COUNTERSIM_PATH);
    const QString win = QStringLiteral(CONFIGUTIL_PATH);
    const QString ru = QStringLiteral("ru_RU.UTF-8");
    const QString en = QStringLiteral("en_US.UTF-8");
    // An option the programs refuse while reading their arguments: it draws out a message with no
    // port or device involved.
    const QString bogus = QStringLiteral("--bogus");
    const QString cliBogusEn =
        QStringLiteral("counterctl: unknown option '--bogus'\nTry 'counterctl --help'.\n");
    const QString cliBogusRu = QStringLiteral(
        "counterctl: неизвестный параметр «--bogus»\nПодробнее: 'counterctl --help'.\n");

    QTest::newRow("counterctl_no_locale_english")
        << cli << QStringList{bogus} << QString() << 1 << cliBogusEn << QString();
    QTest::newRow("counterctl_C_english")
        << cli << QStringList{bogus} << QStringLiteral("C.UTF-8") << 1 << cliBogusEn << QString();
    QTest::newRow("counterctl_english_locale")
        << cli << QStringList{bogus} << en << 1 << cliBogusEn << QString();
    // A locale that is neither Russian nor English falls back to English.
    QTest::newRow("counterctl_german_locale_english")
        << cli << QStringList{bogus} << QStringLiteral("de_DE.UTF-8") << 1 << cliBogusEn
        << QString();
    QTest::newRow("counterctl_russian_locale")
        << cli << QStringList{bogus} << ru << 1 << cliBogusRu << QString();
    // The option and the locale disagree on purpose, here and in the next row, so the result shows
    // that the option wins. The two rows also cover both spellings, "--lang ru" and "--lang=en".
    QTest::newRow("counterctl_lang_ru_option")
        << cli << QStringList{QStringLiteral("--lang"), QStringLiteral("ru"), bogus} << en << 1
        << cliBogusRu << QString();
    QTest::newRow("counterctl_lang_en_option")
        << cli << QStringList{QStringLiteral("--lang=en"), bogus} << ru << 1 << cliBogusEn
        << QString();
    // Without a locale the answer would be English, so the Russian text can only come from the key
    // in the file.
    QTest::newRow("counterctl_config_key_ru")
        << cli
        << QStringList{QStringLiteral("--config"),
                       dir_.filePath(QStringLiteral("counterctl-ru.ini")), bogus}
        << QString() << 1 << cliBogusRu << QString();
    QTest::newRow("counterctl_bad_lang")
        << cli
        << QStringList{QStringLiteral("--lang"), QStringLiteral("fr"), QStringLiteral("info")}
        << QString() << 1
        << QStringLiteral("counterctl: language 'fr' is not ru or en\nTry 'counterctl --help'.\n")
        << QString();
    // 300 is above the limit of 255. The hint names the help of the subcommand, not the general
    // one as for an unknown option.
    QTest::newRow("counterctl_range_ru")
        << cli << QStringList{QStringLiteral("set-debounce"), QStringLiteral("300")} << ru << 1
        << QStringLiteral(
               "counterctl: задержка на дребезг «300» вне диапазона 0..255\n"
               "Подробнее: 'counterctl set-debounce --help'.\n")
        << QString();
    // The window's remedy comes in the language of the rest of the message.
    QTest::newRow("counterctl_missing_device_en")
        << cli
        << QStringList{QStringLiteral("--port"), QStringLiteral("/nonexistent/tty"),
                       QStringLiteral("info")}
        << en << 2
        << QStringLiteral(
               "counterctl: cannot open /nonexistent/tty: No such file or directory "
               "(device not found)\n")
        << QString();
    // The system's own error text is expected in English here as well; the words around it and the
    // remedy are translated.
    QTest::newRow("counterctl_missing_device_ru")
        << cli
        << QStringList{QStringLiteral("--port"), QStringLiteral("/nonexistent/tty"),
                       QStringLiteral("info")}
        << ru << 2
        << QStringLiteral(
               "counterctl: не удаётся открыть /nonexistent/tty: No such file or "
               "directory (устройство не найдено)\n")
        << QString();
    // A profile's faults in both languages (exit 8, nothing sent).
    struct Broken {
        const char* file;
        const char* en;
        const char* ru;
    };
    // Only the part of the message after the file name; the loop below adds the beginning, making
    // two rows of each entry.
    const Broken broken[] = {
        {"range.json", "settings.debounce: 300 is outside 0..255",
         "settings.debounce: значение 300 вне пределов 0..255"},
        {"type.json", "settings.debounce: a whole number is expected, found text",
         "settings.debounce: ожидается целое число, а найдено: текст"},
        {"cut.json",
         "not a JSON document: the file ends in the middle of a value (cut off?) at "
         "line 2, column 1",
         "это не документ JSON: файл обрывается посреди значения (обрезан?), строка 2, "
         "столбец 1"},
    };
    for (const Broken& b : broken) {
        const QString file = dir_.filePath(QString::fromLatin1(b.file));
        // The port does not exist either, yet the expected status is 8 and not the 2 of the
        // missing device rows: the profile must be refused before the port is tried.
        const QStringList args{QStringLiteral("--port"), QStringLiteral("/nonexistent/tty"),
                               QStringLiteral("apply"), QStringLiteral("--profile"), file};
        // The two-text form of arg() fills both places at once, so a percent sign in the path
        // cannot be taken for a place marker.
        QTest::addRow("profile_%s_en", b.file)
            << cli << args << en << 8
            << QStringLiteral("counterctl: cannot use the profile %1: %2\n")
                   .arg(file, QString::fromUtf8(b.en))
            << QString();
        QTest::addRow("profile_%s_ru", b.file)
            << cli << args << ru << 8
            << QStringLiteral("counterctl: профиль %1 не годится: %2\n")
                   .arg(file, QString::fromUtf8(b.ru))
            << QString();
    }
    QTest::newRow("counterctl_help_en")
        << cli << QStringList{QStringLiteral("--help")} << QString() << 0 << QString()
        << QStringLiteral("Usage: counterctl [OPTION]...");
    QTest::newRow("counterctl_help_ru")
        << cli << QStringList{QStringLiteral("--help")} << ru << 0 << QString()
        << QStringLiteral("Использование: counterctl [ПАРАМЕТР]...");
    // countersim answers a bad option with status 2, where counterctl gives 1.
    QTest::newRow("countersim_english") << sim << QStringList{bogus} << QString() << 2
                                        << QStringLiteral(
                                               "countersim: unknown option --bogus\n"
                                               "Try 'countersim --help'.\n")
                                        << QString();
    QTest::newRow("countersim_russian") << sim << QStringList{bogus} << ru << 2
                                        << QStringLiteral(
                                               "countersim: неизвестный параметр --bogus\n"
                                               "Подробнее: 'countersim --help'.\n")
                                        << QString();
    QTest::newRow("countersim_help_ru_option")
        << sim << QStringList{QStringLiteral("--lang=ru"), QStringLiteral("--help")} << en << 0
        << QString() << QStringLiteral("Использование: countersim [параметры]");
    // configutil's terminal answers follow the command-line tool's rule: English without a
    // locale (the window itself stays Russian there), Russian under a Russian one.
    QTest::newRow("configutil_no_locale_english")
        << win << QStringList{QStringLiteral("--help")} << QString() << 0 << QString()
        << QStringLiteral("Usage: configutil");
    QTest::newRow("configutil_russian_locale")
        << win << QStringList{QStringLiteral("--help")} << ru << 0 << QString()
        << QStringLiteral("Использование: configutil");
    QTest::newRow("configutil_english_locale")
        << win << QStringList{QStringLiteral("--help")} << en << 0 << QString()
        << QStringLiteral("Usage: configutil");
    // The reverse of counterctl_config_key_ru: the key says English and wins over a Russian
    // locale.
    QTest::newRow("configutil_config_key_en")
        << win
        << QStringList{QStringLiteral("--config"), dir_.filePath(QStringLiteral("window-en.ini")),
                       QStringLiteral("--help")}
        << ru << 0 << QString() << QStringLiteral("Usage: configutil");
    // The QString() for standard error is not compared in this row: messages() picks it out by
    // name, because the whole usage text follows the message.
    QTest::newRow("configutil_bad_option_ru")
        << win << QStringList{bogus} << ru << 1 << QString() << QString();
}

void TstMessages::messages() {
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(QString, lang);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(QString, outStart);
    const Run r = RunWith(program, args, lang);
    QCOMPARE(r.status, status);
    // Comparing with a QByteArray compares the characters, not the pointers. The row's name must
    // stay the same in both places; once renamed, the row would go on to the exact comparison
    // below and fail.
    if (QTest::currentDataTag() == QByteArray("configutil_bad_option_ru")) {
        QVERIFY2(r.err.startsWith(QStringLiteral("configutil: неизвестный параметр «--bogus»\n\n"
                                                 "Использование: configutil")),
                 qPrintable(r.err));
        return;
    }
    QCOMPARE(r.err, err);
    QVERIFY2(r.out.startsWith(outStart), qPrintable(r.out));
}

// Against the simulated device: the human form speaks the language, the JSON form does not
// change with it.
void TstMessages::countersWithSimulator() {
    // The counts, the open door and the standing motion are fixed here because the texts expected
    // below repeat them: 12 in, 9 out, door open.
    QProcess sim;
    sim.start(QStringLiteral(COUNTERSIM_PATH),
              {QStringLiteral("--max-seconds"), QStringLiteral("30"), QStringLiteral("--no-motion"),
               QStringLiteral("--door"), QStringLiteral("open"), QStringLiteral("--counters"),
               QStringLiteral("12,9")});
    // The simulator's first line is the path of its port, so the test must wait for it before it
    // can address the device; trimmed() takes off the line end, which would otherwise become part
    // of the path.
    QVERIFY(sim.waitForStarted(5000) && sim.waitForReadyRead(5000));
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    const QString cli = QStringLiteral(COUNTERCTL_PATH);
    const QStringList human{QStringLiteral("--port"), device, QStringLiteral("counters")};
    const QStringList json = human + QStringList{QStringLiteral("--json")};

    // Values line up two spaces after the longest label: "address:" has 8 characters, so they
    // start after 10, and in Russian "обнуление:" has 10, so after 12. The padding counts letters,
    // not UTF-8 bytes.
    const Run en = RunWith(cli, human, QStringLiteral("en_US.UTF-8"));
    QCOMPARE(en.out, QStringLiteral("address:  05\nin:       12\nout:      9\ndoor:     open\n"
                                    "reset:    false\n"));
    const Run ru = RunWith(cli, human, QStringLiteral("ru_RU.UTF-8"));
    QCOMPARE(ru.out, QStringLiteral("адрес:      05\nвход:       12\nвыход:      9\n"
                                    "дверь:      открыта\nобнуление:  нет\n"));
    const Run jsonEn = RunWith(cli, json, QStringLiteral("en_US.UTF-8"));
    const Run jsonRu = RunWith(cli, json, QStringLiteral("ru_RU.UTF-8"));
    // The English run is held to the literal text first, so comparing the Russian run with it
    // below ties both to the same bytes.
    QCOMPARE(jsonEn.out,
             QStringLiteral(
                 "{\"address\":\"05\",\"in\":12,\"out\":9,\"door\":\"open\",\"reset\":false}\n"));
    QCOMPARE(jsonRu.out, jsonEn.out);

    // A word that is both a key and a value: the door's state, and the mode that follows it.
    const QStringList debounce{QStringLiteral("--port"), device, QStringLiteral("debounce")};
    // The word "door" is a label in the counters' output and a value here; in Russian it is
    // "дверь" there and "по двери" here, so one translation cannot serve both.
    QCOMPARE(RunWith(cli, debounce, QStringLiteral("en_US.UTF-8")).out,
             QStringLiteral("address:  05\ndelay:    10\nmode:     door\n"));
    QCOMPARE(RunWith(cli, debounce, QStringLiteral("ru_RU.UTF-8")).out,
             QStringLiteral("адрес:     05\nзадержка:  10\nрежим:     по двери\n"));

    // Failures against the device: no answer from a silent address, and an address that is
    // taken; both languages, with the same exit status.
    const QStringList silent{QStringLiteral("--port"),    device,
                             QStringLiteral("--address"), QStringLiteral("07"),
                             QStringLiteral("--timeout"), QStringLiteral("50"),
                             QStringLiteral("info")};
    // The simulator answers at 05, as the output above shows, so 07 stays silent. The 50 given as
    // the timeout must come back in the message.
    const Run silentEn = RunWith(cli, silent, QStringLiteral("en_US.UTF-8"));
    const Run silentRu = RunWith(cli, silent, QStringLiteral("ru_RU.UTF-8"));
    QCOMPARE(silentEn.status, 3);
    QCOMPARE(silentRu.status, 3);
    QCOMPARE(
        silentEn.err,
        QStringLiteral("counterctl: no answer from address 07 on %1 within 50 ms\n").arg(device));
    QCOMPARE(silentRu.err,
             QStringLiteral("counterctl: адрес 07 на %1 не ответил за 50 мс\n").arg(device));
    // The address change reads the old address first: a bus with a device at 07 too.
    QProcess bus;
    // A second simulator, since this case needs two devices: one at 07 to be moved and one at 05
    // that already holds the wanted address.
    bus.start(QStringLiteral(COUNTERSIM_PATH),
              {QStringLiteral("--max-seconds"), QStringLiteral("30"), QStringLiteral("--no-motion"),
               QStringLiteral("--devices"), QStringLiteral("05,07")});
    QVERIFY(bus.waitForStarted(5000) && bus.waitForReadyRead(5000));
    const QString busDevice = QString::fromLocal8Bit(bus.readLine()).trimmed();
    const QStringList taken{QStringLiteral("--port"),      busDevice,
                            QStringLiteral("--address"),   QStringLiteral("07"),
                            QStringLiteral("set-address"), QStringLiteral("05")};
    // Both runs use the same bus, so the second relies on the first having changed nothing: the
    // device must still be at 07.
    const Run takenEn = RunWith(cli, taken, QStringLiteral("en_US.UTF-8"));
    const Run takenRu = RunWith(cli, taken, QStringLiteral("ru_RU.UTF-8"));
    QCOMPARE(takenEn.status, 6);
    QCOMPARE(takenRu.status, 6);
    // Only the beginning is compared, because the text that follows the opening quote comes from
    // the device. The Russian message is checked at its end too, for the words that nothing was
    // written.
    QVERIFY2(takenEn.err.startsWith(
                 QStringLiteral("counterctl: address 05 is taken: a device answers there (\"")),
             qPrintable(takenEn.err));
    QVERIFY2(takenRu.err.startsWith(
                 QStringLiteral("counterctl: адрес 05 занят: по нему отвечает устройство («")),
             qPrintable(takenRu.err));
    QVERIFY2(takenRu.err.endsWith(QStringLiteral("»); ничего не записано\n")),
             qPrintable(takenRu.err));

    // Reached only when every check passed; a failed one returns earlier, and the QProcess
    // destructors then kill the simulators.
    bus.terminate();
    bus.waitForFinished(3000);
    sim.terminate();
    sim.waitForFinished(3000);
}

QTEST_MAIN(TstMessages)
#include "tst_messages.moc"
