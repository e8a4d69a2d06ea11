// Qt-free. Line-setting enumerations. Each setting is held as the ordinal of its member in one
// byte; the fixed underlying type lets a setting hold any byte value (the settings file can bring
// values outside the enumeration, which must then never pick a line setting).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// COM1 .. COM64 (ordinals 0 .. 63); only COM1 .. COM8 name a device.
enum TPortType : std::uint8_t { COM1 = 0, COM2, COM3, COM4, COM5, COM6, COM7, COM8, COM9 };
constexpr int kDevicePortCount = 8;

enum TBaudRate : std::uint8_t {
    br110 = 0,
    br300,
    br600,
    br1200,
    br2400,
    br4800,
    br9600,
    br14400,
    br19200,
    br38400,
    br56000,
    br57600,
    br115200
};
constexpr int kBaudRateCount = 13;

enum TStopBits : std::uint8_t { sbOneStopBit = 0, sbOne5StopBits, sbTwoStopBits };
constexpr int kStopBitsCount = 3;

enum TDataBits : std::uint8_t { dbFive = 0, dbSix, dbSeven, dbEight };
constexpr int kDataBitsCount = 4;

enum TParityBits : std::uint8_t { prNone = 0, prOdd, prEven, prMark, prSpace };
constexpr int kParityBitsCount = 5;

enum TRTSFlowControl : std::uint8_t { rtsDisable = 0, rtsEnable, rtsHandshake, rtsToggle };
constexpr int kRtsFlowCount = 4;

enum TDTRFlowControl : std::uint8_t { dtrDisable = 0, dtrEnable, dtrHandshake };
constexpr int kDtrFlowCount = 3;

// Speed in bit/s of a baud-rate ordinal; nullopt outside the enumeration.
std::optional<int> BaudRateValue(TBaudRate rate);
// Number of data bits (5..8); nullopt outside the enumeration.
std::optional<int> DataBitsValue(TDataBits bits);

inline bool IsValid(TBaudRate v) { return v < kBaudRateCount; }
inline bool IsValid(TStopBits v) { return v < kStopBitsCount; }
inline bool IsValid(TDataBits v) { return v < kDataBitsCount; }
inline bool IsValid(TParityBits v) { return v < kParityBitsCount; }
inline bool IsValid(TRTSFlowControl v) { return v < kRtsFlowCount; }
inline bool IsValid(TDTRFlowControl v) { return v < kDtrFlowCount; }

// Flow-control settings of the port, as one value (copied by the settings dialog and assigned back).
struct TComFlowControl {
    bool OutCTSFlow = false;
    bool OutDSRFlow = false;
    TDTRFlowControl ControlDTR = dtrEnable;
    TRTSFlowControl ControlRTS = rtsEnable;
    bool XonXoffOut = false;
    bool XonXoffIn = false;
    bool DSRSensitivity = false;
    bool TxContinueOnXoff = false;
    std::uint8_t XonChar = 17;
    std::uint8_t XoffChar = 19;

    bool operator==(const TComFlowControl& o) const {
        return OutCTSFlow == o.OutCTSFlow && OutDSRFlow == o.OutDSRFlow &&
               ControlDTR == o.ControlDTR && ControlRTS == o.ControlRTS &&
               XonXoffOut == o.XonXoffOut && XonXoffIn == o.XonXoffIn &&
               DSRSensitivity == o.DSRSensitivity && TxContinueOnXoff == o.TxContinueOnXoff &&
               XonChar == o.XonChar && XoffChar == o.XoffChar;
    }
    bool operator!=(const TComFlowControl& o) const { return !(*this == o); }
};
