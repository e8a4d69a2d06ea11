// The real program as a child process, for what only shows outside the test process (signals,
// keys, focus, the clipboard): countersim behind a link, the program copied into a temporary
// folder beside its own settings file, the lock file it takes for the device, and an X server of
// its own (Xvfb) with xdotool and xclip to drive and read it.
#pragma once

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "PortPlatform.h"

inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WaitFor(const std::function<bool()>& condition, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms) {
        QTest::qWait(20);
    }
    return condition();
}

// An X server of its own; empty display() when it could not start.
class XServer {
public:
    XServer() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            return;
        }
        process.setProgram(xvfb);
        process.setArguments(
            {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
        process.start();
        if (process.waitForStarted(5000) &&
            WaitFor([this] { return process.canReadLine(); }, 10000)) {
            display = QStringLiteral(":") + QString::fromLatin1(process.readLine()).trimmed();
        }
    }
    ~XServer() { stop(); }
    void stop() {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(5000);
        }
    }
    // Whether the server runs and the tools to drive it are installed.
    bool ok() const {
        return display.size() > 1 &&
               !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty();
    }
    // The environment a program on this server needs.
    QStringList environment() const {
        return {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=") + display};
    }
    // Runs a tool (xdotool, xclip) against this server; its standard output, trimmed.
    QString run(const QString& tool, const QStringList& args, int ms = 10000) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        p.setProcessEnvironment(env);
        p.start(tool, args);
        if (!p.waitForFinished(ms)) {
            p.kill();
            p.waitForFinished(1000);
        }
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // The first window whose title matches the pattern, waited for; empty when none came.
    QString waitForWindow(const QString& titlePattern, int ms = 10000) const {
        QString id;
        WaitFor(
            [&] {
                id = run(QStringLiteral("xdotool"),
                         {"search", "--onlyvisible", "--name", titlePattern})
                         .section(QLatin1Char('\n'), 0, 0);
                return !id.isEmpty();
            },
            ms);
        return id;
    }
    // Gives a window the keyboard focus, as a window manager does when it is clicked (the server
    // runs none).
    void focus(const QString& window) const {
        run(QStringLiteral("xdotool"), {"windowfocus", "--sync", window});
    }
    // Keys to whatever window has the keyboard focus, as a user types them.
    void keys(const QStringList& keys) const {
        run(QStringLiteral("xdotool"), QStringList{"key", "--delay", "100"} + keys);
    }
    // Ctrl+L in the main window; the traffic log window's id, empty when it did not open.
    QString openTrafficLog(const QString& mainWindow) const {
        focus(mainWindow);
        keys({QStringLiteral("ctrl+l")});
        return waitForWindow(QStringLiteral("^Журнал обмена$"));
    }
    QString clipboard() const {
        return run(QStringLiteral("xclip"), {"-o", "-selection", "clipboard"}, 3000);
    }

    QProcess process;
    QString display;
};

// countersim behind a link (or, with a link named and no countersim, a device that is missing),
// and the program copied beside its settings file.
class Bench {
public:
    enum class Device { Simulated, Missing };

    // simArgs: countersim's own options besides its link.
    explicit Bench(Device kind = Device::Simulated, const QStringList& simArgs = {}) {
        link = dir.filePath(QStringLiteral("adapter"));
        if (kind == Device::Simulated) {
            sim.setProgram(QStringLiteral(COUNTERSIM_PATH));
            sim.setArguments(QStringList{"--max-seconds", "60", "--link", link} + simArgs);
            sim.start();
            if (sim.waitForStarted(5000) && sim.waitForReadyRead(5000)) {
                device = QString::fromLocal8Bit(sim.readLine()).trimmed();
            }
            lock = QString::fromStdString(PortPlatform::LockFilePath(device.toStdString()));
        }
        program = dir.filePath(QStringLiteral("configutil"));
        QFile::copy(QStringLiteral(CONFIGUTIL_PATH), program);
        config = dir.filePath(QStringLiteral("config.ini"));
        portNames = "[PORT NAMES]\nCOM1=" + link.toLocal8Bit() + "\n";
    }
    ~Bench() {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(3000);
        }
        if (sim.state() != QProcess::NotRunning) {
            sim.terminate();
            sim.waitForFinished(3000);
        }
    }
    bool ok() const {
        return QFile::exists(program) &&
               (sim.program().isEmpty() || (!device.isEmpty() && !lock.isEmpty()));
    }
    bool writeConfig() const {
        QFile f(config);
        return f.open(QIODevice::WriteOnly) && f.write(portNames) == portNames.size();
    }
    // Starts the program; with a simulated device, waits until it holds the device.
    bool start(const QStringList& environment = {"QT_QPA_PLATFORM=offscreen"}) {
        QStringList env = QProcess::systemEnvironment();
        env << environment;
        app.setEnvironment(env);
        app.setProgram(program);
        app.start();
        return app.waitForStarted(5000) &&
               (lock.isEmpty() || WaitFor([this] { return QFile::exists(lock); }, 10000));
    }
    // Writes the settings file and starts the program on an X server; the id of its main window,
    // empty when the bench was not ready or the window did not come.
    QString startShown(const XServer& x) {
        return ok() && writeConfig() && start(x.environment())
                   ? x.waitForWindow(QStringLiteral("^Configuration Utility"))
                   : QString();
    }
    bool signalAndWait(int signalNumber) {
        ::kill(static_cast<pid_t>(app.processId()), signalNumber);
        return app.waitForFinished(10000);
    }
    // Ended by itself, normally, with this exit code.
    bool endedWith(int code) const {
        return app.state() == QProcess::NotRunning && app.exitStatus() == QProcess::NormalExit &&
               app.exitCode() == code;
    }

    QTemporaryDir dir;
    QProcess sim;
    QProcess app;
    QString link, device, lock, program, config;
    QByteArray portNames;
};
