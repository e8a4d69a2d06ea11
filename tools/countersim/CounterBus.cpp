// Qt-free.
#include "CounterBus.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "UartLine.h"

CounterBus::CounterBus(const std::vector<DeviceConfig>& devices, std::int64_t startMs) {
    devices_.reserve(devices.size());
    for (const DeviceConfig& config : devices) {
        devices_.emplace_back(config, startMs);
        lateMs_.push_back(config.lateMs);
    }
    framers_.resize(devices_.size());
}

void CounterBus::Connect(const DeviceConfig& device, std::int64_t nowMs) {
    devices_.emplace_back(device, nowMs);
    lateMs_.push_back(device.lateMs);
    framers_.emplace_back();
}

bool CounterBus::DisconnectLast() {
    if (devices_.empty()) {
        return false;
    }
    devices_.pop_back();
    lateMs_.pop_back();
    framers_.pop_back();
    return true;
}

std::vector<ByteString> CounterBus::Receive(const ByteString& bytes, std::int64_t nowMs,
                                            int lineBaud) {
    std::vector<ByteString> line;
    for (Timed& t : ReceiveTimed(bytes, nowMs, lineBaud)) {
        line.push_back(std::move(t.bytes));
    }
    return line;
}

std::vector<CounterBus::Timed> CounterBus::ReceiveTimed(const ByteString& bytes, std::int64_t nowMs,
                                                        int lineBaud) {
    // What each device answers, in the order the requests were heard: devices that hear the same
    // bytes (the same speed) take the same requests; answers to one request that leave at the
    // same moment collide.
    struct Answered {
        int lateMs;
        ByteString bytes;
    };
    std::vector<std::vector<Answered>> perRequest;
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        const int baud = devices_[i].Baud();
        const bool mismatch = baud > 0 && lineBaud > 0 && baud != lineBaud;
        const ByteString heard = mismatch ? HeardAt(bytes, lineBaud, baud) : bytes;
        std::size_t n = 0;
        for (const ByteString& request : framers_[i].Take(heard, nowMs)) {
            if (perRequest.size() <= n) {
                perRequest.resize(n + 1);
            }
            if (auto answer = devices_[i].Handle(request, nowMs)) {
                perRequest[n].push_back(
                    {lateMs_[i], mismatch ? HeardAt(*answer, baud, lineBaud) : std::move(*answer)});
            }
            ++n;
        }
    }
    std::vector<Timed> line;
    for (const std::vector<Answered>& answers : perRequest) {
        std::map<int, std::vector<ByteString>> byDelay;  // answers sent at the same moment
        for (const Answered& a : answers) {
            byDelay[a.lateMs].push_back(a.bytes);
        }
        for (const auto& [late, same] : byDelay) {
            if (!same.empty() && !(same.size() == 1 && same.front().empty())) {
                line.push_back(Timed{Collide(same), late});
            }
        }
    }
    return line;
}

ByteString CounterBus::Collide(const std::vector<ByteString>& answers) {
    std::size_t length = 0;
    for (const ByteString& a : answers) {
        length = std::max(length, a.size());
    }
    // Past the end of a shorter answer its transmitter is silent: the line idles at 1.
    ByteString merged(length, static_cast<char>(0xFF));
    for (const ByteString& a : answers) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            merged[i] = static_cast<char>(merged[i] & a[i]);
        }
    }
    return merged;
}

std::vector<DeviceConfig> BusDevices(const DeviceConfig& base,
                                     const std::vector<std::uint8_t>& addresses) {
    // "Датчик пассажиропотока, " is the start of the single device's description.
    static const ByteString kPrefix(kDeviceDescription, 24);
    static const ByteString kAddressWord = "\xE0\xE4\xF0\xE5\xF1 ";  // "адрес "
    std::vector<DeviceConfig> configs;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        DeviceConfig c = base;
        c.address = addresses[i];
        c.seed = base.seed + static_cast<std::uint32_t>(i);
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(addresses[i]));
        c.description = kPrefix + kAddressWord + hex;
        // A second device at the same address says which one it is, so their answers differ.
        const auto same = std::count(addresses.begin(), addresses.begin() + i, addresses[i]);
        if (same > 0) {
            c.description += " N" + std::to_string(same + 1);
        }
        c.description.resize(kDescriptionLength, ' ');
        configs.push_back(c);
    }
    return configs;
}
