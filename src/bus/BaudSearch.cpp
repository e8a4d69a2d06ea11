// Qt-free.
#include "BaudSearch.h"

#include <algorithm>

#include "Frame.h"
#include "Requests.h"

// Steps through a fixed list of line speeds until one brings a matching description. The list is
// built once at construction and current_ points at the speed being tried; the caller reads
// NextRate and NextRequest, then hands in one outcome. Silence and garbled bytes go through next,
// which records them and moves on, while a match records the speed and stops. Once finished_ is
// set, further outcomes change nothing.
std::vector<TBaudRate> BaudSearch::Order(std::optional<TBaudRate> first) {
    std::vector<TBaudRate> order;
    if (first && IsValid(*first)) {
        order.push_back(*first);
    }
    // Counting down gives fastest first only while the enumerators rise with speed. The find keeps
    // the preferred speed from being tried a second time.
    for (int i = kBaudRateCount - 1; i >= 0; --i) {
        const auto rate = static_cast<TBaudRate>(i);
        if (std::find(order.begin(), order.end(), rate) == order.end()) {
            order.push_back(rate);
        }
    }
    return order;
}

BaudSearch::BaudSearch(std::uint8_t address, std::optional<TBaudRate> first)
    : address_(address), order_(Order(first)), finished_(order_.empty()) {}

std::optional<TBaudRate> BaudSearch::NextRate() const {
    if (finished_) {
        return std::nullopt;
    }
    return order_[current_];
}

ByteString BaudSearch::NextRequest() const {
    if (finished_) {
        return ByteString();
    }
    return DeviceInfoRequest(address_);
}

bool BaudSearch::Answers(const Answer& a) const {
    if (finished_ || a.Kind() != AnswerKind::DeviceInfo) {
        return false;
    }
    return address_ == BroadcastAddress || a.Sender == address_;
}

void BaudSearch::Answered(const Answer& a) {
    if (!Answers(a)) {
        return;
    }
    found_ = order_[current_];
    device_ = BusDevice{};
    device_.address = a.Sender;
    device_.result = BusResult::Found;
    device_.description = a.Description;
    tried_.push_back({order_[current_], BusResult::Found});
    finished_ = true;
}

void BaudSearch::Garbled() {
    next(BusResult::Collision);
}

void BaudSearch::Silent() {
    next(BusResult::Silent);
}

void BaudSearch::Cancel() {
    if (!finished_) {
        finished_ = true;
        cancelled_ = true;
    }
}

std::vector<TBaudRate> BaudSearch::GarbledRates() const {
    std::vector<TBaudRate> rates;
    for (const Tried& t : tried_) {
        if (t.result == BusResult::Collision) {
            rates.push_back(t.rate);
        }
    }
    return rates;
}

void BaudSearch::next(BusResult result) {
    if (finished_) {
        return;
    }
    tried_.push_back({order_[current_], result});
    // current_ may now equal the list's size; finished_ is set in the same step, so order_ is not
    // indexed past its end.
    if (++current_ >= order_.size()) {
        finished_ = true;
    }
}
