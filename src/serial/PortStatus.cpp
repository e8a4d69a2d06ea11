/*
 * Keeps a displayable state of one TComPort by listening to its signals. Each handler settles the
 * flags first, then calls setState, which emits Changed, and then report, which emits Event for
 * the record. A lost device starts a timer whose ticks look for the node and try an opening; the
 * outcome comes back through the same handlers, with waiting_ and replugging_ telling a replug
 * from an opening made on request.
 */
#include "PortStatus.h"

#include <QCoreApplication>

#include <QFileInfo>
#include <QTimer>

#include "TComPort.h"

namespace {

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

PortStatus::PortStatus(TComPort& port, QObject* parent)
    : QObject(parent), port_(port), replugTimer_(new QTimer(this)) {
    replugTimer_->setInterval(kReplugIntervalMs);
    connect(replugTimer_, &QTimer::timeout, this, &PortStatus::tryReplug);
    connect(&port_, &TComPort::Opened, this, &PortStatus::onOpened);
    connect(&port_, &TComPort::Closed, this, &PortStatus::onClosed);
    connect(&port_, &TComPort::OpenFailed, this, &PortStatus::onOpenFailed);
    connect(&port_, &TComPort::SettingsRefused, this, &PortStatus::onSettingsRefused);
    connect(&port_, &TComPort::DeviceLost, this, &PortStatus::onDeviceLost);
    // A port opened before these connections were made has already sent its signal, so the state
    // is read once here.
    if (port_.PortOpen()) {
        state_ = PortState::Open;
    }
}

// Slots count from 0, so slot 0 reads COM1.
QString PortStatus::slotText() const {
    return QStringLiteral("COM%1").arg(int(port_.Port()) + 1);
}

// The kernel path is the short, familiar name; a by-id link is shown by what it points to.
QString PortStatus::DeviceText() const {
    if (!port_.OpenDevicePath().isEmpty()) {
        return port_.OpenDevicePath();
    }
    const QString name = port_.DeviceName(port_.Port());
    if (name.isEmpty()) {
        return QStringLiteral("—");
    }
    // The canonical path is empty when the file does not exist, so an unplugged device still shows
    // under its configured name.
    const QString target = QFileInfo(name).canonicalFilePath();
    return target.isEmpty() ? name : target;
}

QString PortStatus::LineText() const {
    const std::optional<int> speed = BaudRateValue(port_.BaudRate());
    const std::optional<int> bits = DataBitsValue(port_.DataBits());
    // Both tables are indexed by the enum values, so their order must match the enums: parity 2
    // gives E and stop bits 0 give 1. IsValid guards each lookup below.
    static const char kParity[] = {'N', 'O', 'E', 'M', 'S'};
    static const char* const kStop[] = {"1", "1.5", "2"};
    const TParityBits parity = port_.ParityBits();
    const TStopBits stop = port_.StopBits();
    return QStringLiteral("%1 %2%3%4")
        .arg(speed ? QString::number(*speed) : QStringLiteral("?"),
             bits ? QString::number(*bits) : QStringLiteral("?"),
             IsValid(parity) ? QString(QLatin1Char(kParity[parity])) : QStringLiteral("?"),
             IsValid(stop) ? QString::fromLatin1(kStop[stop]) : QStringLiteral("?"));
}

// After a loss this reads, for example, "COM1 · /dev/ttyUSB0 · 19200 8N2 · нет устройства
// (отключено)".
QString PortStatus::TextWithoutNote() const {
    QString text = slotText() + QStringLiteral(" · ") + DeviceText() + QStringLiteral(" · ") +
                   LineText() + QStringLiteral(" · ") + stateWord();
    if (waiting_) {
        text += tr(" (отключено)");
    }
    if (released_) {
        text += tr(" · освобождён");
    }
    return text;
}

QString PortStatus::Text() const {
    return notSent_ ? TextWithoutNote() + tr(" · запрос не отправлен") : TextWithoutNote();
}

void PortStatus::setState(PortState state, const QString& reason) {
    state_ = state;
    reason_ = reason;
    // A new state re-arms NoteNotSent, so the next unsent request is reported again.
    notSent_ = false;
    emit Changed();
}

void PortStatus::report(PortEvent kind, const QString& text) {
    emit Event(kind, text);
}

void PortStatus::onOpened() {
    // A refusal left over from an earlier opening must not colour the next close.
    refused_ = false;
    // Read before it is cleared, since it decides between Replugged and Opened below.
    const bool replugged = waiting_;
    waiting_ = false;
    replugTimer_->stop();
    setState(PortState::Open, QString());
    const QString text = slotText() + QStringLiteral(" ") + port_.OpenDevicePath() +
                         QStringLiteral(" ") + LineText();
    if (replugged) {
        report(PortEvent::Replugged, tr("устройство снова подключено, порт открыт: %1").arg(text));
    } else {
        report(PortEvent::Opened, tr("порт открыт: %1").arg(text));
    }
}

void PortStatus::onClosed() {
    // Closing also ends the wait for a lost device, or the timer would reopen the port.
    waiting_ = false;
    replugTimer_->stop();
    if (refused_) {
        // Closed because the line refused a setting: the reason stays what the user sees.
        refused_ = false;
        setState(PortState::Refused, reason_);
    } else {
        setState(PortState::Closed, QString());
    }
    report(PortEvent::Closed, tr("порт закрыт: %1").arg(slotText()));
}

void PortStatus::onOpenFailed(const QString& path, int osError, const QString& osReason,
                              bool lineSettings) {
    const PortProblem problem = DiagnoseOpenFailure(path.toStdString(), osError, lineSettings);
    const QString reason = Utf8(problem.reason);
    // The early return leaves waiting_, the timer and the NoDevice state alone and sends no Event;
    // otherwise the record could gain an entry every 250 ms.
    if (replugging_) {
        // The node is back but not usable yet (udev may still be setting its permissions): keep
        // waiting quietly with the reason at hand.
        reason_ = reason;
        emit Changed();
        return;
    }
    waiting_ = false;
    replugTimer_->stop();
    setState(problem.state, reason);
    const QString text =
        QStringLiteral("%1 %2: %3 — %4")
            .arg(slotText(), path.isEmpty() ? QStringLiteral("—") : path, osReason, reason);
    report(PortEvent::OpenFailed, text);
}

void PortStatus::onSettingsRefused(int osError, const QString& osReason) {
    const QString path = port_.OpenDevicePath();
    onOpenFailed(path, osError, osReason, true);
    // Read by onClosed, which then keeps Refused and its reason instead of a plain Closed.
    refused_ = true;
}

void PortStatus::onDeviceLost() {
    // The configured name rather than the opened path, because tryReplug looks for this same name.
    const QString path = port_.DeviceName(port_.Port());
    // The flag and the clock are set before setState, so a listener to Changed already finds
    // WaitingForDevice() and MsSinceLoss() up to date.
    waiting_ = true;
    lostAt_.start();
    setState(PortState::NoDevice,
             tr("устройство отключено: порт откроется сам, когда %1 появится снова").arg(path));
    const QString text = tr("%1 %2: устройство отключено").arg(slotText(), path);
    report(PortEvent::Lost, text);
    replugTimer_->start();
}

// Looks for the lost device's node; only when it is there is an opening tried, with the settings
// now in force. Cheap while waiting: one stat every kReplugIntervalMs.
void PortStatus::tryReplug() {
    // The wait is over or the port was opened some other way, so further ticks have nothing to do.
    if (!waiting_ || port_.PortOpen()) {
        replugTimer_->stop();
        return;
    }
    const QString path = port_.DeviceName(port_.Port());
    // The timer keeps running, so the next tick looks again.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        return;
    }
    // Lets onOpenFailed recognise this attempt as the timer's own. It has to drop again
    // afterwards, or a later failure on request would be kept quiet too.
    replugging_ = true;
    try {
        port_.SetPortOpen(true);
    } catch (const EComPort&) {
        // Reported through OpenFailed while replugging_ is set; the next tick tries again.
    }
    replugging_ = false;
}

void PortStatus::NoteNotSent() {
    // Repeated requests on a closed port give one event until setState clears the note.
    if (notSent_) {
        return;
    }
    notSent_ = true;
    emit Changed();
    // After a plain close there is no reason to show, so the slot name stands in for it.
    report(PortEvent::NotSent, tr("запрос не отправлен: порт %1 (%2)")
                                   .arg(stateWord(), reason_.isEmpty() ? slotText() : reason_));
}

QString PortStatus::stateWord() const {
    // The text from StateText is itself the translation key; without a translation it is shown as
    // it is.
    return QCoreApplication::translate("PortProblem", StateText(state_));
}

// Taking the port back clears just the flag: an abandoned wait is not resumed.
void PortStatus::SetReleased(bool released) {
    released_ = released;
    if (released) {
        waiting_ = false;  // nothing opens a released port by itself
        replugTimer_->stop();
    }
    emit Changed();
}

void PortStatus::Refresh() {
    emit Changed();
}
