// Qt-free.
#include "CounterBus.h"

#include <algorithm>
#include <cstdio>
#include <string>

CounterBus::CounterBus(const std::vector<DeviceConfig>& devices, std::int64_t startMs) {
    devices_.reserve(devices.size());
    for (const DeviceConfig& config : devices) {
        devices_.emplace_back(config, startMs);
    }
}

std::vector<ByteString> CounterBus::Receive(const ByteString& bytes, std::int64_t nowMs) {
    std::vector<ByteString> line;
    for (const ByteString& request : framer_.Take(bytes, nowMs)) {
        std::vector<ByteString> answers;
        for (CounterDevice& device : devices_) {
            if (auto answer = device.Handle(request, nowMs)) {
                answers.push_back(std::move(*answer));
            }
        }
        if (!answers.empty()) {
            line.push_back(Collide(answers));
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
