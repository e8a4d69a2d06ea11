// Qt-free.
#include "Frame.h"

#include <algorithm>

namespace {
// K[i] is the CRC-8/MAXIM of the single byte with only bit i set; the CRC is linear in its input,
// so XOR-ing the constants of the set bits gives the same result as the bit-by-bit loop.
constexpr std::uint8_t kBitCrc[8] = {0x5E, 0xBC, 0x61, 0xC2, 0x9D, 0x23, 0x46, 0x8C};
}  // namespace

std::uint8_t Crc8Byte(std::uint8_t B, std::uint8_t& Crc) {
    const std::uint8_t x = B ^ Crc;
    Crc = 0;
    for (int i = 0; i < 8; ++i) {
        if (x & (1u << i)) {
            Crc ^= kBitCrc[i];
        }
    }
    return Crc;
}

std::uint8_t Crc8(const ByteString& Data, int N) {
    std::uint8_t crc = 0;
    const int n = std::min<long long>(N, static_cast<long long>(Data.size()));
    for (int i = 0; i < n; ++i) {
        Crc8Byte(static_cast<std::uint8_t>(Data[static_cast<std::size_t>(i)]), crc);
    }
    return crc;
}

std::uint16_t GetWordData(const ByteString& Data, int Pos) {
    const auto lo = static_cast<std::uint8_t>(Data.at(static_cast<std::size_t>(Pos - 1)));
    const auto hi = static_cast<std::uint8_t>(Data.at(static_cast<std::size_t>(Pos)));
    return static_cast<std::uint16_t>(lo + 256 * hi);
}

ByteString CopyRange(const ByteString& Data, int Start, int Stop) {
    if (Stop < Start) {
        return ByteString();
    }
    const auto first = static_cast<std::size_t>(Start - 1);
    return Data.substr(first, static_cast<std::size_t>(Stop - Start + 1));
}

ByteString BuildFrame(std::uint8_t start, std::uint8_t address, std::uint8_t code,
                      const ByteString& payload) {
    ByteString frame;
    frame.reserve(payload.size() + 4);
    AppendByte(frame, start);
    AppendByte(frame, address);
    AppendByte(frame, code);
    frame += payload;
    AppendByte(frame, Crc8(frame, static_cast<int>(frame.size())));
    return frame;
}

FrameLengths LengthsOf(std::uint8_t code) {
    switch (code) {
        case CmdReadCounters:
        case CmdReadCountersReset:
            return {4, 9};
        case CmdWriteAddress:
        case CmdReadAddress:
        case CmdWriteSensitivity:
        case CmdReadSensitivity:
            return {5, 5};
        case CmdWriteJitter:
        case CmdReadJitter:
            return {6, 6};
        case CmdDeviceInfo:
            return {4,
                    4 + kDescriptionLength + 1};  // start, address, code, a spare byte, text, CRC
        default:
            return {};
    }
}
