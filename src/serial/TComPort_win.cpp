// The port layer's device on Windows: the Win32 communications API on "\\.\COMn". One overlapped
// read is kept waiting on the device; its completion event is watched by a QWinEventNotifier, so
// the bytes arrive from the event loop of the GUI thread. Writes are overlapped too and waited for
// in WriteBytes with the write time-out.
// Without winspool.h, whose SetPort macro would rename TComPort::SetPort.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <QByteArray>
#include <QScopeGuard>
#include <QTimer>
#include <QWinEventNotifier>
#include <algorithm>
#include <array>

#include "PortPlatform.h"
#include "TComPort.h"

namespace {

// Write time-out: a constant part and a part per byte, in milliseconds.
constexpr qint64 kWriteTotalConstantMs = 1000;
constexpr qint64 kWriteTotalMultiplierMs = 100;
// The bytes one read takes at most.
constexpr DWORD kReadChunk = 4096;
// The pause before reading again after a read that failed without the device being gone.
constexpr int kReadRetryMs = 10;

using PortPlatform::kErrBadSetting;
using PortPlatform::kErrNotOpen;

// ERROR_NO_SUCH_DEVICE, which MinGW's headers lack.
constexpr DWORD kErrorNoSuchDevice = 433;

// Errors with which a call on an open port fails once its device is gone: a USB adapter pulled out
// (access denied, bad command, device removed, general failure, file not found, not ready, not
// connected, no such device, a transfer aborted by the driver, a handle the driver dropped), and
// under Wine the closed other end of a pseudo-terminal (broken pipe).
bool MeansVanished(DWORD error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
        case ERROR_OPERATION_ABORTED:
        case ERROR_BAD_COMMAND:
        case ERROR_DEVICE_REMOVED:
        case ERROR_GEN_FAILURE:
        case ERROR_FILE_NOT_FOUND:
        case ERROR_NOT_READY:
        case ERROR_DEVICE_NOT_CONNECTED:
        case kErrorNoSuchDevice:
        case ERROR_INVALID_HANDLE:
        case ERROR_BROKEN_PIPE:
            return true;
        default:
            return false;
    }
}

// The name CreateFileW takes for a port name: "COM12" needs the device namespace "\\.\".
std::wstring DeviceNamespacePath(const QString& name) {
    const QString prefix = QStringLiteral("\\\\.\\");
    const QString path = name.startsWith(prefix) ? name : prefix + name;
    return path.toStdWString();
}

OsError Failure(const char* action, const QString& path, DWORD code) {
    return OsError(action, path.toStdString(), static_cast<int>(code));
}

}  // namespace

struct TComPort::Device {
    explicit Device(TComPort* owner)
        : port(owner),
          readEvent(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          writeEvent(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Device() {
        for (HANDLE event : {readEvent, writeEvent}) {
            if (event != nullptr) {
                ::CloseHandle(event);
            }
        }
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    bool open() const { return handle != INVALID_HANDLE_VALUE; }
    // Starts the waiting read (after taking what reads complete at once).
    void startRead();
    // The waiting read's event fired: takes its bytes and reads on.
    void readDone();
    // Ends the waiting read and keeps what it had taken.
    void cancelRead();
    // Takes what the driver holds now, without waiting for more.
    void drainDriver();
    void readFailed(DWORD error);
    // Keeps bytes a read gave; false for none.
    bool took(DWORD count);

    TComPort* port;
    HANDLE handle = INVALID_HANDLE_VALUE;
    HANDLE readEvent;
    HANDLE writeEvent;
    OVERLAPPED readOv{};
    OVERLAPPED writeOv{};
    bool readPending = false;
    std::array<char, kReadChunk> chunk{};
    QByteArray received;                        // taken from the driver, not yet read
    QWinEventNotifier* readNotifier = nullptr;  // child of the port
};

bool TComPort::Device::took(DWORD count) {
    if (count == 0) {
        return false;
    }
    received.append(chunk.data(), static_cast<qsizetype>(count));
    port->lineErrors_ = 0;
    port->rxPending_ = true;
    port->scheduleDelivery();
    return true;
}

void TComPort::Device::startRead() {
    // A read that completes at once is taken and the next one started; a burst larger than many
    // chunks is left to the event loop after a while, so that the loop is never held long.
    for (int round = 0; round < 64; ++round) {
        if (!open() || readPending || port->lossQueued_) {
            return;
        }
        ::ResetEvent(readEvent);
        readOv = OVERLAPPED{};
        readOv.hEvent = readEvent;
        DWORD count = 0;
        if (::ReadFile(handle, chunk.data(), kReadChunk, &count, &readOv)) {
            if (!took(count)) {
                readFailed(ERROR_SUCCESS);
                return;
            }
            continue;
        }
        const DWORD error = ::GetLastError();
        if (error == ERROR_IO_PENDING) {
            readPending = true;
            return;
        }
        readFailed(error);
        return;
    }
    QTimer::singleShot(0, port, [this] { startRead(); });
}

void TComPort::Device::readDone() {
    if (!open()) {
        return;
    }
    if (!readPending) {
        // A completion already taken (a read that completed at once, a cancelled one): the event
        // is left unsignalled, so that the notifier does not fire again.
        ::ResetEvent(readEvent);
        return;
    }
    DWORD count = 0;
    if (!::GetOverlappedResult(handle, &readOv, &count, FALSE)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_IO_INCOMPLETE) {
            return;
        }
        readPending = false;
        took(count);
        readFailed(error);
        return;
    }
    readPending = false;
    if (!took(count)) {
        readFailed(ERROR_SUCCESS);
        return;
    }
    startRead();
}

// A read that failed, or completed with nothing (which the time-outs given never ask for). A
// vanished device is the loss; anything else is cleared and reading goes on after a pause, and a
// second such failure before any byte arrives is taken for a loss too.
void TComPort::Device::readFailed(DWORD error) {
    ::ResetEvent(readEvent);  // no read is waiting until the next start
    DWORD errors = 0;
    COMSTAT status{};
    if (!::ClearCommError(handle, &errors, &status) && MeansVanished(::GetLastError())) {
        port->noteLoss();
        return;
    }
    if (MeansVanished(error) || ++port->lineErrors_ >= 2) {
        port->noteLoss();
        return;
    }
    QTimer::singleShot(kReadRetryMs, port, [this] { startRead(); });
}

void TComPort::Device::cancelRead() {
    if (!readPending) {
        return;
    }
    ::CancelIoEx(handle, &readOv);
    DWORD count = 0;
    // A cancelled read completes with what it had taken (the driver's count).
    ::GetOverlappedResult(handle, &readOv, &count, TRUE);
    readPending = false;
    if (count > 0) {
        received.append(chunk.data(), static_cast<qsizetype>(count));
    }
    ::ResetEvent(readEvent);
}

void TComPort::Device::drainDriver() {
    for (int round = 0; round < 64 && !readPending; ++round) {
        DWORD errors = 0;
        COMSTAT status{};
        if (!::ClearCommError(handle, &errors, &status) || status.cbInQue == 0) {
            return;
        }
        // The bytes are in the driver: a read of exactly their number completes at once.
        ::ResetEvent(readEvent);
        readOv = OVERLAPPED{};
        readOv.hEvent = readEvent;
        const DWORD want = std::min<DWORD>(status.cbInQue, kReadChunk);
        DWORD count = 0;
        if (!::ReadFile(handle, chunk.data(), want, &count, &readOv)) {
            if (::GetLastError() != ERROR_IO_PENDING) {
                return;
            }
            if (::WaitForSingleObject(readEvent, 200) != WAIT_OBJECT_0) {
                ::CancelIoEx(handle, &readOv);
            }
            if (!::GetOverlappedResult(handle, &readOv, &count, TRUE) && count == 0) {
                ::ResetEvent(readEvent);
                return;
            }
        }
        ::ResetEvent(readEvent);
        if (count == 0) {
            return;
        }
        received.append(chunk.data(), static_cast<qsizetype>(count));
    }
}

TComPort::TComPort(QObject* parent) : QObject(parent), device_(std::make_unique<Device>(this)) {
    device_->readNotifier = new QWinEventNotifier(device_->readEvent, this);
    device_->readNotifier->setEnabled(false);
    connect(device_->readNotifier, &QWinEventNotifier::activated, this,
            [this] { device_->readDone(); });
}

TComPort::~TComPort() {
    releaseDevice();
}

bool TComPort::deviceOpen() const {
    return device_->open();
}

void TComPort::openDevice(const QString& name) {
    Device& d = *device_;
    if (d.readEvent == nullptr || d.writeEvent == nullptr) {
        throw EComPort(ComPortText::kOpen, Failure("open", name, ERROR_NOT_ENOUGH_MEMORY));
    }
    const std::wstring path = DeviceNamespacePath(name);
    // No sharing: a port another program holds fails with ERROR_ACCESS_DENIED.
    HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        throw EComPort(ComPortText::kOpen, Failure("open", name, error));
    }
    // A device without a communications state is no serial port (NUL, a printer, a file).
    DCB state{};
    state.DCBlength = sizeof(state);
    if (!::GetCommState(handle, &state)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(handle);
        throw EComPort(ComPortText::kOpen, Failure("open", name, error));
    }
    d.handle = handle;
    d.received.clear();
    d.readPending = false;
    devicePath_ = name;
    pseudoTerminal_ = false;
}

void TComPort::startTransfers() {
    Device& d = *device_;
    // Reads: the waiting read returns once bytes have come and the line has been quiet for a
    // moment, never on a total time-out. Writes: the driver ends a write the device does not take
    // at the same time-out as WriteBytes.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = 1;
    timeouts.WriteTotalTimeoutMultiplier = static_cast<DWORD>(kWriteTotalMultiplierMs);
    timeouts.WriteTotalTimeoutConstant = static_cast<DWORD>(kWriteTotalConstantMs);
    if (!::SetCommTimeouts(d.handle, &timeouts)) {
        const DWORD error = ::GetLastError();
        throw EComPort(ComPortText::kSetState, Failure("set the time-outs of", devicePath_, error));
    }
    // Bytes left in the driver's queues survive an opening: drop them.
    if (!::PurgeComm(d.handle, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR)) {
        const DWORD error = ::GetLastError();
        throw EComPort(ComPortText::kPurge, Failure("clear the queues of", devicePath_, error));
    }
    DWORD errors = 0;
    COMSTAT status{};
    ::ClearCommError(d.handle, &errors, &status);
    d.readNotifier->setEnabled(true);
    d.startRead();
}

void TComPort::closeDevice() {
    Device& d = *device_;
    if (!d.open()) {
        return;
    }
    ::PurgeComm(d.handle, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    d.cancelRead();
    d.readNotifier->setEnabled(false);
    ::CloseHandle(d.handle);
    d.handle = INVALID_HANDLE_VALUE;
    d.received.clear();
}

OsError TComPort::pushLineConfig(const LineConfig& config) {
    const HANDLE handle = device_->handle;
    DCB dcb{};
    dcb.DCBlength = sizeof(dcb);
    if (!::GetCommState(handle, &dcb)) {
        const DWORD error = ::GetLastError();
        return Failure("read the line of", devicePath_, error);
    }
    const bool hardware = config.flow == Flow::Hardware;
    const bool software = config.flow == Flow::Software;
    dcb.BaudRate = static_cast<DWORD>(config.baudRate);
    dcb.fBinary = TRUE;
    dcb.ByteSize = static_cast<BYTE>(config.dataBits);
    dcb.fParity = config.parity != 'N';
    dcb.Parity = config.parity == 'O'   ? ODDPARITY
                 : config.parity == 'E' ? EVENPARITY
                 : config.parity == 'M' ? MARKPARITY
                 : config.parity == 'S' ? SPACEPARITY
                                        : NOPARITY;
    dcb.StopBits = config.stopBits == sbTwoStopBits    ? TWOSTOPBITS
                   : config.stopBits == sbOne5StopBits ? ONE5STOPBITS
                                                       : ONESTOPBIT;
    dcb.fOutxCtsFlow = hardware;
    dcb.fRtsControl = hardware         ? RTS_CONTROL_HANDSHAKE
                      : config.rtsHigh ? RTS_CONTROL_ENABLE
                                       : RTS_CONTROL_DISABLE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fDtrControl = config.dtrHigh ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    dcb.fOutX = software;
    dcb.fInX = software;
    dcb.fTXContinueOnXoff = TRUE;
    dcb.XonChar = 17;
    dcb.XoffChar = 19;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    // A line error must not abort the waiting read (it would read as a vanished device).
    dcb.fAbortOnError = FALSE;
    if (!::SetCommState(handle, &dcb)) {
        const DWORD error = ::GetLastError();
        return Failure("set the line of", devicePath_, error);
    }
    // A driver may quietly keep a setting it cannot give: read the line back.
    DCB back{};
    back.DCBlength = sizeof(back);
    if (!::GetCommState(handle, &back)) {
        const DWORD error = ::GetLastError();
        return Failure("read the line of", devicePath_, error);
    }
    const bool held = back.BaudRate == dcb.BaudRate && back.ByteSize == dcb.ByteSize &&
                      (dcb.fParity == 0 || back.Parity == dcb.Parity) &&
                      (back.fParity != 0) == (dcb.fParity != 0) && back.StopBits == dcb.StopBits &&
                      (back.fOutxCtsFlow != 0) == hardware && (back.fOutX != 0) == software &&
                      (back.fInX != 0) == software;
    if (!held) {
        return OsError("set the line of", devicePath_.toStdString(), kErrBadSetting);
    }
    return OsError();
}

qint64 TComPort::bytesWaiting() const {
    return device_->received.size();
}

bool TComPort::deviceVanished() const {
    if (!device_->open()) {
        return false;
    }
    DWORD errors = 0;
    COMSTAT status{};
    return !::ClearCommError(device_->handle, &errors, &status) && MeansVanished(::GetLastError());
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
    Device& d = *device_;
    // The waiting read's completion is noted by the event loop only, never inside this call; the
    // events are delivered from the event loop after the write.
    inWrite_ = true;
    const auto endWrite = qScopeGuard([this] {
        inWrite_ = false;
        scheduleDelivery();
    });
    // A write that fails because the device vanished is the unplug: the loss is handled once
    // (DeviceLost) and the request ends as on a closed port, with nothing written.
    const auto writeFailed = [this, &d](DWORD error) {
        if (lossQueued_ || MeansVanished(error) || deviceVanished()) {
            noteLoss();
            return 0;
        }
        ::PurgeComm(d.handle, PURGE_TXABORT | PURGE_TXCLEAR);
        throw EComPort(ComPortText::kWrite, Failure("write to", devicePath_, error));
    };
    if (lossQueued_) {
        return writeFailed(ERROR_SUCCESS);
    }
    const qint64 size =
        std::min<qint64>(static_cast<qint64>(data.size()), static_cast<qint64>(MAXDWORD / 2));
    const qint64 timeoutMs = std::min<qint64>(
        kWriteTotalConstantMs + kWriteTotalMultiplierMs * size, static_cast<qint64>(INFINITE - 1));
    ::ResetEvent(d.writeEvent);
    d.writeOv = OVERLAPPED{};
    d.writeOv.hEvent = d.writeEvent;
    DWORD written = 0;
    if (!::WriteFile(d.handle, data.data(), static_cast<DWORD>(size), &written, &d.writeOv)) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_IO_PENDING) {
            return writeFailed(error);
        }
        bool timedOut = false;
        if (::WaitForSingleObject(d.writeEvent, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) {
            timedOut = true;
            ::CancelIoEx(d.handle, &d.writeOv);
        }
        if (!::GetOverlappedResult(d.handle, &d.writeOv, &written, TRUE)) {
            const DWORD result = ::GetLastError();
            if (!(timedOut && result == ERROR_OPERATION_ABORTED)) {
                ::ResetEvent(d.writeEvent);
                return writeFailed(result);
            }
        }
        ::ResetEvent(d.writeEvent);
    }
    if (static_cast<qint64>(written) < size) {
        // Time-out: what the device has not taken is not sent later.
        ::PurgeComm(d.handle, PURGE_TXABORT | PURGE_TXCLEAR);
    } else {
        txEmptyPending_ = true;
    }
    lineErrors_ = 0;
    return static_cast<int>(written);
}

ByteString TComPort::TakeWaitingInput() {
    if (!PortOpen()) {
        return ByteString();
    }
    Device& d = *device_;
    d.cancelRead();
    d.drainDriver();
    const QByteArray bytes = d.received;
    d.received.clear();
    rxPending_ = false;
    d.startRead();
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
    QByteArray& received = device_->received;
    const qsizetype take = std::min<qsizetype>(count, received.size());
    if (take <= 0) {
        return 0;
    }
    data.assign(received.constData(), static_cast<std::size_t>(take));
    received.remove(0, take);
    return static_cast<int>(take);
}
