// Fuzzes the receiver with a stream of received pieces and checks it against a plain model of
// the parsing rules after every run; any difference aborts.
//
// Input: a sequence of pieces, each a length byte followed by that many bytes (the last piece
// may be cut short by the end of the input). Each piece is appended and the receiver runs once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "Receiver.h"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "receiver invariant broken: %s\n", what);
        std::abort();
    }
}

// The textbook bit-by-bit CRC-8/MAXIM, independent of the table form the program uses.
std::uint8_t ReferenceCrc(const ByteString& s, std::size_t n) {
    std::uint8_t crc = 0;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= static_cast<std::uint8_t>(s[i]);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? static_cast<std::uint8_t>((crc >> 1) ^ 0x8C)
                            : static_cast<std::uint8_t>(crc >> 1);
        }
    }
    return crc;
}

std::size_t ReferenceLength(std::uint8_t code) {
    switch (code) {
        case 0x01:
        case 0x02:
            return 9;
        case 0x10:
        case 0x11:
        case 0x22:
        case 0x23:
            return 5;
        case 0x20:
        case 0x21:
            return 6;
        case 0x2F:
            return 40;
        default:
            return 0;
    }
}

std::uint8_t At(const ByteString& s, std::size_t i) {
    return static_cast<std::uint8_t>(s[i]);
}

// What one run must give for the buffer `before` (InData after the append), and what it keeps.
struct Expected {
    bool answer = false;
    ByteString frameBuffer;  // the buffer the answer was taken from
    ByteString left;
};

Expected Model(const ByteString& before) {
    Expected e;
    const std::size_t start = before.find('\x1E');
    ByteString b = start == ByteString::npos ? ByteString() : before.substr(start);
    if (b.size() > 250) {
        b.clear();
    }
    if (b.size() < 4) {
        e.left = b;
        return e;
    }
    const std::size_t need = ReferenceLength(At(b, 2));
    if (need == 0) {
        return e;
    }
    if (b.size() < need) {
        e.left = b;
        return e;
    }
    if (ReferenceCrc(b, b.size() - 1) == At(b, b.size() - 1)) {
        e.answer = true;
        e.frameBuffer = b;
    }
    return e;
}

void CheckAnswer(const Answer& a, const ByteString& b) {
    // An accepted answer had a valid CRC over the whole buffer it was taken from.
    Check(ReferenceCrc(b, b.size() - 1) == At(b, b.size() - 1), "answer without a valid CRC");
    Check(b.size() <= 250, "answer from an overlong buffer");
    Check(a.Code == At(b, 2) && a.Sender == At(b, 1), "code or sender differ");
    switch (a.Code) {
        case 0x01:
        case 0x02:
            Check(a.In == At(b, 3) + 256 * At(b, 4), "incoming counter");
            Check(a.Out == At(b, 5) + 256 * At(b, 6), "outgoing counter");
            Check(a.Door == At(b, 7), "door byte");
            break;
        case 0x10:
        case 0x11:
            Check(a.Address == At(b, 3), "address byte");
            break;
        case 0x20:
        case 0x21:
            Check(a.JitterDelay == At(b, 3) && a.JitterMode == At(b, 4), "debounce bytes");
            break;
        case 0x22:
        case 0x23:
            Check(a.SensitivityByte == At(b, 3), "sensitivity byte");
            break;
        case 0x2F:
            Check(a.Description == b.substr(4, 35), "description bytes");
            break;
        default:
            Check(false, "answer with an unknown code");
    }
}

void CheckBuffer(const ByteString& in) {
    Check(in.size() <= 250, "buffer longer than 250 bytes");
    if (in.empty()) {
        return;
    }
    Check(At(in, 0) == 0x1E, "buffer does not start with 0x1E");
    if (in.size() >= 4) {
        const std::size_t need = ReferenceLength(At(in, 2));
        Check(need != 0 && in.size() < need, "buffer kept a complete or unknown frame");
    }
    Check(in.size() <= 39, "buffer longer than one open frame");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TReceiver rx;
    std::size_t i = 0;
    while (i < size) {
        std::size_t length = data[i++];
        if (length > size - i) {
            length = size - i;
        }
        const ByteString piece(reinterpret_cast<const char*>(data + i), length);
        i += length;

        const Expected expected = Model(rx.InData() + piece);
        rx.Append(piece);
        const std::optional<Answer> got = rx.Read_Incoming_Packets();
        Check(got.has_value() == expected.answer, "answer given or withheld against the rules");
        if (got) {
            CheckAnswer(*got, expected.frameBuffer);
            Check(rx.InData().empty(), "buffer not emptied after an answer");
        } else {
            Check(rx.InData() == expected.left, "buffer kept the wrong bytes");
        }
        CheckBuffer(rx.InData());

        // A run without new bytes changes nothing and answers nothing: one answer per data.
        const ByteString kept = rx.InData();
        Check(!rx.Read_Incoming_Packets().has_value(), "second answer from the same bytes");
        Check(rx.InData() == kept, "a run without new bytes changed the buffer");
    }
    return 0;
}
