// The port's status in the menu bar, the polling caption while the device is lost, and the
// endings the program cannot refuse (signals, a lost X server).
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTimer>
#include <cstdio>

#include "IniFile.h"
#include "PortStatus.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"

void TConfigUtilFrm::buildPortStatus() {
    portStatus = new PortStatus(*ComPort, this);
    portStatus->setObjectName(QStringLiteral("portStatus"));

    // In the corner the menu bar already has: the label is no taller than the menu's own items,
    // so the bar keeps its height and no designed control moves.
    lbPortStatus = new QLabel(MainMenu1);
    lbPortStatus->setObjectName(QStringLiteral("lbPortStatus"));
    lbPortStatus->setTextFormat(Qt::PlainText);  // device names are shown as they are
    lbPortStatus->setContentsMargins(0, 0, 6, 0);
    lbPortStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbPortStatus->setMaximumHeight(MainMenu1->sizeHint().height());
    // The corner is what the window's fixed width leaves beside the menu; the label keeps that
    // width, so a new text never needs the bar laid out again.
    const int menuWidth = MainMenu1->fontMetrics().horizontalAdvance(N3->title()) + 40;
    lbPortStatus->setFixedWidth(centralWidget()->width() - menuWidth);
    MainMenu1->setCornerWidget(lbPortStatus, Qt::TopRightCorner);

    captionTimer_ = new QTimer(this);
    captionTimer_->setInterval(1000);
    connect(captionTimer_, &QTimer::timeout, this, &TConfigUtilFrm::updatePollingCaption);
    connect(portStatus, &PortStatus::Changed, this, &TConfigUtilFrm::showPortStatus);
    // The library reports; the program says on standard error what went wrong with the port.
    connect(portStatus, &PortStatus::Event, this, [](PortEvent kind, const QString& text) {
        if (kind == PortEvent::OpenFailed || kind == PortEvent::Lost) {
            std::fprintf(stderr, "configutil: %s\n", text.toLocal8Bit().constData());
        }
    });
    showPortStatus();
}

namespace {

// "COM1 · device · line · state": when the corner cannot hold it, only the device is shortened
// (in its middle, where a by-id name has the least to say); the state is what the user looks for.
QString CornerText(const QString& text, const QString& device, const QFontMetrics& fm, int room) {
    if (fm.horizontalAdvance(text) <= room) {
        return text;
    }
    const QString separator = QStringLiteral(" · ");
    const qsizetype at = text.indexOf(separator) + separator.size();
    if (at < separator.size() || text.mid(at, device.size()) != device) {
        return text;
    }
    const QString head = text.left(at);
    const QString tail = text.mid(at + device.size());
    const int deviceRoom = room - fm.horizontalAdvance(head + tail);
    const QString shortened = fm.elidedText(device, Qt::ElideMiddle, deviceRoom);
    // Even "…" does not fit: the state still shows whole, the device gives way entirely.
    return head + (shortened.isEmpty() ? QString(QChar(0x2026)) : shortened) + tail;
}

}  // namespace

void TConfigUtilFrm::showPortStatus() {
    if (goingDown_) {
        return;  // nothing is drawn any more
    }
    // The tool tip has the whole text; a note on the line comes first.
    const QString text = PortStatusText();
    const QString note = lineNote_.isEmpty() ? QString() : lineNote_ + QStringLiteral(" · ");
    const QFontMetrics fm = lbPortStatus->fontMetrics();
    lbPortStatus->setText(
        note + CornerText(portStatus->Text(), portStatus->DeviceText(), fm,
                          lbPortStatus->contentsRect().width() - fm.horizontalAdvance(note)));
    QString tip = text + QStringLiteral("\n") + ComPort->DeviceName(ComPort->Port());
    if (!portStatus->Reason().isEmpty()) {
        tip += QStringLiteral("\n") + portStatus->Reason();
    }
    lbPortStatus->setToolTip(tip);
    if (portStatus->WaitingForDevice()) {
        if (!captionTimer_->isActive()) {
            captionTimer_->start();
        }
        countersStale_ = true;
        if (counterFrm_ != nullptr) {
            counterFrm_->SetStale(true);  // until the first answer after the device is back
        }
    } else {
        captionTimer_->stop();
    }
    updatePollingCaption();
}

void TConfigUtilFrm::updatePollingCaption() {
    if (counterFrm_ == nullptr) {
        return;
    }
    if (pollingCaption_.isEmpty()) {
        pollingCaption_ = counterFrm_->windowTitle();
    }
    if (!portStatus->WaitingForDevice()) {
        counterFrm_->setWindowTitle(pollingCaption_);
        return;
    }
    // Counted from the last answer when one came, else from the loss.
    const qint64 ms = lastAnswer_.isValid() ? lastAnswer_.elapsed() : portStatus->MsSinceLoss();
    counterFrm_->setWindowTitle(
        tr("%1 — нет ответа %2 с").arg(pollingCaption_, QString::number(ms / 1000)));
}

int TConfigUtilFrm::EndBySignal() {
    if (signalExit_) {
        return *signalExit_;
    }
    signalExit_ = 0;  // first, so what runs after a box the signal closed sees the ending
    PollingTimer->stop();
    TimerAnswer->stop();
    int code = 0;
    try {
        FormClose();
    } catch (const Exception& e) {
        // The reason is the one captured where the write failed.
        std::fprintf(stderr, "configutil: settings not saved to %s: %s\n",
                     ConfigFilePath().toLocal8Bit().constData(), e.MessageWithReason().c_str());
        code = 1;
    }
    signalExit_ = code;
    ReleasePortAtExit();
    return code;
}

void TConfigUtilFrm::ReleasePortAtExit() {
    // The process may be ending under us (exit() from the X connection's I/O error): fonts,
    // styles and the display may be gone already, so nothing that follows the port may draw or
    // measure text. The port's signals are held; only the line and its lock file are let go.
    const QSignalBlocker quiet(ComPort);
    try {
        ComPort->SetPortOpen(false);
    } catch (const Exception& e) {
        std::fprintf(stderr, "configutil: %s\n", e.MessageWithReason().c_str());
    }
}

void TConfigUtilFrm::EndAtExit() {
    goingDown_ = true;
    ReleasePortAtExit();
    if (signalExit_) {
        return;  // the ending by signal has saved already (or said why not)
    }
    // exit() without the window's own ending: the settings are saved as "Выход" saves them. They
    // are values the window holds, read without drawing anything.
    try {
        FormClose();
    } catch (const Exception& e) {
        std::fprintf(stderr, "configutil: settings not saved to %s: %s\n",
                     ConfigFilePath().toLocal8Bit().constData(), e.MessageWithReason().c_str());
    } catch (...) {
        // Nothing may leave an exit action; the process ends either way.
        std::fprintf(stderr, "configutil: settings not saved to %s\n",
                     ConfigFilePath().toLocal8Bit().constData());
    }
}
