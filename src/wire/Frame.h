// Qt-free. Frame layer of the device protocol: start bytes, command codes, CRC-8 and the two
// byte-string helpers the protocol code uses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ByteString.h"

constexpr std::uint8_t RequestStart = 0x11;
constexpr std::uint8_t ResponseStart = 0x1E;
constexpr std::uint8_t BroadcastAddress = 0xFF;

// The same codes serve requests and responses.
constexpr std::uint8_t CmdReadCounters = 0x01;
constexpr std::uint8_t CmdReadCountersReset = 0x02;
constexpr std::uint8_t CmdWriteAddress = 0x10;
constexpr std::uint8_t CmdReadAddress = 0x11;
constexpr std::uint8_t CmdWriteJitter = 0x20;
constexpr std::uint8_t CmdReadJitter = 0x21;
constexpr std::uint8_t CmdWriteSensitivity = 0x22;
constexpr std::uint8_t CmdReadSensitivity = 0x23;
constexpr std::uint8_t CmdDeviceInfo = 0x2F;

// The device description carried by a CmdDeviceInfo response, in bytes (code page 1251).
constexpr std::size_t kDescriptionLength = 35;

// The lengths of a command's request and response frames, CRC byte included; both 0 for a code
// that names no command.
struct FrameLengths {
    std::size_t Request = 0;
    std::size_t Response = 0;
};
FrameLengths LengthsOf(std::uint8_t code);

// Folds B into the running CRC held in Crc (CRC-8/MAXIM, reflected poly 0x8C, init 0,
// no final XOR) using eight per-bit constants; leaves the result in Crc and returns it.
std::uint8_t Crc8Byte(std::uint8_t B, std::uint8_t& Crc);

// CRC-8 of the first N bytes of Data, starting from 0. N <= 0 gives 0; N is capped at the length.
std::uint8_t Crc8(const ByteString& Data, int N);

// Data[Pos] + 256 * Data[Pos + 1], positions from 1 (16-bit little-endian field).
std::uint16_t GetWordData(const ByteString& Data, int Pos);

// Data[Start..Stop], both included, positions from 1; empty when Stop < Start.
ByteString CopyRange(const ByteString& Data, int Start, int Stop);

// A whole frame: start byte, address, command code and payload, then the CRC-8 of all of them.
ByteString BuildFrame(std::uint8_t start, std::uint8_t address, std::uint8_t code,
                      const ByteString& payload = ByteString());

// Appends one byte to a byte string.
inline void AppendByte(ByteString& s, std::uint8_t b) {
    s.push_back(static_cast<char>(b));
}

// Byte at a 0-based offset, as an unsigned value.
inline std::uint8_t ByteAt(const ByteString& s, std::size_t offset) {
    return static_cast<std::uint8_t>(s[offset]);
}
