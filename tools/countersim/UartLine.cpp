// Qt-free.
#include "UartLine.h"

#include <cstdint>

namespace {

constexpr int kDataBits = 8;

// The line level (1 idle/mark, 0 space) during the sender's bit number `bit`.
int Level(const ByteString& bytes, std::int64_t bit, int bitsPerChar) {
    if (bit < 0 || bit >= static_cast<std::int64_t>(bytes.size()) * bitsPerChar) {
        return 1;
    }
    const auto character =
        static_cast<unsigned char>(bytes[static_cast<std::size_t>(bit / bitsPerChar)]);
    const int position = static_cast<int>(bit % bitsPerChar);
    if (position == 0) {
        return 0;  // start bit
    }
    if (position <= kDataBits) {
        return (character >> (position - 1)) & 1;
    }
    return 1;  // stop bits
}

}  // namespace

ByteString HeardAt(const ByteString& bytes, int sentBaud, int heardBaud, int stopBits) {
    if (sentBaud == heardBaud || sentBaud <= 0 || heardBaud <= 0) {
        return bytes;
    }
    const int bitsPerChar = 1 + kDataBits + stopBits;
    // Time in units of 1 / (2 * sentBaud * heardBaud) s: a sent bit lasts 2 * heardBaud units, a
    // heard bit 2 * sentBaud units, so every sampling point falls on a whole unit.
    const std::int64_t sentBit = 2LL * heardBaud;
    const std::int64_t heardBit = 2LL * sentBaud;
    const std::int64_t end = static_cast<std::int64_t>(bytes.size()) * bitsPerChar * sentBit;
    const auto levelAt = [&](std::int64_t t) { return Level(bytes, t / sentBit, bitsPerChar); };

    ByteString heard;
    std::int64_t t = 0;
    while (t < end) {
        // Wait for the line to be low: at t itself, else at the next sent bit that is low.
        if (levelAt(t) != 0) {
            std::int64_t bit = t / sentBit + 1;
            while (bit * sentBit < end && Level(bytes, bit, bitsPerChar) != 0) {
                ++bit;
            }
            if (bit * sentBit >= end) {
                break;
            }
            t = bit * sentBit;
        }
        // A start bit that is high again at its middle was a glitch.
        if (levelAt(t + heardBit / 2) != 0) {
            t += heardBit / 2;
            continue;
        }
        int value = 0;
        for (int i = 0; i < kDataBits; ++i) {
            value |= levelAt(t + heardBit / 2 + (i + 1) * heardBit) << i;
        }
        heard.push_back(static_cast<char>(value));
        // The next start is looked for from the middle of the (first) stop bit on.
        t += heardBit / 2 + (kDataBits + 1) * heardBit;
    }
    return heard;
}
