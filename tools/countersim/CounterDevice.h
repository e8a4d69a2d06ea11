// Qt-free. The simulated passenger counter: its request parser, its settings and its counters.
// Time comes from the caller (milliseconds on any monotonic clock), so the device behaves the
// same for the same seed and the same request times.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ByteString.h"
#include "Frame.h"
#include "RequestFramer.h"

// The device description: 35 bytes of code page 1251 text, padded with blanks.
extern const char kDeviceDescription[36];

struct DeviceConfig {
    std::uint8_t address = 0x05;
    std::uint16_t in = 0;
    std::uint16_t out = 0;
    bool motion = true;  // people pass through the door over time
    std::uint32_t seed = 1;
    std::uint8_t jitter = 10;  // debounce delay
    std::uint8_t mode = 0;     // 0: count while the door is open, 1: count always
    std::uint8_t sensitivity = 100;
    // Door cycle: closed for doorClosedMs, then open for doorOpenMs, over and over, from closed.
    // doorClosedMs 0 keeps the door open, doorOpenMs 0 keeps it closed.
    int doorOpenMs = 3000;
    int doorClosedMs = 5000;
    // The 35 bytes the device-description answer carries.
    ByteString description = ByteString(kDeviceDescription, kDescriptionLength);
    // Settings locked: write requests are answered with the values the device keeps.
    bool ignoreWrites = false;
    // Milliseconds from a request to this device's answer (--late).
    int lateMs = 0;
    // The device's line speed in bit/s (--baud): it understands requests sent at this speed only,
    // and its answers read clean only at it. 0: every speed (the line's own).
    int baud = 0;
};

class CounterDevice {
public:
    // A partial request older than this is dropped when the next byte comes.
    static constexpr std::int64_t kRequestGapMs = RequestFramer::kRequestGapMs;

    CounterDevice(const DeviceConfig& config, std::int64_t startMs);

    // Takes received bytes; returns the answers to the complete requests among them, in order.
    // Frames with a bad CRC, an unknown code or another device's address get no answer.
    std::vector<ByteString> Receive(const ByteString& bytes, std::int64_t nowMs);

    // The answer to one complete request, when it is addressed to this device (its own address or
    // the broadcast address).
    std::optional<ByteString> Handle(const ByteString& request, std::int64_t nowMs);

    // Lets the people pass up to nowMs (Receive does it itself before answering).
    void Advance(std::int64_t nowMs);

    std::uint8_t Address() const { return address_; }
    // The line speed it talks at (0: any).
    int Baud() const { return config_.baud; }
    std::uint16_t In() const { return in_; }
    std::uint16_t Out() const { return out_; }
    std::uint8_t Jitter() const { return jitter_; }
    std::uint8_t Mode() const { return mode_; }
    std::uint8_t SensitivityWire() const { return sensitivityWire_; }
    bool DoorOpen(std::int64_t nowMs) const;

private:
    ByteString answer(const ByteString& request, std::int64_t nowMs);
    void scheduleNextPass();

    DeviceConfig config_;
    std::int64_t startMs_;
    std::uint8_t address_;
    std::uint16_t in_;
    std::uint16_t out_;
    std::uint8_t jitter_;
    std::uint8_t mode_;
    std::uint8_t sensitivityWire_;  // kept as it travels: 255 minus the sensitivity

    RequestFramer framer_;

    std::mt19937 rng_;
    std::int64_t nextPassMs_ = 0;  // relative to startMs_
};
