// The port layer's device on Unix: Qt Serial Port, with a closer look below it through
// PortPlatform (the system's error behind a refused opening, a vanished device, a pseudo-terminal,
// the line settings as the driver holds them).
#include "TComPort.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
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

using PortPlatform::kErrAccess;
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

// Qt keeps only an error kind and its own text; the kind gives the number of the message, the text
// stays the reason (never a number guessed back into the system's text).
OsError QtError(const QSerialPort& serial, const char* action) {
    const QString text = serial.errorString();
    return OsError(action, serial.portName().toStdString(), OsErrorOf(serial.error()),
                   text.isEmpty() ? std::string() : text.toStdString());
}

}  // namespace

struct TComPort::Device {
    QSerialPort* serial = nullptr;  // child of the port
};

TComPort::TComPort(QObject* parent) : QObject(parent), device_(std::make_unique<Device>()) {
    QSerialPort* serial = new QSerialPort(this);
    device_->serial = serial;
    connect(serial, &QSerialPort::readyRead, this, [this] {
        lineErrors_ = 0;
        rxPending_ = true;
        scheduleDelivery();
    });
    connect(serial, &QSerialPort::bytesWritten, this, [this] {
        lineErrors_ = 0;
        if (device_->serial->bytesToWrite() == 0) {
            txEmptyPending_ = true;
            scheduleDelivery();
        }
    });
    // Qt Serial Port reports a vanished device again on every read notification, in a tight loop:
    // ResourceError when the other end of a pseudo-terminal is gone, ReadError after a hang-up or
    // an unplug. The port is closed once, from the event loop (closing inside Qt's own notification
    // would delete the notifier under it). Qt also files EAGAIN under ResourceError, so a single
    // report on a line that still looks healthy (node present, no hang-up) is let pass; a second
    // one before any transfer is not.
    connect(serial, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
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
    });
}

TComPort::~TComPort() {
    releaseDevice();
}

bool TComPort::deviceOpen() const {
    return device_->serial->isOpen();
}

void TComPort::openDevice(const QString& name) {
    QSerialPort* serial = device_->serial;
    OsError noDevice;
    const std::optional<std::string> native =
        PortPlatform::OpenPath(QFile::encodeName(name).toStdString(), &noDevice);
    if (!native) {
        throw EComPort(ComPortText::kOpen, std::move(noDevice));
    }
    const QString path = QFile::decodeName(QByteArray::fromStdString(*native));

    // Qt gives the line its stored settings while opening; start from ones every line takes, so
    // that our own settings are applied (and refused) by the step after the opening.
    serial->setBaudRate(QSerialPort::Baud9600);
    serial->setDataBits(QSerialPort::Data8);
    serial->setParity(QSerialPort::NoParity);
    serial->setStopBits(QSerialPort::OneStop);
    serial->setFlowControl(QSerialPort::NoFlowControl);
    // Reads are kept unbounded: Qt's limit would stop reading the device when its buffer is
    // full, not size the driver's queue. The driver's queues (4 KiB on Linux) are not sizeable.
    serial->setReadBufferSize(0);
    serial->setPortName(path);
    serial->clearError();
    if (!serial->open(QIODevice::ReadWrite)) {
        throw EComPort(
            ComPortText::kOpen,
            PortPlatform::OpenError(*native, serial->error() == QSerialPort::PermissionError,
                                    QtError(*serial, "open")));
    }
    devicePath_ = path;
    pseudoTerminal_ = PortPlatform::IsPseudoTerminal(NativeHandle(*serial));
}

void TComPort::startTransfers() {
    // Time-outs: reads never wait (the driver line is set to return at once) and the write
    // time-out is kept by WriteBytes, so there is nothing to give the driver.
    // Bytes left in the driver's queues survive an opening: drop them.
    QSerialPort* serial = device_->serial;
    serial->clearError();
    if (!serial->clear(QSerialPort::AllDirections)) {
        throw EComPort(ComPortText::kPurge, QtError(*serial, "clear the queues of"));
    }
}

void TComPort::closeDevice() {
    QSerialPort* serial = device_->serial;
    if (serial->isOpen()) {
        // Qt closes the device before it removes the device's lock file. Holding the device until
        // the lock is gone keeps a vanished pseudo-terminal's number from being handed to someone
        // else while its lock still exists (that one's opening would fail).
        const int held = PortPlatform::HoldDescriptor(NativeHandle(*serial));
        serial->clear(QSerialPort::AllDirections);
        serial->close();
        PortPlatform::ReleaseDescriptor(held);
    }
}

qint64 TComPort::bytesWaiting() const {
    return device_->serial->bytesAvailable();
}

OsError TComPort::pushLineConfig(const LineConfig& config) {
    QSerialPort& s = *device_->serial;
    const QSerialPort::Parity parity = config.parity == 'O'   ? QSerialPort::OddParity
                                       : config.parity == 'E' ? QSerialPort::EvenParity
                                       : config.parity == 'M' ? QSerialPort::MarkParity
                                       : config.parity == 'S' ? QSerialPort::SpaceParity
                                                              : QSerialPort::NoParity;
    const QSerialPort::StopBits stopBits = config.stopBits == sbTwoStopBits ? QSerialPort::TwoStop
                                           : config.stopBits == sbOne5StopBits
                                               ? QSerialPort::OneAndHalfStop
                                               : QSerialPort::OneStop;
    const QSerialPort::FlowControl flow =
        config.flow == Flow::Hardware   ? QSerialPort::HardwareControl
        : config.flow == Flow::Software ? QSerialPort::SoftwareControl
                                        : QSerialPort::NoFlowControl;
    // A pseudo-terminal has no character framing (its slave stays at 8 bits without parity), so
    // data bits and parity are not given to it.
    const bool framing = !pseudoTerminal_;
    s.clearError();
    if (!s.setBaudRate(config.baudRate) ||
        (framing && !s.setDataBits(static_cast<QSerialPort::DataBits>(config.dataBits))) ||
        (framing && !s.setParity(parity)) || !s.setStopBits(stopBits) || !s.setFlowControl(flow)) {
        return QtError(s, "set the line of");
    }
    // A driver may quietly keep a setting it cannot give (tcsetattr succeeds when any part of the
    // change was made): read the line back.
    PortPlatform::LineExpectation expected;
    expected.dataBits = config.dataBits;
    expected.parity = config.parity;
    expected.twoStopBits = config.stopBits == sbTwoStopBits;
    expected.rtsCts = config.flow == Flow::Hardware;
    expected.xonXoff = config.flow == Flow::Software;
    expected.checkFraming = framing;
    if (const int error = PortPlatform::CheckLineSettings(NativeHandle(s), expected)) {
        return OsError("set the line of", s.portName().toStdString(), error);
    }
    // A line without modem-control outputs (a pseudo-terminal, some adapters) refuses them as an
    // unsupported operation; the rest of the line configuration still holds, so that is no failure.
    const auto setLine = [&s](bool ok) {
        const bool failed = !ok && s.error() != QSerialPort::UnsupportedOperationError;
        return failed ? QtError(s, "set the modem lines of") : OsError();
    };
    s.clearError();
    if (OsError error = setLine(s.setDataTerminalReady(config.dtrHigh)); !error.Empty()) {
        return error;
    }
    if (config.flow != Flow::Hardware) {
        s.clearError();
        if (OsError error = setLine(s.setRequestToSend(config.rtsHigh)); !error.Empty()) {
            return error;
        }
    }
    return OsError();
}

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
    QSerialPort* serial = device_->serial;
    const qint64 size = static_cast<qint64>(data.size());
    // Qt may run readyRead and bytesWritten inside the waits below; they only note the events
    // while this flag is up, and the events are delivered from the event loop after the write.
    inWrite_ = true;
    const auto endWrite = qScopeGuard([this] {
        inWrite_ = false;
        scheduleDelivery();
    });
    // A write that fails because the device vanished is the unplug: the loss is handled once
    // (DeviceLost) and the request ends as on a closed port, with nothing written.
    const auto writeFailed = [this, serial] {
        if (lossQueued_ || deviceVanished()) {
            noteLoss();
            return 0;
        }
        EComPort error(ComPortText::kWrite, QtError(*device_->serial, "write to"));
        serial->clear(QSerialPort::Output);
        throw error;
    };
    serial->clearError();
    if (lossQueued_ || serial->write(data.data(), size) != size) {
        return writeFailed();
    }
    const QDeadlineTimer deadline(kWriteTotalConstantMs + kWriteTotalMultiplierMs * size);
    while (serial->bytesToWrite() > 0 && !deadline.hasExpired()) {
        serial->clearError();
        if (serial->waitForBytesWritten(
                static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX)))) {
            continue;
        }
        const QSerialPort::SerialPortError error = serial->error();
        if (error == QSerialPort::TimeoutError) {
            break;
        }
        if (error != QSerialPort::NoError || lossQueued_) {
            return writeFailed();
        }
        // Qt gave up a wait without an error (a read that found nothing): wait again.
        QThread::msleep(1);
    }
    const qint64 left = serial->bytesToWrite();
    if (left > 0) {
        // Time-out: what the device has not taken is not sent later.
        serial->clear(QSerialPort::Output);
    }
    return static_cast<int>(size - left);
}

ByteString TComPort::TakeWaitingInput() {
    if (!PortOpen()) {
        return ByteString();
    }
    QSerialPort* serial = device_->serial;
    // Bytes the driver holds come into Qt's buffer first; a wait of 0 ms finds none or all.
    serial->waitForReadyRead(0);
    serial->clearError();
    const QByteArray bytes = serial->readAll();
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
    QSerialPort* serial = device_->serial;
    const qint64 take = std::min<qint64>(count, serial->bytesAvailable());
    if (take <= 0) {
        return 0;
    }
    data.resize(static_cast<size_t>(take));
    serial->clearError();
    const qint64 got = serial->read(data.data(), take);
    if (got < 0) {
        data.clear();
        throw EComPort(ComPortText::kRead, QtError(*device_->serial, "read from"));
    }
    data.resize(static_cast<size_t>(got));
    return static_cast<int>(got);
}

bool TComPort::deviceVanished() const {
    const QSerialPort& serial = *device_->serial;
    return serial.isOpen() && (!DevicePathExists(devicePath_) || DeviceHungUp(serial));
}
