// Qt-free.
#include "BusScan.h"

#include <algorithm>

#include "LineTiming.h"
#include "Requests.h"

// Asks a range of addresses one by one and keeps an entry for each device or collision. Each
// address is a small two-step exchange: a description request, then, if wanted, a counters
// request, with askingCounters_ telling which one is out. NextRequest and Answers read that state,
// and the outcome methods advance it through nextAddress. Entries are kept in address order, which
// Late relies on to find its place.
BusScan::BusScan(std::uint8_t from, std::uint8_t to, bool askCounters)
    : from_(std::min(from, to)),
      to_(std::max(from, to)),
      current_(from_),
      askCounters_(askCounters),
      finished_(false) {}

int BusScan::TimeoutMs(TBaudRate baudRate, TDataBits dataBits, TParityBits parity,
                       TStopBits stopBits) {
    return DefaultScanTimeoutMs(baudRate, dataBits, parity, stopBits);
}

ByteString BusScan::NextRequest() const {
    if (finished_) {
        return ByteString();
    }
    if (askingCounters_) {
        return ReadCounters(Current(), false);  // without reset: a scan changes nothing
    }
    return DeviceInfoRequest(Current());
}

bool BusScan::Answers(const Answer& a) const {
    if (finished_ || a.Sender != Current()) {
        return false;
    }
    return a.Kind() == (askingCounters_ ? AnswerKind::Counters : AnswerKind::DeviceInfo);
}

void BusScan::Answered(const Answer& a) {
    if (!Answers(a)) {
        return;
    }
    if (askingCounters_) {
        for (BusDevice& d : devices_) {
            if (d.address == Current() && d.result == BusResult::Found) {
                d.countersRead = true;
                d.in = a.In;
                d.out = a.Out;
                d.door = a.Door;
            }
        }
        // The address is left only now, after its second answer; the description answer kept
        // current_ where it was.
        nextAddress();
        return;
    }
    BusDevice d;
    d.address = Current();
    d.result = BusResult::Found;
    d.description = a.Description;
    devices_.push_back(d);
    if (askCounters_) {
        askingCounters_ = true;
    } else {
        nextAddress();
    }
}

void BusScan::Garbled() {
    if (finished_) {
        return;
    }
    // With the counters request out, the device is already listed as found, so garbled bytes add
    // no collision entry and only its counters stay unread.
    if (!askingCounters_) {
        BusDevice d;
        d.address = Current();
        d.result = BusResult::Collision;
        devices_.push_back(d);
    }
    nextAddress();
}

void BusScan::Late(const Answer& a) {
    // Only addresses already asked: a description from one still to come is asked again anyway.
    const int last = finished_ ? current_ : current_ - 1;
    if (a.Kind() != AnswerKind::DeviceInfo || a.Sender < from_ || a.Sender > last) {
        return;
    }
    // The first entry at or above the sender is either that address itself or the place to insert.
    // With 03 and 07 listed, a late 05 goes in before 07.
    const auto at = std::find_if(devices_.begin(), devices_.end(),
                                 [&](const BusDevice& d) { return d.address >= a.Sender; });
    if (at != devices_.end() && at->address == a.Sender) {
        return;  // found already, or a collision there
    }
    BusDevice d;
    d.address = a.Sender;
    d.result = BusResult::Found;
    d.description = a.Description;
    d.late = true;
    devices_.insert(at, d);
}

void BusScan::Silent() {
    if (!finished_) {
        nextAddress();  // a found device whose counters do not come stays found
    }
}

void BusScan::Cancel() {
    if (!finished_) {
        finished_ = true;
        cancelled_ = true;
    }
}

void BusScan::Renumbered(std::uint8_t from, std::uint8_t to) {
    for (BusDevice& d : devices_) {
        if (d.address == from && d.result == BusResult::Found) {
            d.address = to;
            break;
        }
    }
    std::stable_sort(devices_.begin(), devices_.end(),
                     [](const BusDevice& a, const BusDevice& b) { return a.address < b.address; });
}

// Leaves current_ on the last address when the range is done, so Current() and Late still refer to
// an address that was asked. askingCounters_ is cleared first, or the next address would be asked
// for counters before its description.
void BusScan::nextAddress() {
    askingCounters_ = false;
    ++done_;
    if (current_ >= to_) {
        finished_ = true;
        return;
    }
    ++current_;
}

int BusScan::FoundCount() const {
    return static_cast<int>(std::count_if(devices_.begin(), devices_.end(), [](const BusDevice& d) {
        return d.result == BusResult::Found;
    }));
}

int BusScan::CollisionCount() const {
    // Silent addresses get no entry, so whatever is not found is a collision.
    return static_cast<int>(devices_.size()) - FoundCount();
}

void BusScan::Counted(const Answer& a) {
    if (a.Kind() != AnswerKind::Counters) {
        return;
    }
    for (BusDevice& d : devices_) {
        if (d.address == a.Sender && d.result == BusResult::Found) {
            d.countersRead = true;
            d.in = a.In;
            d.out = a.Out;
            d.door = a.Door;
        }
    }
}
