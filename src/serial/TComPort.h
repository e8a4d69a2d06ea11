// The serial port the program talks through, over Qt Serial Port. Lives on the GUI thread.
//
// Behaviour the rest of the program relies on:
//  - settings held as one-byte ordinals; a setter with the current value does nothing; on an open
//    port a new Port reopens at once on the new device, any other setting applies the complete line
//    configuration at once ("SetCommState function failed" when the line refuses it);
//  - SetPortOpen(true): exclusive open, line settings, time-outs and queue sizes, then watching;
//    SetPortOpen(false): abort, discard both queues, release;
//  - WriteBytes blocks until the bytes are taken or 1000 ms + 100 ms per byte have passed;
//    ReadBytes never waits;
//  - OnRxChar(count) then OnTxEmpty() are emitted on the GUI thread, never nested inside WriteBytes,
//    also while a modal loop runs; a byte left unread is reported again by a later event;
//  - every failure raises EComPort "<fixed text> (win error code: N)" with the OS error number.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <string>

#include "ByteString.h"
#include "Errors.h"
#include "PortTypes.h"

class QSerialPort;
class QTimer;

// The port's error: one of the fixed texts below followed by " (win error code: N)".
class EComPort : public Exception {
public:
    EComPort(const std::string& text, int osError);
    int OsError() const { return osError_; }

private:
    int osError_;
};

namespace ComPortText {
constexpr const char* kOpen = "Unable to open com port";
constexpr const char* kSetState = "SetCommState function failed";
constexpr const char* kSetTimeouts = "SetCommTimeouts failed";
constexpr const char* kSetup = "SetupComm function failed";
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

    // Device paths for COM1..COM8 from the "PORT NAMES" section; an empty entry means the default.
    void SetPortNames(const std::array<QString, kDevicePortCount>& names);
    // The device a port ordinal opens; empty when the ordinal names no device.
    QString DeviceName(TPortType port) const;
    // "COMn" on Windows, /dev/ttyS(n-1) elsewhere; empty for ordinals 8 and above.
    static QString DefaultDeviceName(TPortType port);

    const TLineRequest& LineRequest() const { return lineRequest_; }

signals:
    void OnRxChar(int count);
    void OnTxEmpty();

private:
    void applyLineConfiguration();
    void closeQuietly();
    void scheduleDelivery();
    void deliverEvents();
    void onErrorOccurred(int error);

    TPortType port_ = COM1;
    TBaudRate baudRate_ = br19200;
    TDataBits dataBits_ = dbEight;
    TStopBits stopBits_ = sbTwoStopBits;
    TParityBits parityBits_ = prNone;
    TComFlowControl flow_;
    std::array<QString, kDevicePortCount> portNames_;

    QSerialPort* serial_ = nullptr;
    TLineRequest lineRequest_;
    bool inWrite_ = false;
    bool rxPending_ = false;
    bool txEmptyPending_ = false;
    bool deliveryQueued_ = false;
    qint64 pendingTxBytes_ = 0;
};
