// The serial port the program talks through: over Qt Serial Port on Unix (TComPort_unix.cpp), over
// the Win32 communications API with overlapped transfers on Windows (TComPort_win.cpp). Lives on
// the GUI thread and has no thread of its own.
//
// Behaviour the rest of the program relies on:
//  - settings held as one-byte ordinals, setters without range check; a setter with the current
//    value does nothing; on an open port a new Port closes and reopens at once on the new device
//    (a failing reopen raises and leaves the port closed), any other setting applies the complete
//    line configuration at once ("SetCommState function failed" when the line refuses it; the port
//    stays open and keeps its previous line settings). A value outside its enumeration, and a
//    setting Linux cannot give (1.5 stop bits, RTS toggle, DTR/DSR handshake, XON/XOFF in one
//    direction, hardware and software flow control together), is refused the same way, as is a
//    setting the driver quietly dropped (read back after applying). A pseudo-terminal has no
//    character framing: data bits and parity are not given to it;
//  - SetPortOpen(true): exclusive open of the canonical device path ("Unable to open com port"
//    with the errno of the failing step), line settings, both directions cleared, then watching;
//    a failure after the device is open releases it again. SetPortOpen(false): abort, discard
//    both queues, release;
//  - WriteBytes blocks until the bytes are taken or 1000 ms + 100 ms per byte have passed (bytes
//    not taken by then are discarded); ReadBytes never waits;
//  - OnRxChar(count) then OnTxEmpty() are emitted on the GUI thread from the event loop (modal
//    loops included), never nested inside WriteBytes; a byte left unread after a handler that read
//    something is reported again by a later event; a handler that reads nothing hears of the bytes
//    again with the next arrival;
//  - a vanished device (unplug, hang-up, closed pseudo-terminal master) closes the port once and
//    emits DeviceLost(). From the moment the loss is known the port reads as closed (no write is
//    attempted); a write that fails because the device vanished is that loss, not a write error;
//    nothing retries on its own (PortStatus reopens a lost device);
//  - every failure raises EComPort "<fixed text> (win error code: N)" with the OS error number,
//    carrying the system's error (Os()): the device, the step, and the reason (the system's text,
//    or Qt Serial Port's own errorString() where Qt gave only its error kind). On Windows N is
//    GetLastError() of the failing call.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ByteString.h"
#include "Errors.h"
#include "PortTypes.h"

// The port's error: one of the fixed texts below followed by " (win error code: N)", N being the
// code of the system's error it carries.
class EComPort : public Exception {
public:
    EComPort(const std::string& text, OsError os);
    // An error of the port layer's own rules (no system call failed): the code alone.
    EComPort(const std::string& text, int code)
        : EComPort(text, OsError(std::string(), {}, code)) {}
    int Code() const { return Os().Code(); }
};

namespace ComPortText {
constexpr const char* kOpen = "Unable to open com port";
constexpr const char* kSetState = "SetCommState function failed";
constexpr const char* kWrite = "WriteFile function failed";
constexpr const char* kRead = "ReadFile function failed";
constexpr const char* kPurge = "PurgeComm function failed";
}  // namespace ComPortText

// What the port layer last asked of the modem-control outputs when it applied the line
// configuration (a pseudo-terminal has no modem lines, so tests observe the request instead).
struct TLineRequest {
    bool dtrHigh = false;
    bool rtsHigh = false;
    bool rtsHandshake = false;  // hardware (RTS/CTS) flow control asked of the driver
    bool xonXoff = false;       // software flow control asked of the driver
    int applyCount = 0;         // how often the whole line configuration was applied
};

class TComPort : public QObject {
    Q_OBJECT

public:
    explicit TComPort(QObject* parent = nullptr);
    ~TComPort() override;

    TPortType Port() const { return port_; }
    void SetPort(TPortType value);
    TBaudRate BaudRate() const { return baudRate_; }
    void SetBaudRate(TBaudRate value);
    TDataBits DataBits() const { return dataBits_; }
    void SetDataBits(TDataBits value);
    TStopBits StopBits() const { return stopBits_; }
    void SetStopBits(TStopBits value);
    TParityBits ParityBits() const { return parityBits_; }
    // Parity.Bits setter: stores, and applies the line configuration to an open port.
    void SetParityBits(TParityBits value);
    // Stores the parity without applying it (the settings dialog applies it with the flow control).
    void StoreParityBits(TParityBits value) { parityBits_ = value; }
    const TComFlowControl& FlowControl() const { return flow_; }
    // Assigning the whole flow control applies the complete line configuration to an open port.
    void SetFlowControl(const TComFlowControl& value);

    bool PortOpen() const;
    void SetPortOpen(bool open);

    // Blocks until all bytes are taken by the device or the write time-out has run out.
    // Returns the number of bytes written.
    int WriteBytes(const ByteString& data);
    // Takes at most count bytes already received; never waits.
    int ReadBytes(ByteString& data, int count);
    // Takes every byte received and not yet read, in the driver and here (an answer that came too
    // late for its request, noise), without waiting; nothing on a closed port. Its arrival is
    // not reported again.
    ByteString TakeWaitingInput();

    // Device paths for COM1..COM8 from the "PORT NAMES" section; an empty entry means the default.
    // When the open port's slot now names another device, the port is reopened on it at once (a
    // failing reopen raises and leaves the port closed).
    void SetPortNames(const std::array<QString, kDevicePortCount>& names);
    const std::array<QString, kDevicePortCount>& PortNames() const { return portNames_; }
    // The canonical path of the open device; empty while closed.
    QString OpenDevicePath() const { return devicePath_; }
    // The device a port ordinal opens; empty when the ordinal names no device.
    QString DeviceName(TPortType port) const;
    // "COMn" on Windows, /dev/ttyS(n-1) elsewhere; empty for ordinals 8 and above.
    static QString DefaultDeviceName(TPortType port);

    const TLineRequest& LineRequest() const { return lineRequest_; }

    // Receives an exception that escaped a handler of OnRxChar, OnTxEmpty or DeviceLost (it must
    // not cross the event loop); without a hook such an exception is dropped. nullptr removes the
    // hook.
    using HandlerErrorHook = std::function<void(std::exception_ptr)>;
    void SetHandlerErrorHook(HandlerErrorHook hook) { handlerErrorHook_ = std::move(hook); }

    // Test seams for the unplug races: lossNoted runs the moment a loss becomes known (before the
    // port is released from the event loop); beforeWrite runs in WriteBytes between the open check
    // and the write.
    struct TestHooks {
        std::function<void()> lossNoted;
        std::function<void()> beforeWrite;
    };
    void SetTestHooks(TestHooks hooks) { testHooks_ = std::move(hooks); }

signals:
    void OnRxChar(int count);
    void OnTxEmpty();
    // The open device vanished (unplugged, or the other end of a pseudo-terminal closed): the port
    // has been closed. Emitted once per loss, from the event loop.
    void DeviceLost();
    // An opening succeeded (also a reopen for a new Port or slot entry).
    void Opened();
    // SetPortOpen(false) closed the port.
    void Closed();
    // An opening failed: the device path tried, the OS error number with its reason in words,
    // and whether the device opened but refused the line settings.
    void OpenFailed(const QString& path, int osError, const QString& reason, bool lineSettings);
    // The open line refused a new setting (it keeps the ones it had).
    void SettingsRefused(int osError, const QString& reason);

private:
    enum class Flow { None, Hardware, Software };
    // The line settings after every check, in neither platform's terms.
    struct LineConfig {
        qint32 baudRate = 9600;
        int dataBits = 8;
        char parity = 'N';  // 'N'one, 'O'dd, 'E'ven, 'M'ark, 'S'pace
        TStopBits stopBits = sbOneStopBit;
        Flow flow = Flow::None;
        bool dtrHigh = false;
        bool rtsHigh = false;
    };

    void openPort();
    // Closes the device (nothing is kept of it) and forgets the line and the pending events.
    void releaseDevice();
    // Checks the settings; raises SetCommState (kErrBadSetting) for a value that names no line
    // setting or a choice the platform cannot give.
    LineConfig buildLineConfig() const;
    void applyLineConfiguration();
    // The same for a setter on an open port: a refusal is also signalled.
    void applyToOpenLine();
    void scheduleDelivery();
    void deliverEvents();
    template <typename F>
    void runHandler(F&& emitSignal);
    void handleDeviceLost(unsigned session);
    // The device is gone: the port reads as closed from now on and is released from the event
    // loop (once per loss).
    void noteLoss();

    // ---- the platform's part (TComPort_unix.cpp, TComPort_win.cpp) ----
    // The open device and what the platform keeps for it.
    struct Device;
    bool deviceOpen() const;
    // Opens the device that name leads to, exclusively, for reading and writing; sets devicePath_
    // and pseudoTerminal_. Raises kOpen with the system's error; nothing stays open then.
    void openDevice(const QString& name);
    // After the first line configuration: the time-outs, both queues discarded, watching started.
    void startTransfers();
    // Aborts the transfers, discards both queues and closes the device (never fails).
    void closeDevice();
    // Gives config to the open line and reads it back; the system's error, else an empty one.
    OsError pushLineConfig(const LineConfig& config);
    // Bytes received and not yet read.
    qint64 bytesWaiting() const;
    // Whether the open device is gone.
    bool deviceVanished() const;

    TPortType port_ = COM1;
    TBaudRate baudRate_ = br19200;
    TDataBits dataBits_ = dbEight;
    TStopBits stopBits_ = sbTwoStopBits;
    TParityBits parityBits_ = prNone;
    TComFlowControl flow_;
    std::array<QString, kDevicePortCount> portNames_;

    std::unique_ptr<Device> device_;
    QString devicePath_;           // canonical path of the open device
    bool pseudoTerminal_ = false;  // the open device is a pseudo-terminal (no framing)
    unsigned session_ = 0;         // counts openings, so a late loss report hits no later opening
    std::optional<LineConfig> applied_;  // what the open line was last given successfully
    TLineRequest lineRequest_;
    HandlerErrorHook handlerErrorHook_;
    TestHooks testHooks_;
    bool inWrite_ = false;
    bool rxPending_ = false;
    bool txEmptyPending_ = false;
    bool deliveryQueued_ = false;
    bool lossQueued_ = false;
    int lineErrors_ = 0;  // read, write and resource errors since the last transfer
};
