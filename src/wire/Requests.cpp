// Qt-free.
#include "Requests.h"

#include <initializer_list>

#include "Frame.h"
#include "IntConvert.h"
#include "ValueText.h"

namespace {

// The low-order 8 bits of a converted value, as the frame carries it.
std::uint8_t LowByte(std::int32_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// A request frame to address with a command code and its payload bytes.
ByteString Request(std::uint8_t address, std::uint8_t code,
                   std::initializer_list<std::uint8_t> payload = {}) {
    ByteString bytes;
    for (const std::uint8_t b : payload) {
        AppendByte(bytes, b);
    }
    return BuildFrame(RequestStart, address, code, bytes);
}

// The correction of the two value fields before writing: empty -> "0", above 255 -> "255".
// Converting for the test throws for a text that is not a number, leaving the field as it is.
void CorrectValueField(std::string& text) {
    if (text.empty()) {
        text = "0";
    }
    if (StrToInt(text) > 255) {
        text = "255";
    }
}

}  // namespace

int RequestLength(std::uint8_t code) {
    return static_cast<int>(LengthsOf(code).Request);
}

std::uint8_t AddressByte(const std::string& addrText) {
    return LowByte(StrToInt("$" + addrText));
}

ByteString DeviceInfoRequest(std::uint8_t to) {
    return Request(to, CmdDeviceInfo);
}

ByteString ReadAddressRequest(std::uint8_t to) {
    return Request(to, CmdReadAddress, {0x00});
}

ByteString WriteAddressRequest(RequestFields& fields, std::uint8_t to) {
    if (fields.Addr_Edit.empty()) {
        fields.Addr_Edit = "FF";
    }
    return WriteAddress(AddressByte(fields.Addr_Edit), to);
}

ByteString ReadCountersRequest(const RequestFields& fields) {
    return ReadCounters(AddressByte(fields.Addr_Edit), fields.rb_schetch2);
}

ByteString ReadJitterRequest(const RequestFields& fields) {
    return ReadJitter(AddressByte(fields.Addr_Edit));
}

ByteString WriteJitterRequest(RequestFields& fields) {
    CorrectValueField(fields.ed_jitter);
    const std::uint8_t address = AddressByte(fields.Addr_Edit);
    const std::uint8_t delay = LowByte(StrToInt(fields.ed_jitter));
    return WriteJitter(address, delay, fields.rb_jitter2 ? kModeAlways : kModeDoor);
}

ByteString ReadSensitivityRequest(const RequestFields& fields) {
    return ReadSensitivity(AddressByte(fields.Addr_Edit));
}

ByteString WriteSensitivityRequest(RequestFields& fields) {
    CorrectValueField(fields.ed_sensitivity);
    const std::uint8_t address = AddressByte(fields.Addr_Edit);
    // Inverting the low byte is inverting the number modulo 256, so any converted value gives
    // the byte the window has always sent.
    return WriteSensitivity(address, LowByte(StrToInt(fields.ed_sensitivity)));
}

ByteString PollingRequest(const RequestFields& fields) {
    return ReadCounters(AddressByte(fields.Addr_Edit), false);
}

ByteString WriteAddress(std::uint8_t newAddress, std::uint8_t to) {
    return Request(to, CmdWriteAddress, {newAddress});
}

ByteString ReadCounters(std::uint8_t address, bool reset) {
    return Request(address, reset ? CmdReadCountersReset : CmdReadCounters);
}

ByteString ReadJitter(std::uint8_t address) {
    return Request(address, CmdReadJitter, {0x00, 0x00});
}

ByteString WriteJitter(std::uint8_t address, std::uint8_t delay, std::uint8_t mode) {
    return Request(address, CmdWriteJitter, {delay, mode});
}

ByteString ReadSensitivity(std::uint8_t address) {
    return Request(address, CmdReadSensitivity, {0x00});
}

ByteString WriteSensitivity(std::uint8_t address, std::uint8_t sensitivity) {
    // The device takes the sensitivity inverted: for 0..255 the bitwise complement.
    return Request(address, CmdWriteSensitivity, {static_cast<std::uint8_t>(255 - sensitivity)});
}
