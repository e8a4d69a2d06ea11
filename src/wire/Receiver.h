// Qt-free. The receive buffer and the parser of the device's responses.
//
// Bytes arrive in pieces of any size; Append collects them in InData and every receive event runs
// Read_Incoming_Packets once. A run drops the bytes before the first 0x1E, drops the whole buffer
// when it is longer than 250 bytes, waits while it is shorter than 4 bytes or than its command
// code needs, drops it for an unknown code, and tests the CRC-8 over the WHOLE buffer (all bytes
// but the last against the last). A buffer that passes gives one answer and is emptied, including
// whatever followed the first frame. So after every run InData is empty or starts with 0x1E and is
// still waiting for the rest of one frame (at most 39 bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "ByteString.h"

constexpr std::size_t kMaxInData = 250;  // a longer buffer is dropped whole

// The length a response with this command code has, CRC byte included; 0 for an unknown code.
std::size_t ResponseLength(std::uint8_t code);

enum class AnswerKind { Counters, Address, Jitter, Sensitivity, DeviceInfo };

// One accepted response, decoded. Only the fields of its kind are set; the others stay 0/empty.
struct Answer {
    std::uint8_t Code = 0;    // command code (offset 2); both codes of a pair decode alike
    std::uint8_t Sender = 0;  // the answering device's address byte (offset 1), not examined
    // Counters (0x01, 0x02)
    std::uint16_t In = 0;   // incoming passengers (offsets 3-4, little-endian)
    std::uint16_t Out = 0;  // outgoing passengers (offsets 5-6)
    std::uint8_t Door = 0;  // 0x00 closed, 0x01 open, anything else: leave the status alone
    // Address (0x10, 0x11)
    std::uint8_t Address = 0;  // offset 3
    // Debounce (0x20, 0x21)
    std::uint8_t JitterDelay = 0;  // offset 3
    std::uint8_t JitterMode = 0;   // offset 4: 0x00 count on open door, 0x01 count always
    // Sensitivity (0x22, 0x23)
    std::uint8_t SensitivityByte = 0;  // offset 3, as sent: the sensitivity is 255 minus it
    // Device description (0x2F)
    ByteString Description;  // the 35 bytes at offsets 4..38, code page 1251, exactly as received

    AnswerKind Kind() const;
    bool operator==(const Answer& o) const {
        return Code == o.Code && Sender == o.Sender && In == o.In && Out == o.Out &&
               Door == o.Door && Address == o.Address && JitterDelay == o.JitterDelay &&
               JitterMode == o.JitterMode && SensitivityByte == o.SensitivityByte &&
               Description == o.Description;
    }
    bool operator!=(const Answer& o) const { return !(*this == o); }
};

// Decodes a frame whose command code is known and whose length is at least ResponseLength(code);
// the CRC is not looked at.
Answer DecodeResponse(const ByteString& frame);

// What one run of the receiver did with InData, so the exchange can be shown as it happened.
enum class ReceiverVerdict {
    Idle,         // InData was empty
    Waiting,      // the start of a frame stays in InData for the next event
    Overflow,     // more than 250 bytes from the start byte on: all dropped
    UnknownCode,  // the command code names no response: all dropped
    BadCrc,       // the last byte is not the CRC of the bytes before it: all dropped
    Accepted,     // one answer taken; bytes after its frame went with it
};

struct ReceiverRun {
    ByteString Noise;  // bytes dropped before the start byte (every byte when there was none)
    ReceiverVerdict Verdict = ReceiverVerdict::Idle;
    // Accepted: the bytes that passed (the frame and what followed it); Overflow, UnknownCode,
    // BadCrc: the bytes dropped; Waiting: the bytes kept.
    ByteString Buffer;
    std::size_t Needed = 0;  // Waiting: the length its command code needs; 0 under 4 bytes
};

// Why the last run of the receiver dropped bytes that began with a start byte.
enum class DropReason { None, TooLong, UnknownCode, BadCrc };

class TReceiver {
public:
    // Adds received bytes at the end of InData.
    void Append(const ByteString& bytes) { inData_ += bytes; }

    // One run of the receiver over InData: at most one answer; see the top of this file.
    std::optional<Answer> Read_Incoming_Packets();

    const ByteString& InData() const { return inData_; }
    // What the last run dropped from a start byte on (None when it dropped only line noise before
    // the start, or nothing).
    DropReason LastDrop() const;
    // Scan position (from 1) of the last run; 0 before the first.
    int InPos() const { return inPos_; }
    // What the last run did.
    const ReceiverRun& LastRun() const { return lastRun_; }

private:
    // Ends a run that drops or keeps the buffer: records it, then empties InData unless waiting.
    void finishRun(ReceiverVerdict verdict, std::size_t needed = 0);

    ByteString inData_;
    int inPos_ = 0;
    ReceiverRun lastRun_;
};

// ---- texts for the window ----

// A number in decimal, no sign, no leading zeros ("0" .. "65535" for a counter).
std::string DecimalText(unsigned value);
// A byte as exactly two upper-case hexadecimal digits ("0A", "FF"), as the address field shows it.
std::string AddressText(std::uint8_t value);
// The sensitivity value of a sensitivity response: 255 minus the byte received.
int SensitivityValue(std::uint8_t sensitivityByte);
// The part of a text a zero-terminated label shows: everything before the first zero byte.
ByteString UpToZero(const ByteString& text);
