// Qt-free. The request frames behind the window's request buttons and the polling tick.
//
// Each builder takes the texts of the window's fields and the states of its radio buttons, applies
// the field corrections of its button to them, converts the fields in the window's order and
// returns the complete frame, CRC-8 byte included. A field that does not convert throws
// EConvertError ("'<text>' is not a valid integer value"); no frame is produced then, but the
// corrections made before the failing conversion are already in the fields, so the caller copies
// the fields back to its controls whether the builder returns or throws.
#pragma once

#include <cstdint>
#include <string>

#include "ByteString.h"
#include "Frame.h"

// What the builders read from the main window; the members carry the controls' names and start
// with the window's design values.
struct RequestFields {
    std::string Addr_Edit = "FF";      // device address, hexadecimal without prefix
    std::string ed_jitter = "0";       // debounce delay, decimal
    std::string ed_sensitivity = "0";  // sensitivity, decimal
    bool rb_schetch2 = false;          // checked: read the counters with reset
    bool rb_jitter2 = false;           // checked: count always (else count on open door)
};

// The length of a request frame (CRC included) by its command code; 0 for an unknown code.
int RequestLength(std::uint8_t code);

// The low byte of "$" + text converted as an integer (the address field is hexadecimal).
std::uint8_t AddressByte(const std::string& addrText);

// 11 FF 2F CRC: the device description. The window always asks the broadcast address; `to` asks
// one device of a bus (command line).
ByteString DeviceInfoRequest(std::uint8_t to = BroadcastAddress);
// 11 FF 11 00 CRC: the device address (`to` as above).
ByteString ReadAddressRequest(std::uint8_t to = BroadcastAddress);
// 11 FF 10 A CRC. An empty address field becomes "FF" first. The window sends it to the broadcast
// address, so every device on the line takes A; `to` gives it to one device of a bus.
ByteString WriteAddressRequest(RequestFields& fields, std::uint8_t to = BroadcastAddress);
// 11 A 01 CRC, or 11 A 02 CRC when rb_schetch2 is checked.
ByteString ReadCountersRequest(const RequestFields& fields);
// 11 A 21 00 00 CRC.
ByteString ReadJitterRequest(const RequestFields& fields);
// 11 A 20 D M CRC. An empty debounce field becomes "0", then one above 255 becomes "255";
// conversions: debounce (for that test), address, debounce (for D). M is 1 when rb_jitter2.
ByteString WriteJitterRequest(RequestFields& fields);
// 11 A 23 00 CRC.
ByteString ReadSensitivityRequest(const RequestFields& fields);
// 11 A 22 (255 - S) CRC, corrected and converted like the debounce field.
ByteString WriteSensitivityRequest(RequestFields& fields);
// The polling tick: 11 A 01 CRC whatever rb_schetch2 says; corrects nothing.
ByteString PollingRequest(const RequestFields& fields);

// The same frames from values (the command line, and the field builders above once their fields
// are corrected and converted): no field text, nothing to correct, nothing that throws.
// 11 A 10 NEW CRC, A the device asked (the window's is the broadcast address).
ByteString WriteAddress(std::uint8_t newAddress, std::uint8_t to);
// 11 A 01 CRC, or 11 A 02 CRC with reset (the device sets both counters to 0 after answering).
ByteString ReadCounters(std::uint8_t address, bool reset);
// 11 A 21 00 00 CRC.
ByteString ReadJitter(std::uint8_t address);
// 11 A 20 D M CRC: the debounce delay and the counting mode (0 count on open door, 1 always).
ByteString WriteJitter(std::uint8_t address, std::uint8_t delay, std::uint8_t mode);
// 11 A 23 00 CRC.
ByteString ReadSensitivity(std::uint8_t address);
// 11 A 22 (255 - S) CRC: the device keeps the sensitivity inverted.
ByteString WriteSensitivity(std::uint8_t address, std::uint8_t sensitivity);
