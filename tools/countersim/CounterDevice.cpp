// Qt-free.
#include "CounterDevice.h"

#include "Frame.h"
#include "ValueText.h"

// "Датчик пассажиропотока, симулятор" in code page 1251, and two blanks.
const char kDeviceDescription[36] =
    "\xC4\xE0\xF2\xF7\xE8\xEA\x20\xEF\xE0\xF1\xF1\xE0\xE6\xE8\xF0\xEE\xEF\xEE\xF2\xEE\xEA\xE0"
    "\x2C\x20\xF1\xE8\xEC\xF3\xEB\xFF\xF2\xEE\xF0\x20\x20";

namespace {

// People pass at random gaps in this range; while the door is closed only a few of these are
// stray detections (someone at the closed door), which only the "count always" mode counts.
constexpr int kMinPassGapMs = 200;
constexpr int kMaxPassGapMs = 1200;
// A pass is stray when a draw from 1 to this number gives 1, so about one in eight.
constexpr int kStrayOneIn = 8;

}  // namespace

// The settings a host can rewrite are copied into members of their own, while config_ stays as
// given. Sensitivity is held in its wire form, counted down from 255: a configured 200 is kept as
// 55. The first pass is drawn here, so Advance has a time to compare with from the start.
CounterDevice::CounterDevice(const DeviceConfig& config, std::int64_t startMs)
    : config_(config),
      startMs_(startMs),
      address_(config.address),
      in_(config.in),
      out_(config.out),
      jitter_(config.jitter),
      mode_(config.mode),
      sensitivityWire_(static_cast<std::uint8_t>(255 - config.sensitivity)),
      rng_(config.seed) {
    scheduleNextPass();
}

// Each cycle begins with the closed part. With 3000 ms closed and 2000 ms open, the door is closed
// at 0..2999 after the start, open at 3000..4999 and closed again at 5000. A closed time of zero
// or less means open throughout, unless the open time is not positive either.
bool CounterDevice::DoorOpen(std::int64_t nowMs) const {
    if (config_.doorClosedMs <= 0) {
        return config_.doorOpenMs > 0;
    }
    if (config_.doorOpenMs <= 0) {
        return false;
    }
    const std::int64_t period = std::int64_t{config_.doorOpenMs} + config_.doorClosedMs;
    const std::int64_t t = nowMs - startMs_;
    // The remainder takes the sign of t, so a moment before the start needs the period added: with
    // a period of 5000, t = -1 gives phase 4999.
    const std::int64_t phase = ((t % period) + period) % period;
    return phase >= config_.doorClosedMs;
}

// The gap is added to the previous pass, not to the current time, so the pass times don't depend
// on how often Advance is called.
void CounterDevice::scheduleNextPass() {
    std::uniform_int_distribution<int> gap(kMinPassGapMs, kMaxPassGapMs);
    nextPassMs_ += gap(rng_);
}

// Catches up on the passes due up to and including nowMs; a repeated call with the same or an
// earlier time adds nothing.
void CounterDevice::Advance(std::int64_t nowMs) {
    if (!config_.motion) {
        return;
    }
    while (startMs_ + nextPassMs_ <= nowMs) {
        const std::int64_t at = startMs_ + nextPassMs_;
        // The same draws every time, whatever the door and mode, so a seed gives one history.
        const bool incoming = std::uniform_int_distribution<int>(0, 99)(rng_) < 55;
        const bool stray = std::uniform_int_distribution<int>(1, kStrayOneIn)(rng_) == 1;
        // The door is judged at the moment of the pass, since one call may span several door
        // cycles.
        const bool counted = DoorOpen(at) || (stray && mode_ == kModeAlways);
        if (counted) {
            if (incoming) {
                ++in_;
            } else {
                ++out_;
            }
        }
        scheduleNextPass();
    }
}

std::vector<ByteString> CounterDevice::Receive(const ByteString& bytes, std::int64_t nowMs) {
    std::vector<ByteString> answers;
    for (const ByteString& request : framer_.Take(bytes, nowMs)) {
        if (auto answer = Handle(request, nowMs)) {
            answers.push_back(std::move(*answer));
        }
    }
    return answers;
}

// No value means the device stays silent.
std::optional<ByteString> CounterDevice::Handle(const ByteString& request, std::int64_t nowMs) {
    const std::uint8_t to = ByteAt(request, 1);
    if (to != address_ && to != BroadcastAddress) {
        return std::nullopt;
    }
    return answer(request, nowMs);
}

ByteString CounterDevice::answer(const ByteString& request, std::int64_t nowMs) {
    const std::uint8_t code = ByteAt(request, 2);
    ByteString payload;
    switch (code) {
        case CmdDeviceInfo:
            AppendByte(payload, 0x00);  // unused
            payload += config_.description;
            break;
        case CmdReadCounters:
        case CmdReadCountersReset: {
            Advance(nowMs);
            // Low byte first: 300 goes out as 2C 01.
            AppendByte(payload, static_cast<std::uint8_t>(in_ & 0xFF));
            AppendByte(payload, static_cast<std::uint8_t>(in_ >> 8));
            AppendByte(payload, static_cast<std::uint8_t>(out_ & 0xFF));
            AppendByte(payload, static_cast<std::uint8_t>(out_ >> 8));
            AppendByte(payload, DoorOpen(nowMs) ? kDoorOpen : kDoorClosed);
            // Cleared only after the payload is filled, so the answer still carries the counts it
            // resets.
            if (code == CmdReadCountersReset) {
                in_ = 0;
                out_ = 0;
            }
            break;
        }
        case CmdWriteAddress:
            // The device answers under its new address.
            if (!config_.ignoreWrites) {
                address_ = ByteAt(request, 3);
            }
            // With ignoreWrites set this reports the old address, which is how the host can tell
            // that the write had no effect.
            AppendByte(payload, address_);
            break;
        case CmdReadAddress:
            AppendByte(payload, address_);
            break;
        case CmdWriteJitter:
            Advance(nowMs);  // passes so far were counted under the old mode
            if (!config_.ignoreWrites) {
                jitter_ = ByteAt(request, 3);
                mode_ = ByteAt(request, 4);
            }
            AppendByte(payload, jitter_);
            AppendByte(payload, mode_);
            break;
        case CmdReadJitter:
            AppendByte(payload, jitter_);
            AppendByte(payload, mode_);
            break;
        case CmdWriteSensitivity:
            if (!config_.ignoreWrites) {
                // Stored as received, already in wire form, so the read command returns the same
                // byte.
                sensitivityWire_ = ByteAt(request, 3);
            }
            AppendByte(payload, sensitivityWire_);
            break;
        case CmdReadSensitivity:
            AppendByte(payload, sensitivityWire_);
            break;
        // An unknown command still gets an answer, with an empty payload.
        default:
            break;
    }
    return BuildFrame(ResponseStart, address_, code, payload);
}
