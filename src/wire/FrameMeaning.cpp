// Qt-free.
#include "FrameMeaning.h"

#include <cstdint>

#include "Cp1251.h"
#include "Frame.h"
#include "Receiver.h"
#include "Requests.h"
#include "TrCore.h"
#include "ValueText.h"

namespace {

// Two upper-case hexadecimal digits.
void AppendHex(std::string& out, std::uint8_t b) {
    static const char kHexDigits[] = "0123456789ABCDEF";
    // The byte is unsigned, so both halves index within 0..15: 0x1E appends '1', then 'E'.
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 0x0F];
}

std::string Bytes(std::size_t n) {
    return TextArgs(TrCore("FrameMeaning", "байт: %1"), {std::to_string(n)});
}

std::string DoorText(std::uint8_t door) {
    switch (door) {
        case kDoorClosed:
            return TrCore("FrameMeaning", "дверь закрыта");
        case kDoorOpen:
            return TrCore("FrameMeaning", "дверь открыта");
        // An unlisted door value is shown as a number instead of being dropped, so the log still
        // tells what the device sent.
        default:
            return TextArgs(TrCore("FrameMeaning", "дверь %1"), {AddressText(door)});
    }
}

std::string ModeText(std::uint8_t mode) {
    switch (mode) {
        case kModeDoor:
            return TrCore("FrameMeaning", "считать по открытой двери");
        case kModeAlways:
            return TrCore("FrameMeaning", "считать всегда");
        default:
            return TextArgs(TrCore("FrameMeaning", "режим %1"), {AddressText(mode)});
    }
}

// Call this only with a frame that has its full request length. ByteAt does not check its offset,
// and the parameters are read at offsets 3 and 4; FrameMeaning tests the size first.
std::string RequestText(const ByteString& f) {
    switch (ByteAt(f, 2)) {
        case CmdDeviceInfo:
            return TrCore("FrameMeaning", "описание устройства");
        case CmdReadAddress:
            return TrCore("FrameMeaning", "прочитать адрес");
        case CmdWriteAddress:
            return TextArgs(TrCore("FrameMeaning", "записать адрес %1"),
                            {AddressText(ByteAt(f, 3))});
        case CmdReadCounters:
            return TrCore("FrameMeaning", "прочитать счётчики");
        case CmdReadCountersReset:
            return TrCore("FrameMeaning", "прочитать счётчики с обнулением");
        case CmdReadJitter:
            return TrCore("FrameMeaning", "прочитать дребезг");
        case CmdWriteJitter:
            return TextArgs(TrCore("FrameMeaning", "записать дребезг %1, %2"),
                            {std::to_string(ByteAt(f, 3)), ModeText(ByteAt(f, 4))});
        case CmdReadSensitivity:
            return TrCore("FrameMeaning", "прочитать чувствительность");
        // FrameMeaning turns away codes without a length, so the default stands for one command. A
        // new command that is given a length needs its own case here, or it will be logged as a
        // sensitivity write.
        default:  // CmdWriteSensitivity: the value travels as 255 minus it
            return TextArgs(TrCore("FrameMeaning", "записать чувствительность %1"),
                            {std::to_string(SensitivityValue(ByteAt(f, 3)))});
    }
}

std::string ResponseText(const ByteString& f) {
    const Answer a = DecodeResponse(f);
    // The kind of an answer does not tell a read from a write, so the command code decides between
    // "адрес" and "записан адрес".
    const bool written =
        a.Code == CmdWriteAddress || a.Code == CmdWriteJitter || a.Code == CmdWriteSensitivity;
    switch (a.Kind()) {
        case AnswerKind::Counters:
            return TextArgs(
                TrCore("FrameMeaning", "счётчики вход %1, выход %2, код %3, %4"),
                {DecimalText(a.In), DecimalText(a.Out), std::to_string(a.Code), DoorText(a.Door)});
        case AnswerKind::Address:
            return TextArgs(written ? TrCore("FrameMeaning", "записан адрес %1")
                                    : TrCore("FrameMeaning", "адрес %1"),
                            {AddressText(a.Address)});
        case AnswerKind::Jitter:
            return TextArgs(written ? TrCore("FrameMeaning", "записан дребезг %1, %2")
                                    : TrCore("FrameMeaning", "дребезг %1, %2"),
                            {std::to_string(a.JitterDelay), ModeText(a.JitterMode)});
        case AnswerKind::Sensitivity:
            return TextArgs(written ? TrCore("FrameMeaning", "записана чувствительность %1")
                                    : TrCore("FrameMeaning", "чувствительность %1"),
                            {std::to_string(SensitivityValue(a.SensitivityByte))});
        case AnswerKind::DeviceInfo:
            // The description is raw device text, so its control characters are escaped before it
            // joins the log line.
            return TextArgs(TrCore("FrameMeaning", "описание «%1»"),
                            {PrintableText(a.Description)});
    }
    // A kind without a case adds nothing, and the log line keeps just its "ответ: " prefix.
    return std::string();
}

}  // namespace

// The text grows from left to right: direction, then either the reason decoding stops or the
// decoded meaning, then remarks on the CRC and extra bytes. Each check makes the next read
// possible, so their order matters.
std::string FrameMeaning(const ByteString& frame) {
    if (frame.empty()) {
        return std::string();
    }
    const std::uint8_t start = ByteAt(frame, 0);
    if (start != RequestStart && start != ResponseStart) {
        return TextArgs(TrCore("FrameMeaning", "не кадр: первый байт %1"), {AddressText(start)});
    }
    const bool request = start == RequestStart;
    std::string text =
        request ? TrCore("FrameMeaning", "запрос: ") : TrCore("FrameMeaning", "ответ: ");
    // The command code is the third byte, so a shorter frame cannot be looked up in the length
    // tables.
    if (frame.size() < 3) {
        return text + TextArgs(TrCore("FrameMeaning", "неполный кадр, %1"), {Bytes(frame.size())});
    }
    const std::uint8_t code = ByteAt(frame, 2);
    // One code has different lengths in the two directions: CmdReadCounters takes 4 bytes as a
    // request and 9 as a response.
    const std::size_t length =
        request ? static_cast<std::size_t>(RequestLength(code)) : ResponseLength(code);
    // Zero marks an unknown code and must be handled before the size test. No frame is shorter
    // than 0 bytes, so such a code would otherwise reach the decoders.
    if (length == 0) {
        return text + TextArgs(TrCore("FrameMeaning", "неизвестный код %1"), {AddressText(code)});
    }
    // A counters response cut to 7 bytes reads "неполный кадр, байт: 7 из 9".
    if (frame.size() < length) {
        return text + TextArgs(TrCore("FrameMeaning", "неполный кадр, %1 из %2"),
                               {Bytes(frame.size()), std::to_string(length)});
    }
    // The meaning is added before the CRC is tested, so a damaged frame of full length is still
    // decoded and then marked. The CRC covers just length bytes, which keeps trailing bytes from
    // spoiling it.
    text += request ? RequestText(frame) : ResponseText(frame);
    // A frame's CRC over all its bytes, its own CRC byte included, is 0.
    if (Crc8(frame, static_cast<int>(length)) != 0) {
        text += TrCore("FrameMeaning", ", неверная CRC");
    }
    // 12 bytes that begin with a 9-byte response end with "; после кадра ещё байт: 3".
    if (frame.size() > length) {
        text += TextArgs(TrCore("FrameMeaning", "; после кадра ещё %1"),
                         {Bytes(frame.size() - length)});
    }
    return text;
}

std::string PrintableText(const ByteString& cp1251) {
    std::string out;
    // Two bytes per character suit Cyrillic in UTF-8. An escape takes four, in which case the
    // string simply grows.
    out.reserve(cp1251.size() * 2);
    for (const char c : cp1251) {
        const auto b = static_cast<std::uint8_t>(c);
        const char32_t cp = Cp1251ToUnicode(b);
        // The test looks at the Unicode character, not the byte: code page 1251 has letters in
        // 0x80..0x9F, such as 0x80 for U+0402, and testing the byte would escape them.
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {  // C0, DEL and the C1 code of 0x98
            out += "\\x";
            // The escape shows the original byte, so the log can be compared with a hexadecimal
            // dump.
            AppendHex(out, b);
        } else {
            AppendUtf8(out, cp);
        }
    }
    return out;
}

std::string HexBytes(const ByteString& bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        // The blank goes before each pair except the first, so none trails at the end.
        if (!out.empty()) {
            out += ' ';
        }
        AppendHex(out, b);
    }
    return out;
}
