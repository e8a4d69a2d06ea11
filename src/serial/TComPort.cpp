#include "TComPort.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QSerialPort>
#include <QThread>
#include <algorithm>
#include <climits>
#include <type_traits>

#include "PortPlatform.h"

namespace {

// Write time-out: a constant part and a part per byte, in milliseconds.
constexpr qint64 kWriteTotalConstantMs = 1000;
constexpr qint64 kWriteTotalMultiplierMs = 100;

// The XON and XOFF bytes the line driver uses with software flow control.
constexpr std::uint8_t kDriverXonChar = 17;
constexpr std::uint8_t kDriverXoffChar = 19;

using PortPlatform::kErrAccess;
using PortPlatform::kErrBadSetting;
using PortPlatform::kErrIo;
using PortPlatform::kErrNoDevice;
using PortPlatform::kErrNotOpen;
using PortPlatform::kErrTimeout;
using PortPlatform::kErrUnsupported;

// The OS error number behind one of Qt Serial Port's error kinds. Qt keeps only the kind, and the
// kinds come from a fixed errno table (ENOENT/ENODEV -> DeviceNotFound, EACCES/EBUSY/EPERM ->
// Permission, EIO/EAGAIN/EBADF -> Resource, EINVAL/ENOTTY -> UnsupportedOperation), so each kind
// maps back to its leading number.
int OsErrorOf(QSerialPort::SerialPortError error) {
    switch (error) {
        case QSerialPort::DeviceNotFoundError:
            return kErrNoDevice;
        case QSerialPort::PermissionError:
            return kErrAccess;
        case QSerialPort::NotOpenError:
            return kErrNotOpen;
        case QSerialPort::UnsupportedOperationError:
            return kErrUnsupported;
        case QSerialPort::TimeoutError:
            return kErrTimeout;
        case QSerialPort::OpenError:
        case QSerialPort::ResourceError:
        case QSerialPort::ReadError:
        case QSerialPort::WriteError:
        case QSerialPort::UnknownError:
        case QSerialPort::NoError:
            break;
    }
    return kErrIo;
}

// The open device's handle as the platform layer takes it (a descriptor on Unix, a HANDLE on
// Windows).
template <typename Handle>
std::intptr_t HandleValue(Handle handle) {
    if constexpr (std::is_pointer_v<Handle>) {
        return reinterpret_cast<std::intptr_t>(handle);
    } else {
        return static_cast<std::intptr_t>(handle);
    }
}

std::intptr_t NativeHandle(const QSerialPort& serial) {
    return HandleValue(serial.handle());
}

bool DevicePathExists(const QString& path) {
    return PortPlatform::DeviceNodeExists(path.toStdString());
}

bool DeviceHungUp(const QSerialPort& serial) {
    return PortPlatform::DescriptorHungUp(NativeHandle(serial));
}

// Runs a function when the scope ends, however it ends.
template <typename F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ~ScopeExit() { f_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F f_;
};

}  // namespace

EComPort::EComPort(const std::string& text, OsError os)
    : Exception(text + " (win error code: " + std::to_string(os.Code()) + ")", std::move(os)) {}

// Qt keeps only an error kind and its own text; the kind gives the number of the message, the text
// stays the reason (never a number guessed back into the system's text).
OsError TComPort::qtError(const char* action) const {
    const QString text = serial_->errorString();
    return OsError(action, serial_->portName().toStdString(), OsErrorOf(serial_->error()),
                   text.isEmpty() ? std::string() : text.toStdString());
}

TComPort::TComPort(QObject* parent) : QObject(parent), serial_(new QSerialPort(this)) {
    connect(serial_, &QSerialPort::readyRead, this, &TComPort::onReadyRead);
    connect(serial_, &QSerialPort::bytesWritten, this, &TComPort::onBytesWritten);
    connect(serial_, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { onErrorOccurred(error); });
}

TComPort::~TComPort() {
    releaseDevice();
}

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
    return serial_->isOpen() && !lossQueued_;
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
    OsError noDevice;
    const std::optional<std::string> native =
        PortPlatform::OpenPath(QFile::encodeName(name).toStdString(), &noDevice);
    if (!native) {
        throw fail(name, EComPort(ComPortText::kOpen, std::move(noDevice)), false);
    }
    const QString path = QFile::decodeName(QByteArray::fromStdString(*native));

    // Qt gives the line its stored settings while opening; start from ones every line takes, so
    // that our own settings are applied (and refused) by the step after the opening.
    serial_->setBaudRate(QSerialPort::Baud9600);
    serial_->setDataBits(QSerialPort::Data8);
    serial_->setParity(QSerialPort::NoParity);
    serial_->setStopBits(QSerialPort::OneStop);
    serial_->setFlowControl(QSerialPort::NoFlowControl);
    // Reads are kept unbounded: Qt's limit would stop reading the device when its buffer is
    // full, not size the driver's queue. The driver's queues (4 KiB on Linux) are not sizeable.
    serial_->setReadBufferSize(0);
    serial_->setPortName(path);
    serial_->clearError();
    if (!serial_->open(QIODevice::ReadWrite)) {
        throw fail(name,
                   EComPort(ComPortText::kOpen,
                            PortPlatform::OpenError(
                                *native, serial_->error() == QSerialPort::PermissionError,
                                qtError("open"))),
                   false);
    }

    devicePath_ = path;
    pseudoTerminal_ = PortPlatform::IsPseudoTerminal(NativeHandle(*serial_));
    ++session_;
    applied_.reset();
    rxPending_ = false;
    txEmptyPending_ = false;
    lossQueued_ = false;
    lineErrors_ = 0;
    try {
        applyLineConfiguration();
        // Time-outs: reads never wait (the driver line is set to return at once) and the write
        // time-out is kept by WriteBytes, so there is nothing to give the driver.
        // Bytes left in the driver's queues survive an opening: drop them.
        serial_->clearError();
        if (!serial_->clear(QSerialPort::AllDirections)) {
            throw EComPort(ComPortText::kPurge, qtError("clear the queues of"));
        }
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
    if (serial_->isOpen()) {
        // Qt closes the device before it removes the device's lock file. Holding the device until
        // the lock is gone keeps a vanished pseudo-terminal's number from being handed to someone
        // else while its lock still exists (that one's opening would fail).
        const int held = PortPlatform::HoldDescriptor(NativeHandle(*serial_));
        serial_->clear(QSerialPort::AllDirections);
        serial_->close();
        PortPlatform::ReleaseDescriptor(held);
    }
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
            config.parity = QSerialPort::NoParity;
            break;
        case prOdd:
            config.parity = QSerialPort::OddParity;
            break;
        case prEven:
            config.parity = QSerialPort::EvenParity;
            break;
        case prMark:
            config.parity = QSerialPort::MarkParity;
            break;
        case prSpace:
            config.parity = QSerialPort::SpaceParity;
            break;
        default:
            throw refuse();
    }

    switch (stopBits_) {
        case sbOneStopBit:
            config.stopBits = QSerialPort::OneStop;
            break;
        case sbTwoStopBits:
            config.stopBits = QSerialPort::TwoStop;
            break;
        case sbOne5StopBits:
            if (!PortPlatform::kOneAndHalfStopBits) {
                throw refuse();
            }
            config.stopBits = QSerialPort::OneAndHalfStop;
            break;
        default:
            throw refuse();
    }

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
    config.flowControl = hardware   ? QSerialPort::HardwareControl
                         : software ? QSerialPort::SoftwareControl
                                    : QSerialPort::NoFlowControl;
    config.dtrHigh = f.ControlDTR == dtrEnable;
    // With RTS/CTS the driver drives RTS; it is not set by hand.
    config.rtsHigh = !hardware && f.ControlRTS == rtsEnable;
    return config;
}

OsError TComPort::pushLineConfig(const LineConfig& config) {
    QSerialPort& s = *serial_;
    // A pseudo-terminal has no character framing (its slave stays at 8 bits without parity), so
    // data bits and parity are not given to it.
    const bool framing = !pseudoTerminal_;
    s.clearError();
    if (!s.setBaudRate(config.baudRate) ||
        (framing && !s.setDataBits(static_cast<QSerialPort::DataBits>(config.dataBits))) ||
        (framing && !s.setParity(static_cast<QSerialPort::Parity>(config.parity))) ||
        !s.setStopBits(static_cast<QSerialPort::StopBits>(config.stopBits)) ||
        !s.setFlowControl(static_cast<QSerialPort::FlowControl>(config.flowControl))) {
        return qtError("set the line of");
    }
    // A driver may quietly keep a setting it cannot give (tcsetattr succeeds when any part of the
    // change was made): read the line back.
    PortPlatform::LineExpectation expected;
    expected.dataBits = config.dataBits;
    expected.parity = config.parity == QSerialPort::OddParity     ? 'O'
                      : config.parity == QSerialPort::EvenParity  ? 'E'
                      : config.parity == QSerialPort::MarkParity  ? 'M'
                      : config.parity == QSerialPort::SpaceParity ? 'S'
                                                                  : 'N';
    expected.twoStopBits = config.stopBits == QSerialPort::TwoStop;
    expected.rtsCts = config.flowControl == QSerialPort::HardwareControl;
    expected.xonXoff = config.flowControl == QSerialPort::SoftwareControl;
    expected.checkFraming = framing;
    if (const int error = PortPlatform::CheckLineSettings(NativeHandle(s), expected)) {
        return OsError("set the line of", s.portName().toStdString(), error);
    }
    // A line without modem-control outputs (a pseudo-terminal, some adapters) refuses them as an
    // unsupported operation; the rest of the line configuration still holds, so that is no failure.
    const auto setLine = [this, &s](bool ok) {
        const bool failed = !ok && s.error() != QSerialPort::UnsupportedOperationError;
        return failed ? qtError("set the modem lines of") : OsError();
    };
    s.clearError();
    if (OsError error = setLine(s.setDataTerminalReady(config.dtrHigh)); !error.Empty()) {
        return error;
    }
    if (config.flowControl != QSerialPort::HardwareControl) {
        s.clearError();
        if (OsError error = setLine(s.setRequestToSend(config.rtsHigh)); !error.Empty()) {
            return error;
        }
    }
    return OsError();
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
    lineRequest_.dtrHigh = config.dtrHigh;
    lineRequest_.rtsHigh = config.rtsHigh;
    lineRequest_.rtsHandshake = config.flowControl == QSerialPort::HardwareControl;
    lineRequest_.xonXoff = config.flowControl == QSerialPort::SoftwareControl;
    if (OsError error = pushLineConfig(config); !error.Empty()) {
        // The line takes a configuration whole or not at all: give it back what it had.
        if (applied_) {
            pushLineConfig(*applied_);
            lineRequest_.dtrHigh = applied_->dtrHigh;
            lineRequest_.rtsHigh = applied_->rtsHigh;
            lineRequest_.rtsHandshake = applied_->flowControl == QSerialPort::HardwareControl;
            lineRequest_.xonXoff = applied_->flowControl == QSerialPort::SoftwareControl;
        }
        throw EComPort(ComPortText::kSetState, std::move(error));
    }
    applied_ = config;
    ++lineRequest_.applyCount;
}

// ---- transfer ----

int TComPort::WriteBytes(const ByteString& data) {
    if (data.empty()) {
        return 0;
    }
    if (!PortOpen()) {
        throw EComPort(ComPortText::kWrite, kErrNotOpen);
    }
    if (testHooks_.beforeWrite) {
        testHooks_.beforeWrite();
    }
    const qint64 size = static_cast<qint64>(data.size());
    // Qt may run readyRead and bytesWritten inside the waits below; they only note the events
    // while this flag is up, and the events are delivered from the event loop after the write.
    inWrite_ = true;
    const ScopeExit endWrite([this] {
        inWrite_ = false;
        scheduleDelivery();
    });
    // A write that fails because the device vanished is the unplug: the loss is handled once
    // (DeviceLost) and the request ends as on a closed port, with nothing written.
    const auto writeFailed = [this] {
        if (lossQueued_ || deviceVanished()) {
            noteLoss();
            return 0;
        }
        EComPort error(ComPortText::kWrite, qtError("write to"));
        serial_->clear(QSerialPort::Output);
        throw error;
    };
    serial_->clearError();
    if (lossQueued_ || serial_->write(data.data(), size) != size) {
        return writeFailed();
    }
    const QDeadlineTimer deadline(kWriteTotalConstantMs + kWriteTotalMultiplierMs * size);
    while (serial_->bytesToWrite() > 0 && !deadline.hasExpired()) {
        serial_->clearError();
        if (serial_->waitForBytesWritten(
                static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX)))) {
            continue;
        }
        const QSerialPort::SerialPortError error = serial_->error();
        if (error == QSerialPort::TimeoutError) {
            break;
        }
        if (error != QSerialPort::NoError || lossQueued_) {
            return writeFailed();
        }
        // Qt gave up a wait without an error (a read that found nothing): wait again.
        QThread::msleep(1);
    }
    const qint64 left = serial_->bytesToWrite();
    if (left > 0) {
        // Time-out: what the device has not taken is not sent later.
        serial_->clear(QSerialPort::Output);
    }
    return static_cast<int>(size - left);
}

ByteString TComPort::TakeWaitingInput() {
    if (!PortOpen()) {
        return ByteString();
    }
    // Bytes the driver holds come into Qt's buffer first; a wait of 0 ms finds none or all.
    serial_->waitForReadyRead(0);
    serial_->clearError();
    const QByteArray bytes = serial_->readAll();
    rxPending_ = false;
    return ByteString(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

int TComPort::ReadBytes(ByteString& data, int count) {
    data.clear();
    if (!PortOpen()) {
        throw EComPort(ComPortText::kRead, kErrNotOpen);
    }
    if (count <= 0) {
        return 0;
    }
    const qint64 take = std::min<qint64>(count, serial_->bytesAvailable());
    if (take <= 0) {
        return 0;
    }
    data.resize(static_cast<size_t>(take));
    serial_->clearError();
    const qint64 got = serial_->read(data.data(), take);
    if (got < 0) {
        data.clear();
        throw EComPort(ComPortText::kRead, qtError("read from"));
    }
    data.resize(static_cast<size_t>(got));
    return static_cast<int>(got);
}

// ---- events ----

void TComPort::onReadyRead() {
    lineErrors_ = 0;
    rxPending_ = true;
    scheduleDelivery();
}

void TComPort::onBytesWritten() {
    lineErrors_ = 0;
    if (serial_->bytesToWrite() == 0) {
        txEmptyPending_ = true;
        scheduleDelivery();
    }
}

// Qt Serial Port reports a vanished device again on every read notification, in a tight loop:
// ResourceError when the other end of a pseudo-terminal is gone, ReadError after a hang-up or an
// unplug. The port is closed once, from the event loop (closing inside Qt's own notification would
// delete the notifier under it). Qt also files EAGAIN under ResourceError, so a single report on a
// line that still looks healthy (node present, no hang-up) is let pass; a second one before any
// transfer is not.
void TComPort::onErrorOccurred(int error) {
    if (!PortOpen()) {
        return;
    }
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError &&
        error != QSerialPort::WriteError) {
        return;
    }
    if (++lineErrors_ >= 2 || deviceVanished()) {
        noteLoss();
    }
}

bool TComPort::deviceVanished() const {
    return serial_->isOpen() && (!DevicePathExists(devicePath_) || DeviceHungUp(*serial_));
}

void TComPort::noteLoss() {
    if (lossQueued_ || !serial_->isOpen()) {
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
    if (session != session_ || !lossQueued_ || !serial_->isOpen()) {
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
        const qint64 waiting = PortOpen() ? serial_->bytesAvailable() : 0;
        if (waiting > 0) {
            runHandler([this, waiting] { emit OnRxChar(int(std::min<qint64>(waiting, INT_MAX))); });
            if (!self) {
                return;
            }
            // A handler that took some bytes hears of the rest at once; one that took none hears
            // of them with the next arrival (re-reporting at once would spin).
            const qint64 left = PortOpen() ? serial_->bytesAvailable() : 0;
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
