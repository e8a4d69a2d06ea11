// Qt-free.
#include "FrameMeaning.h"

#include <cstdint>

#include "Cp1251.h"
#include "Frame.h"
#include "Receiver.h"
#include "Requests.h"

namespace {

// Two upper-case hexadecimal digits.
void AppendHex(std::string& out, std::uint8_t b) {
    static const char kHexDigits[] = "0123456789ABCDEF";
    // High four bits first, then the low four: 0xC8 gives C and 8, and 0x05 keeps its leading
    // zero.
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 0x0F];
}

std::string Bytes(std::size_t n) {
    return "байт: " + std::to_string(n);
}

// A door byte other than 0 or 1 is not refused: its value is shown through AddressText, so an
// unexpected answer can still be read.
std::string DoorText(std::uint8_t door) {
    switch (door) {
        case 0x00:
            return "дверь закрыта";
        case 0x01:
            return "дверь открыта";
        default:
            return "дверь " + AddressText(door);
    }
}

std::string ModeText(std::uint8_t mode) {
    switch (mode) {
        case 0x00:
            return "считать по открытой двери";
        case 0x01:
            return "считать всегда";
        default:
            return "режим " + AddressText(mode);
    }
}

// Needs a frame that FrameMeaning has already found long enough and of a known code: bytes 3 and 4
// are read here without another look. The default takes whatever code has no case above, so a new
// request code needs a case of its own.
std::string RequestText(const ByteString& f) {
    switch (ByteAt(f, 2)) {
        case CmdDeviceInfo:
            return "описание устройства";
        case CmdReadAddress:
            return "прочитать адрес";
        case CmdWriteAddress:
            return "записать адрес " + AddressText(ByteAt(f, 3));
        case CmdReadCounters:
            return "прочитать счётчики";
        case CmdReadCountersReset:
            return "прочитать счётчики с обнулением";
        case CmdReadJitter:
            return "прочитать дребезг";
        case CmdWriteJitter:
            return "записать дребезг " + std::to_string(ByteAt(f, 3)) + ", " +
                   ModeText(ByteAt(f, 4));
        case CmdReadSensitivity:
            return "прочитать чувствительность";
        default:  // CmdWriteSensitivity: the value travels as 255 minus it
            return "записать чувствительность " + std::to_string(SensitivityValue(ByteAt(f, 3)));
    }
}

std::string ResponseText(const ByteString& f) {
    const Answer a = DecodeResponse(f);
    // An answer to a write and an answer to a read share one AnswerKind; the code tells them apart
    // and picks the wording.
    const bool written =
        a.Code == CmdWriteAddress || a.Code == CmdWriteJitter || a.Code == CmdWriteSensitivity;
    switch (a.Kind()) {
        case AnswerKind::Counters:
            return "счётчики вход " + DecimalText(a.In) + ", выход " + DecimalText(a.Out) +
                   ", код " + std::to_string(a.Code) + ", " + DoorText(a.Door);
        case AnswerKind::Address:
            return std::string(written ? "записан адрес " : "адрес ") + AddressText(a.Address);
        case AnswerKind::Jitter:
            return std::string(written ? "записан дребезг " : "дребезг ") +
                   std::to_string(a.JitterDelay) + ", " + ModeText(a.JitterMode);
        case AnswerKind::Sensitivity:
            return std::string(written ? "записана чувствительность " : "чувствительность ") +
                   std::to_string(SensitivityValue(a.SensitivityByte));
        case AnswerKind::DeviceInfo:
            return "описание «" + PrintableText(a.Description) + "»";
    }
    return std::string();
}

}  // namespace

// The checks go from the outside in: first byte, code, length, then the content, and a failed one
// returns early with what is known so far. A wrong CRC and extra bytes do not stop the decoding;
// they are added at the end, so a damaged frame still shows its fields.
std::string FrameMeaning(const ByteString& frame) {
    if (frame.empty()) {
        return std::string();
    }
    const std::uint8_t start = ByteAt(frame, 0);
    if (start != RequestStart && start != ResponseStart) {
        return "не кадр: первый байт " + AddressText(start);
    }
    const bool request = start == RequestStart;
    std::string text = request ? "запрос: " : "ответ: ";
    // The code is the third byte, so 3 is the least size at which it can be read.
    if (frame.size() < 3) {
        return text + "неполный кадр, " + Bytes(frame.size());
    }
    const std::uint8_t code = ByteAt(frame, 2);
    const std::size_t length =
        request ? static_cast<std::size_t>(RequestLength(code)) : ResponseLength(code);
    // A length of 0, from either of the two length functions, marks a code that is not known.
    if (length == 0) {
        return text + "неизвестный код " + AddressText(code);
    }
    if (frame.size() < length) {
        return text + "неполный кадр, " + Bytes(frame.size()) + " из " + std::to_string(length);
    }
    text += request ? RequestText(frame) : ResponseText(frame);
    // A frame's CRC over all its bytes, its own CRC byte included, is 0.
    if (Crc8(frame, static_cast<int>(length)) != 0) {
        text += ", неверная CRC";
    }
    // The CRC was taken over length bytes alone, so what follows does not spoil it and is counted
    // here: 7 bytes holding a 5-byte frame report 2.
    if (frame.size() > length) {
        text += "; после кадра ещё " + Bytes(frame.size() - length);
    }
    return text;
}

std::string PrintableText(const ByteString& cp1251) {
    std::string out;
    // Cyrillic letters take two bytes in UTF-8, so this usually fits; a character that needs more
    // just makes the string grow.
    out.reserve(cp1251.size() * 2);
    for (const char c : cp1251) {
        const auto b = static_cast<std::uint8_t>(c);
        const char32_t cp = Cp1251ToUnicode(b);
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {  // C0, DEL and the C1 code of 0x98
            out += "\\x";
            AppendHex(out, b);
        } else {
            AppendUtf8(out, cp);
        }
    }
    return out;
}

std::string HexBytes(const ByteString& bytes) {
    std::string out;
    // Two digits and a space for each byte; n bytes give 3n - 1 characters, as the first has no
    // space before it.
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        if (!out.empty()) {
            out += ' ';
        }
        AppendHex(out, b);
    }
    return out;
}
