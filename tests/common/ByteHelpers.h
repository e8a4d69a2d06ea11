// Small helpers for the protocol tests: byte strings from numbers and hex text, and back.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "Frame.h"
#include "FrameMeaning.h"

inline ByteString Bytes(std::initializer_list<int> values) {
    ByteString s;
    for (int v : values) {
        AppendByte(s, static_cast<std::uint8_t>(v));
    }
    return s;
}

// "11 FF 2F 02" -> the four bytes; blanks separate, case does not matter.
inline ByteString Hex(const std::string& text) {
    ByteString s;
    std::string digits;
    for (char ch : text) {
        if (ch != ' ') {
            digits += ch;
        }
    }
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        AppendByte(s, static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return s;
}

// The bytes as "11 FF 2F 02", for readable failure messages.
inline std::string ToHex(const ByteString& s) {
    return HexBytes(s);
}

// A frame with its CRC-8 appended.
inline ByteString WithCrc(ByteString frame) {
    AppendByte(frame, Crc8(frame, static_cast<int>(frame.size())));
    return frame;
}
