// A main window and its polling window as the program runs them, with the serial port's COM1
// pointed at the slave side of a pseudo-terminal whose master the test plays the device on.
// Message boxes are recorded instead of shown.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QVector>
#include <memory>
#include <string>

#include "AppWindows.h"
#include "ErrorDisplay.h"
#include "ProtocolState.h"
#include "PtyPair.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"
#include "TDigit.h"

struct RecordedBox {
    QMessageBox::Icon icon;
    QString caption;
    QString text;
};

class WindowFixture {
public:
    // devicePath: what COM1 opens; empty = the pseudo-terminal's slave.
    explicit WindowFixture(const QString& devicePath = QString()) {
        MessageBoxes::SetInterceptor([this](const MessageBoxes::Request& r) {
            boxes.push_back({r.icon, r.caption, r.text});
        });
        ResetProtocolState();
        const QString com1 = devicePath.isEmpty() ? pty.slavePath() : devicePath;
        configPath = dir.filePath(QStringLiteral("config.ini"));
        QFile f(configPath);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("[PORT NAMES]\r\nCOM1=" + com1.toLocal8Bit() + "\r\n");
        }
        f.close();
        window = std::make_unique<TConfigUtilFrm>(nullptr, configPath);
        counters = std::make_unique<TCounterFrm>(window.get());
        LinkWindows(window.get(), counters.get());
        window->show();  // FormShow opens the port
    }
    ~WindowFixture() {
        counters.reset();
        window.reset();
        UnlinkWindows();
        MessageBoxes::SetInterceptor(nullptr);
    }

    // The five characters a row of a window's digits shows.
    template <typename Form>
    static QString Row(const Form& form, bool incoming) {
        const TDigit* in[5] = {form.DigitIn1, form.DigitIn2, form.DigitIn3, form.DigitIn4,
                               form.DigitIn5};
        const TDigit* out[5] = {form.DigitOut1, form.DigitOut2, form.DigitOut3, form.DigitOut4,
                                form.DigitOut5};
        QString text;
        for (const TDigit* d : incoming ? in : out) {
            text += QChar::fromLatin1(d->Value());
        }
        return text;
    }

    QTemporaryDir dir;
    QString configPath;
    PtyPair pty{PtyPair::Slave::Untouched};
    QVector<RecordedBox> boxes;
    std::unique_ptr<TConfigUtilFrm> window;
    std::unique_ptr<TCounterFrm> counters;
};

inline QByteArray Hex(const char* text) {
    return QByteArray::fromHex(text);
}

inline const QString kNoAnswerCaption = QStringLiteral("Ошибка связи");
inline const QString kNoAnswerText = QStringLiteral("Устройство не отвечает на запрос.");
