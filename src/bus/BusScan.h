// Qt-free. A scan of the devices on one line for the bus window and counterctl: every address of a
// range is asked for its description, one request at a time; a device that answers is then asked
// for its counters (without reset), unless the scan is told not to. Each address ends up found,
// silent, or a collision: bytes came back but no valid answer, which on an RS-485 bus means two or
// more devices answered at once. The caller (the window, counterctl) does the waiting and hands
// each request's outcome in; this class only says what to send next and keeps the results.
#pragma once

#include <cstdint>
#include <vector>

#include "ByteString.h"
#include "PortTypes.h"
#include "Receiver.h"

enum class BusResult { Silent, Found, Collision };

struct BusDevice {
    std::uint8_t address = 0;
    BusResult result = BusResult::Silent;
    ByteString description;     // Found: the 35 bytes as received (code page 1251)
    bool countersRead = false;  // Found: the counters answer came
    std::uint16_t in = 0;
    std::uint16_t out = 0;
    std::uint8_t door = 0;
    bool late = false;  // Found: only by an answer that came after its wait (Late)
};

class BusScan {
public:
    static constexpr std::uint8_t kFirst = 0x00;
    static constexpr std::uint8_t kLast = 0xFE;  // FF is the broadcast address, never a device's

    // An empty scan (nothing to ask).
    BusScan() = default;
    // Asks from..to; a range the wrong way round is asked from its low end. askCounters: a device
    // found is asked for its counters too (the window's list shows them; counterctl does not).
    BusScan(std::uint8_t from, std::uint8_t to, bool askCounters = true);

    // The wait for one answer at this line speed: counterctl's scan time-out (46 ms at 19200 8N2).
    static int TimeoutMs(TBaudRate baudRate, TDataBits dataBits, TParityBits parity,
                         TStopBits stopBits);

    // The request to send now; empty when the scan is over.
    ByteString NextRequest() const;
    // Whether a.Sender and kind answer the request NextRequest() gives.
    bool Answers(const Answer& a) const;
    // The outcome of that request: its answer; bytes without a valid answer; nothing at all.
    void Answered(const Answer& a);
    void Garbled();
    void Silent();
    // A valid answer that was not the one asked for: a description from an address of the range
    // asked before (a device slower than the wait) names a device there all the same.
    void Late(const Answer& a);
    // Ends the scan where it is; the results so far stay.
    void Cancel();
    // A found device took a new address: its entry moves there.
    void Renumbered(std::uint8_t from, std::uint8_t to);
    // Counters read after the scan (the reset of every device): the entry of the answer's sender,
    // when it is a device found alone, shows them.
    void Counted(const Answer& a);

    bool Finished() const { return finished_; }
    bool Cancelled() const { return cancelled_; }
    // The address being asked (the last one asked once finished).
    std::uint8_t Current() const { return static_cast<std::uint8_t>(current_); }
    // Addresses done, of Total().
    int Done() const { return done_; }
    int Total() const { return to_ - from_ + 1; }
    std::uint8_t From() const { return static_cast<std::uint8_t>(from_); }
    std::uint8_t To() const { return static_cast<std::uint8_t>(to_); }

    // Found devices and collisions in address order (silent addresses are not kept).
    const std::vector<BusDevice>& Devices() const { return devices_; }
    int FoundCount() const;
    int CollisionCount() const;
    // How many devices the scan has seen: one per device found, at least two per collision.
    int DevicesSeen() const { return FoundCount() + 2 * CollisionCount(); }

private:
    void nextAddress();

    int from_ = 0;
    int to_ = -1;
    int current_ = 0;
    int done_ = 0;
    bool askCounters_ = true;
    bool askingCounters_ = false;  // the current address answered; its counters are asked
    bool finished_ = true;
    bool cancelled_ = false;
    std::vector<BusDevice> devices_;
};
