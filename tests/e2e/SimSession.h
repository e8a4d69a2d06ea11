// countersim started on a pseudo-terminal of its own with the options a test gives it, and the
// program's windows (the shared window fixture) pointed at it; the end-to-end tests' session.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

#include "TComPort.h"
#include "WindowFixture.h"

class SimSession {
public:
    // com1: what the settings file names as COM1 (a --link path among simArgs); empty: the
    // pseudo-terminal countersim prints.
    explicit SimSession(const QStringList& simArgs, const QString& com1 = QString()) {
        sim.setProgram(QStringLiteral(COUNTERSIM_PATH));
        sim.setArguments(QStringList{"--max-seconds", "60"} + simArgs);
        sim.start();
        if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
            return;
        }
        device = QString::fromLocal8Bit(sim.readLine()).trimmed();
        if (device.isEmpty()) {
            return;
        }
        windows = std::make_unique<WindowFixture>(WindowFixture::Setup::Program,
                                                  com1.isEmpty() ? device : com1);
    }
    ~SimSession() {
        windows.reset();
        stopSim();
    }
    // Ends countersim (an unplug, when the windows reach it through a link).
    void stopSim() {
        if (sim.state() == QProcess::NotRunning) {
            return;
        }
        sim.terminate();
        if (!sim.waitForFinished(3000)) {
            sim.kill();
            sim.waitForFinished(3000);
        }
    }
    bool ok() const { return windows && windows->window->ComPort->PortOpen(); }
    // What went wrong when ok() is false, for the failure message.
    QString why() const { return device + " " + (windows ? windows->boxTexts() : QString()); }

    QProcess sim;
    QString device;
    std::unique_ptr<WindowFixture> windows;
};
