// configutil as a process without a display (--help, --version, a bad command line), the settings
// file named by --config, and where the settings live for a portable copy and an installation.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "CommandLine.h"
#include "ErrorDisplay.h"
#include "PortTypes.h"
#include "SettingsLocation.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "Version.h"

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void withoutDisplay_data();
    void withoutDisplay();
    void configFileIsReadAndWritten();
    void settingsPlace_data();
    void settingsPlace();
};

void TestCommandLine::withoutDisplay_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outStart");  // "" : nothing on standard output
    QTest::addColumn<QString>("errStart");  // "" : nothing on standard error

    const QString usage = QStringLiteral("Usage: configutil");
    QTest::newRow("help") << QStringList{"--help"} << 0 << usage << QString();
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QStringLiteral("configutil " CONFIGUTIL_VERSION "\n") << QString();
    QTest::newRow("help with config")
        << QStringList{"--config", "x.ini", "--help"} << 0 << usage << QString();
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 1 << QString()
                                    << QStringLiteral("configutil: unknown option '--bogus'");
    QTest::newRow("config without file")
        << QStringList{"--config"} << 1 << QString()
        << QStringLiteral("configutil: option '--config' needs a file name");
    QTest::newRow("argument") << QStringList{"extra"} << 1 << QString()
                              << QStringLiteral("configutil: unexpected argument 'extra'");
}

// No DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM: the GUI would abort, so an answer proves it
// never started.
void TestCommandLine::withoutDisplay() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, outStart);
    QFETCH(QString, errStart);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(QString::fromLatin1(name));
    }
    QProcess process;
    process.setProcessEnvironment(env);
    // Text mode: the lines as the C runtime ends them on this system (CR LF on Windows) read as LF.
    process.start(QStringLiteral(CONFIGUTIL_PATH), args, QIODevice::ReadWrite | QIODevice::Text);
    QVERIFY(process.waitForFinished(10000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), status);
    if (outStart.isEmpty()) {
        QCOMPARE(out, QString());
    } else {
        QVERIFY2(out.startsWith(outStart), qPrintable(out));
    }
    if (errStart.isEmpty()) {
        QCOMPARE(err, QString());
    } else {
        QVERIFY2(err.startsWith(errStart), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("\n\nUsage: configutil")), qPrintable(err));
    }
}

// --config with a relative name: the window reads that file at creation and writes it at the
// close, by the usual rules, and the usual file is not touched.
void TestCommandLine::configFileIsReadAndWritten() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const CommandLine commandLine = ParseConfigUtilCommandLine({"--config", "other.ini"});
    QCOMPARE(commandLine.action, CommandLine::Action::Run);
    {
        QFile file(QStringLiteral("other.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("; mine\n[MAIN PARAMETERS]\nComBaudRate=6\n[PORT NAMES]\nCOM1=" +
                   QFile::encodeName(dir.filePath(QStringLiteral("no-such-device"))) + "\n");
    }
    MessageBoxes::SetInterceptor([](const MessageBoxes::Request&) {});
    const QString usual = TConfigUtilFrm::DefaultConfigFilePath();
    const bool usualExisted = QFile::exists(usual);
    {
        TConfigUtilFrm window(nullptr, QFile::decodeName(commandLine.configPath.c_str()));
        QCOMPARE(window.ComPort->BaudRate(), br9600);
        window.close();
    }
    MessageBoxes::SetInterceptor(nullptr);
    QFile file(dir.filePath(QStringLiteral("other.ini")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY2(written.startsWith("; mine\n[MAIN PARAMETERS]\nComBaudRate=6\n"), written.constData());
    QVERIFY2(written.contains("ComStopbits=2"), written.constData());
    QCOMPARE(QFile::exists(usual), usualExisted);
    QVERIFY(QDir::setCurrent(saved));
}

void TestCommandLine::settingsPlace_data() {
    QTest::addColumn<bool>("installed");  // the desktop entry lies in ../share/applications
    QTest::addColumn<bool>("perUser");    // expected: the per-user folder, not beside the program
    QTest::newRow("portable copy") << false << false;
    QTest::newRow("installed with a writable bin") << true << true;
}

void TestCommandLine::settingsPlace() {
    QFETCH(bool, installed);
    QFETCH(bool, perUser);
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    if (installed) {
        const QString apps = prefix.filePath(QStringLiteral("share/applications"));
        QVERIFY(QDir().mkpath(apps));
        QFile entry(QDir(apps).filePath(QStringLiteral(CONFIGUTIL_APP_ID ".desktop")));
        QVERIFY(entry.open(QIODevice::WriteOnly));
    }
    // The per-user folder is configutil's whichever program asks (counterctl reads the same file).
    const QString expected = perUser
                                 ? QDir(UserSettingsFolder()).filePath(QStringLiteral("config.ini"))
                                 : QDir(bin).filePath(QStringLiteral("config.ini"));
    QCOMPARE(TConfigUtilFrm::ConfigFilePathFor(bin), expected);
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
