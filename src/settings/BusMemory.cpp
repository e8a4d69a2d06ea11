// Qt-free.
#include "BusMemory.h"

#include <algorithm>
#include <cctype>

#include "Receiver.h"

namespace {

// Checks the length and both digits first, so stoul cannot throw and the value fits a byte: "2a"
// gives 42, while "5", " 05" and "0x05" give nullopt.
std::optional<std::uint8_t> HexAddress(const std::string& text) {
    if (text.size() != 2 || !std::isxdigit(static_cast<unsigned char>(text[0])) ||
        !std::isxdigit(static_cast<unsigned char>(text[1]))) {
        return std::nullopt;
    }
    const auto value = static_cast<unsigned>(std::stoul(text, nullptr, 16));
    if (value > 0xFE) {
        return std::nullopt;  // FF is no device's address
    }
    return static_cast<std::uint8_t>(value);
}

std::vector<std::uint8_t> AddressList(const std::string& text) {
    std::vector<std::uint8_t> list;
    std::size_t from = 0;
    // The <= gives the empty part after a trailing comma its own round: for "05," from becomes 3,
    // the text's size, where substr still works and returns an empty part.
    while (from <= text.size()) {
        const std::size_t comma = text.find(',', from);
        const std::string part =
            text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        // Parts are not trimmed, so in "05, 2A" the second one has three characters and is
        // skipped.
        if (const auto a = HexAddress(part)) {
            list.push_back(*a);
        }
        if (comma == std::string::npos) {
            break;
        }
        from = comma + 1;
    }
    return list;
}

std::string ListText(const std::vector<std::uint8_t>& addresses) {
    std::string text;
    for (const std::uint8_t a : addresses) {
        text += (text.empty() ? "" : ",") + AddressText(a);
    }
    return text;
}

// A value the file can hold and give back as it is.
std::string Storable(std::string text) {
    // WriteString throws std::invalid_argument for a value that would not read back as itself, so
    // line breaks become blanks first; one at either end is then trimmed with the other blanks.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

BusMemory ReadBusMemory(const TIniFile& ini) {
    BusMemory m;
    if (const auto a = HexAddress(ini.ReadString(kBusSection, "FactoryAddress", ""))) {
        m.factoryAddress = *a;
    }
    m.chosen = HexAddress(ini.ReadString(kBusSection, "Chosen", ""));
    m.seenAt = ini.ReadString(kBusSection, "SeenAt", "");
    // A missing or unreadable rate becomes 0. A rate equal to no enumerator's value leaves
    // baudRate unset, since an empty optional never equals a number.
    const std::int32_t rate = ini.ReadInteger(kBusSection, "BaudRate", 0);
    for (int i = 0; i < kBaudRateCount; ++i) {
        if (BaudRateValue(static_cast<TBaudRate>(i)) == rate) {
            m.baudRate = static_cast<TBaudRate>(i);
        }
    }
    for (const std::uint8_t a : AddressList(ini.ReadString(kBusSection, "Devices", ""))) {
        m.devices.push_back(
            {a, false, ini.ReadString(kBusSection, "Description" + AddressText(a), "")});
    }
    for (const std::uint8_t a : AddressList(ini.ReadString(kBusSection, "Collisions", ""))) {
        m.devices.push_back({a, true, std::string()});
    }
    // The sort must come before the erase, because std::unique drops only neighbours with equal
    // addresses: 2A,05,2A becomes 05,2A,2A and then 05,2A.
    std::sort(
        m.devices.begin(), m.devices.end(),
        [](const RememberedDevice& x, const RememberedDevice& y) { return x.address < y.address; });
    m.devices.erase(std::unique(m.devices.begin(), m.devices.end(),
                                [](const RememberedDevice& x, const RememberedDevice& y) {
                                    return x.address == y.address;
                                }),
                    m.devices.end());
    return m;
}

// Every WriteString reads and replaces the file itself, so an exception part way leaves the keys
// before it already written.
void WriteBusMemory(TIniFile& ini, const BusMemory& m) {
    ini.WriteString(kBusSection, "FactoryAddress", AddressText(m.factoryAddress));
    // With nothing chosen the key is still written, as empty text, which replaces an earlier
    // choice and reads back as nullopt.
    ini.WriteString(kBusSection, "Chosen", m.chosen ? AddressText(*m.chosen) : std::string());
    ini.WriteString(kBusSection, "SeenAt", Storable(m.seenAt));
    ini.WriteString(
        kBusSection, "BaudRate",
        m.baudRate ? std::to_string(BaudRateValue(*m.baudRate).value_or(0)) : std::string());
    std::vector<std::uint8_t> found;
    std::vector<std::uint8_t> shared;
    for (const RememberedDevice& d : m.devices) {
        (d.collision ? shared : found).push_back(d.address);
    }
    ini.WriteString(kBusSection, "Devices", ListText(found));
    ini.WriteString(kBusSection, "Collisions", ListText(shared));
    // Description keys of devices no longer listed stay in the file; ReadBusMemory ignores them,
    // as it looks up descriptions only for addresses under Devices.
    for (const RememberedDevice& d : m.devices) {
        if (!d.collision) {
            ini.WriteString(kBusSection, "Description" + AddressText(d.address),
                            Storable(d.description));
        }
    }
}
