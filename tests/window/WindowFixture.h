// A main window and its polling window as the program runs them, with the serial port's COM1
// pointed at the slave side of a pseudo-terminal whose master the test plays the device on.
// Message boxes are recorded instead of shown.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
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
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"
#include "TDigit.h"

class PtyMaster {
public:
    PtyMaster() {
        fd_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (fd_ < 0 || ::grantpt(fd_) != 0 || ::unlockpt(fd_) != 0) {
            return;
        }
        const char* name = ::ptsname(fd_);
        if (name != nullptr) {
            slavePath_ = QString::fromLocal8Bit(name);
        }
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~PtyMaster() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    PtyMaster(const PtyMaster&) = delete;
    PtyMaster& operator=(const PtyMaster&) = delete;

    bool ok() const { return fd_ >= 0 && !slavePath_.isEmpty(); }
    const QString& slavePath() const { return slavePath_; }

    bool write(const QByteArray& bytes) const {
        return ::write(fd_, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    }
    // Everything the program has sent so far, without waiting.
    QByteArray drain() const {
        QByteArray got;
        char buf[512];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0) {
                break;
            }
            got.append(buf, static_cast<int>(n));
        }
        return got;
    }
    // Reads while the event loop runs, until count bytes are there or waitMs has passed.
    QByteArray readWithEvents(int count, int waitMs = 2000) const {
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        while (got.size() < count && clock.elapsed() < waitMs) {
            got += drain();
            if (got.size() < count) {
                QTest::qWait(5);
            }
        }
        return got;
    }

private:
    int fd_ = -1;
    QString slavePath_;
};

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
    PtyMaster pty;
    QVector<RecordedBox> boxes;
    std::unique_ptr<TConfigUtilFrm> window;
    std::unique_ptr<TCounterFrm> counters;
};

inline QByteArray Hex(const char* text) {
    return QByteArray::fromHex(text);
}

inline const QString kNoAnswerCaption = QStringLiteral("Ошибка связи");
inline const QString kNoAnswerText = QStringLiteral("Устройство не отвечает на запрос.");
