// The program's windows for a test: a settings file of their own in a temporary folder whose
// "PORT NAMES" section points COM1 at a device the test names, and every message box recorded
// instead of shown. Without a pseudo-terminal (WindowFixture.h adds one), so it builds on every
// platform: the Windows build names a COM port behind which countersim runs.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QVector>
#include <memory>

#include "AppSetup.h"
#include "AppWindows.h"
#include "ErrorDisplay.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"
#include "TDigit.h"

inline const QString kNoAnswerCaption = QStringLiteral("Ошибка связи");
inline const QString kNoAnswerText = QStringLiteral("Устройство не отвечает на запрос.");

class WindowSetup {
public:
    enum class Setup {
        // The main window alone, not shown yet; COM1 names a device that does not exist, so no
        // real serial port is touched.
        MainWindowOnly,
        // Both windows linked as the program runs them, the main window shown (FormShow opens
        // the port); COM1 is the device given.
        Program,
    };

    explicit WindowSetup(Setup setup, const QString& com1 = QString()) {
        SetUpApplication();  // fonts and pictures as in main(), so screenshots show the program
        MessageBoxes::SetInterceptor(
            [this](const MessageBoxes::Request& request) { boxes.push_back(request); });
        QString device = com1;
        if (device.isEmpty()) {
            device = dir.filePath(QStringLiteral("no-such-device"));
        }
        configPath = dir.filePath(QStringLiteral("config.ini"));
        QFile config(configPath);
        if (config.open(QIODevice::WriteOnly)) {
            config.write("[PORT NAMES]\r\nCOM1=" + QFile::encodeName(device) + "\r\n");
        }
        config.close();
        window = std::make_unique<TConfigUtilFrm>(nullptr, configPath);
        if (setup == Setup::Program) {
            counters = std::make_unique<TCounterFrm>(window.get());
            LinkWindows(window.get(), counters.get());
            window->show();
        }
    }
    ~WindowSetup() {
        counters.reset();
        window.reset();
        UnlinkWindows();
        MessageBoxes::SetInterceptor(nullptr);
    }
    WindowSetup(const WindowSetup&) = delete;
    WindowSetup& operator=(const WindowSetup&) = delete;

    // Shows the main window and waits until it is the active window.
    bool showActive() {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    // How many no-answer messages were shown: error icon, caption and text as the program has
    // them.
    int noAnswerBoxes() const {
        int n = 0;
        for (const MessageBoxes::Request& box : boxes) {
            if (box.icon == QMessageBox::Critical && box.caption == kNoAnswerCaption &&
                box.text == kNoAnswerText) {
                ++n;
            }
        }
        return n;
    }

    // Every box shown, "caption|text" separated by ';', for failure messages.
    QString boxTexts() const {
        QStringList texts;
        for (const MessageBoxes::Request& box : boxes) {
            texts << box.caption + QLatin1Char('|') + box.text;
        }
        return texts.join(QLatin1Char(';'));
    }

    // The five characters a row of a window's digits shows.
    template <typename Form>
    static QString Row(const Form& form, bool incoming) {
        QString text;
        for (const TDigit* d : incoming ? form.Digits().In() : form.Digits().Out()) {
            text += QChar::fromLatin1(d->Value());
        }
        return text;
    }

    QTemporaryDir dir;
    QString configPath;
    QVector<MessageBoxes::Request> boxes;
    std::unique_ptr<TConfigUtilFrm> window;
    std::unique_ptr<TCounterFrm> counters;
};

inline QByteArray Hex(const char* text) {
    return QByteArray::fromHex(text);
}
