// Qt-free. The search for the line speed of a device whose speed is not known (reconfigured,
// second-hand), for counterctl's find-baud and the bus window: one description request at each
// speed the port offers, fastest first (or the speed last used first), until one brings a clean
// answer. At a speed that is not the device's, the device does not understand the request and
// stays silent, or the answer reads as garbage; bytes without a valid answer also come when several
// devices of that speed answer one broadcast at once. The caller sets each speed on the port, sends
// the request, waits TimeoutMs and hands the outcome in; this class says what to do next and keeps
// what each speed gave.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "BusScan.h"
#include "ByteString.h"
#include "PortTypes.h"
#include "Receiver.h"

class BaudSearch {
public:
    // What one speed gave.
    struct Tried {
        TBaudRate rate = br19200;
        BusResult result = BusResult::Silent;
    };

    // Every speed, fastest first; `first` (the speed last used), when given, is tried before them.
    static std::vector<TBaudRate> Order(std::optional<TBaudRate> first = std::nullopt);

    // An empty search (nothing to try).
    BaudSearch() = default;
    // Asks `address` (the broadcast address FF: whichever device is on the line) at every speed.
    explicit BaudSearch(std::uint8_t address, std::optional<TBaudRate> first = std::nullopt);

    // The speed to set before NextRequest goes out; nothing once the search is over.
    std::optional<TBaudRate> NextRate() const;
    ByteString NextRequest() const;
    // Whether `a` is the answer NextRequest asks for (a description from the address asked, or
    // from any address for a broadcast).
    bool Answers(const Answer& a) const;
    // The outcome at the current speed: a clean answer ends the search; bytes without one (a speed
    // mismatch, or several devices at once) and silence go on to the next speed.
    void Answered(const Answer& a);
    void Garbled();
    void Silent();
    void Cancel();

    bool Finished() const { return finished_; }
    bool Cancelled() const { return cancelled_; }
    bool Found() const { return found_.has_value(); }
    // The speed that answered clean, and the device: address and description.
    TBaudRate FoundRate() const { return found_.value_or(br19200); }
    const BusDevice& Device() const { return device_; }
    // Every speed tried so far, in order, with what it gave.
    const std::vector<Tried>& Results() const { return tried_; }
    // The speeds where bytes came but no valid answer, in the order tried.
    std::vector<TBaudRate> GarbledRates() const;
    int Done() const { return static_cast<int>(tried_.size()); }
    int Total() const { return static_cast<int>(order_.size()); }
    std::uint8_t Address() const { return address_; }

private:
    void next(BusResult result);

    std::uint8_t address_ = 0xFF;
    std::vector<TBaudRate> order_;
    std::size_t current_ = 0;
    bool finished_ = true;
    bool cancelled_ = false;
    std::optional<TBaudRate> found_;
    BusDevice device_;
    std::vector<Tried> tried_;
};
