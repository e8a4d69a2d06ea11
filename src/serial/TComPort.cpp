// The port layer's rules on every platform: the settings and their checks, opening and closing,
// the loss of a device and the delivery of the port's events from the event loop. The device
// itself is the platform's part (TComPort_unix.cpp, TComPort_win.cpp).
#include "TComPort.h"

#include <QPointer>
#include <algorithm>
#include <climits>

#include "PortPlatform.h"

namespace {

// The XON and XOFF bytes the line driver uses with software flow control.
constexpr std::uint8_t kDriverXonChar = 17;
constexpr std::uint8_t kDriverXoffChar = 19;

using PortPlatform::kErrBadSetting;
using PortPlatform::kErrNoDevice;

}  // namespace

EComPort::EComPort(const std::string& text, OsError os)
    : Exception(text + " (win error code: " + std::to_string(os.Code()) + ")", std::move(os)) {}

// ---- settings ----

void TComPort::SetPort(TPortType value) {
    if (value == port_) {
        return;
    }
    port_ = value;
    if (PortOpen()) {
        releaseDevice();
        openPort();
    }
}

void TComPort::SetBaudRate(TBaudRate value) {
    if (value == baudRate_) {
        return;
    }
    baudRate_ = value;
    if (PortOpen()) {
        applyToOpenLine();
    }
}

void TComPort::SetDataBits(TDataBits value) {
    if (value == dataBits_) {
        return;
    }
    dataBits_ = value;
    if (PortOpen()) {
        applyToOpenLine();
    }
}

void TComPort::SetStopBits(TStopBits value) {
    if (value == stopBits_) {
        return;
    }
    stopBits_ = value;
    if (PortOpen()) {
        applyToOpenLine();
    }
}

void TComPort::SetParityBits(TParityBits value) {
    if (value == parityBits_) {
        return;
    }
    parityBits_ = value;
    if (PortOpen()) {
        applyToOpenLine();
    }
}

void TComPort::SetFlowControl(const TComFlowControl& value) {
    if (value == flow_) {
        return;
    }
    flow_ = value;
    if (PortOpen()) {
        applyToOpenLine();
    }
}

void TComPort::SetPortNames(const std::array<QString, kDevicePortCount>& names) {
    const QString before = DeviceName(port_);
    portNames_ = names;
    if (PortOpen() && DeviceName(port_) != before) {
        releaseDevice();
        openPort();
    }
}

QString TComPort::DeviceName(TPortType port) const {
    if (port >= kDevicePortCount) {
        return QString();
    }
    if (!portNames_[port].isEmpty()) {
        return portNames_[port];
    }
    return DefaultDeviceName(port);
}

QString TComPort::DefaultDeviceName(TPortType port) {
    if (port >= kDevicePortCount) {
        return QString();
    }
    return QString::fromStdString(PortPlatform::DefaultDeviceName(int(port)));
}

// ---- opening and closing ----

bool TComPort::PortOpen() const {
    return deviceOpen() && !lossQueued_;
}

void TComPort::SetPortOpen(bool open) {
    if (lossQueued_) {
        // The loss is known but not yet handled: handle it now, so it is reported once and the
        // device is released before anything else happens to the port.
        handleDeviceLost(session_);
    }
    if (open == PortOpen()) {
        return;
    }
    if (open) {
        openPort();
    } else {
        releaseDevice();
        emit Closed();
    }
}

void TComPort::openPort() {
    const QString name = DeviceName(port_);
    const auto fail = [this](const QString& path, const EComPort& error, bool lineSettings) {
        emit OpenFailed(path, error.Code(), QString::fromStdString(error.Os().Reason()),
                        lineSettings);
        return error;
    };
    if (name.isEmpty()) {
        throw fail(name, EComPort(ComPortText::kOpen, kErrNoDevice), false);
    }
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            throw fail(name, EComPort(ComPortText::kOpen, kErrNoDevice), false);
        }
    }
    try {
        openDevice(name);
    } catch (const EComPort& error) {
        throw fail(name, error, false);
    }

    ++session_;
    applied_.reset();
    rxPending_ = false;
    txEmptyPending_ = false;
    lossQueued_ = false;
    lineErrors_ = 0;
    try {
        applyLineConfiguration();
        startTransfers();
    } catch (const EComPort& error) {
        releaseDevice();
        throw fail(name, error, true);
    } catch (...) {
        releaseDevice();
        throw;
    }
    emit Opened();
}

// Closing cannot fail in a way worth keeping a device for: a discard that fails (the device is
// gone) still releases it.
void TComPort::releaseDevice() {
    closeDevice();
    devicePath_.clear();
    applied_.reset();
    rxPending_ = false;
    txEmptyPending_ = false;
    lossQueued_ = false;
}

// ---- line configuration ----

TComPort::LineConfig TComPort::buildLineConfig() const {
    const auto refuse = [] { return EComPort(ComPortText::kSetState, kErrBadSetting); };
    LineConfig config;

    const std::optional<int> speed = BaudRateValue(baudRate_);
    const std::optional<int> bits = DataBitsValue(dataBits_);
    if (!speed || !bits) {
        throw refuse();
    }
    config.baudRate = *speed;
    config.dataBits = *bits;

    switch (parityBits_) {
        case prNone:
            config.parity = 'N';
            break;
        case prOdd:
            config.parity = 'O';
            break;
        case prEven:
            config.parity = 'E';
            break;
        case prMark:
            config.parity = 'M';
            break;
        case prSpace:
            config.parity = 'S';
            break;
        default:
            throw refuse();
    }

    switch (stopBits_) {
        case sbOneStopBit:
        case sbTwoStopBits:
            break;
        case sbOne5StopBits:
            if (!PortPlatform::kOneAndHalfStopBits) {
                throw refuse();
            }
            break;
        default:
            throw refuse();
    }
    config.stopBits = stopBits_;

    const TComFlowControl& f = flow_;
    if (!IsValid(f.ControlDTR) || !IsValid(f.ControlRTS)) {
        throw refuse();
    }
    const bool hardware = f.ControlRTS == rtsHandshake || f.OutCTSFlow;
    const bool software = f.XonXoffOut || f.XonXoffIn;
    // What the driver cannot do: RTS raised only while sending, DTR/DSR handshaking, input gated
    // by DSR, XON/XOFF in one direction only (Qt switches both), other XON/XOFF bytes than the
    // driver's, and RTS/CTS together with XON/XOFF (Qt has one flow-control mode at a time).
    if (f.ControlRTS == rtsToggle || f.ControlDTR == dtrHandshake || f.OutDSRFlow ||
        f.DSRSensitivity || (software && f.XonXoffOut != f.XonXoffIn) ||
        (software && (f.XonChar != kDriverXonChar || f.XoffChar != kDriverXoffChar)) ||
        (hardware && software)) {
        throw refuse();
    }
    config.flow = hardware ? Flow::Hardware : software ? Flow::Software : Flow::None;
    config.dtrHigh = f.ControlDTR == dtrEnable;
    // With RTS/CTS the driver drives RTS; it is not set by hand.
    config.rtsHigh = !hardware && f.ControlRTS == rtsEnable;
    return config;
}

void TComPort::applyToOpenLine() {
    try {
        applyLineConfiguration();
    } catch (const EComPort& error) {
        emit SettingsRefused(error.Code(), QString::fromStdString(error.Os().Reason()));
        throw;
    }
}

void TComPort::applyLineConfiguration() {
    const LineConfig config = buildLineConfig();
    const auto request = [this](const LineConfig& c) {
        lineRequest_.dtrHigh = c.dtrHigh;
        lineRequest_.rtsHigh = c.rtsHigh;
        lineRequest_.rtsHandshake = c.flow == Flow::Hardware;
        lineRequest_.xonXoff = c.flow == Flow::Software;
    };
    request(config);
    if (OsError error = pushLineConfig(config); !error.Empty()) {
        // The line takes a configuration whole or not at all: give it back what it had.
        if (applied_) {
            pushLineConfig(*applied_);
            request(*applied_);
        }
        throw EComPort(ComPortText::kSetState, std::move(error));
    }
    applied_ = config;
    ++lineRequest_.applyCount;
}

// ---- events ----

void TComPort::noteLoss() {
    if (lossQueued_ || !deviceOpen()) {
        return;
    }
    lossQueued_ = true;
    const unsigned session = session_;
    QMetaObject::invokeMethod(
        this, [this, session] { handleDeviceLost(session); }, Qt::QueuedConnection);
    if (testHooks_.lossNoted) {
        testHooks_.lossNoted();
    }
}

void TComPort::handleDeviceLost(unsigned session) {
    if (session != session_ || !lossQueued_ || !deviceOpen()) {
        return;
    }
    releaseDevice();
    runHandler([this] { emit DeviceLost(); });
}

void TComPort::scheduleDelivery() {
    if (deliveryQueued_ || inWrite_ || !(rxPending_ || txEmptyPending_)) {
        return;
    }
    deliveryQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { deliverEvents(); }, Qt::QueuedConnection);
}

template <typename F>
void TComPort::runHandler(F&& emitSignal) {
    try {
        emitSignal();
    } catch (...) {
        if (handlerErrorHook_) {
            handlerErrorHook_(std::current_exception());
        }
    }
}

void TComPort::deliverEvents() {
    deliveryQueued_ = false;
    if (inWrite_) {
        return;  // WriteBytes schedules the delivery again when it returns
    }
    const QPointer<TComPort> self(this);
    if (rxPending_) {
        rxPending_ = false;
        const qint64 waiting = PortOpen() ? bytesWaiting() : 0;
        if (waiting > 0) {
            runHandler([this, waiting] { emit OnRxChar(int(std::min<qint64>(waiting, INT_MAX))); });
            if (!self) {
                return;
            }
            // A handler that took some bytes hears of the rest at once; one that took none hears
            // of them with the next arrival (re-reporting at once would spin).
            const qint64 left = PortOpen() ? bytesWaiting() : 0;
            if (left > 0 && left < waiting) {
                rxPending_ = true;
            }
        }
    }
    if (txEmptyPending_) {
        txEmptyPending_ = false;
        if (PortOpen()) {
            runHandler([this] { emit OnTxEmpty(); });
            if (!self) {
                return;
            }
        }
    }
    scheduleDelivery();
}
