// A main window for a test: its own settings file in a temporary folder, COM1 pointing at a
// device that does not exist (so no real serial port is touched), and every message box recorded
// instead of shown.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "ErrorDisplay.h"
#include "TConfigUtilFrm.h"

class WindowFixture {
public:
    WindowFixture() {
        configPath = dir.filePath(QStringLiteral("config.ini"));
        QFile config(configPath);
        if (config.open(QIODevice::WriteOnly)) {
            config.write("[PORT NAMES]\nCOM1=" +
                         QFile::encodeName(dir.filePath(QStringLiteral("no-such-device"))) + "\n");
        }
        MessageBoxes::SetInterceptor(
            [this](const MessageBoxes::Request& request) { boxes.push_back(request); });
        window = std::make_unique<TConfigUtilFrm>(nullptr, configPath);
    }
    ~WindowFixture() {
        window.reset();
        MessageBoxes::SetInterceptor(nullptr);
    }
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    // Shows the window and waits until it is the active window.
    bool showActive() {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    QTemporaryDir dir;
    QString configPath;
    std::vector<MessageBoxes::Request> boxes;
    std::unique_ptr<TConfigUtilFrm> window;
};
