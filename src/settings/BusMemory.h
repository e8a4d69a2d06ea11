// Qt-free. The bus as the program last saw it, kept in config.ini's section "BUS" so that the next
// start shows it as last seen until a new scan: the devices found (address, description as text)
// and the addresses where several answered, the line speed and the time of that scan, the device
// chosen last, and the factory address of new sensors.
//
//   [BUS]
//   FactoryAddress=05
//   Chosen=11
//   SeenAt=2026-12-18T05:41:00Z
//   BaudRate=19200
//   Devices=05,2A
//   Collisions=11
//   Description05=Датчик пассажиропотока, адрес 05
//
// Addresses are two hexadecimal digits; a value that does not read is left at its default, an
// address list entry that does not read is skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "IniFile.h"
#include "PortTypes.h"

constexpr const char* kBusSection = "BUS";

struct RememberedDevice {
    std::uint8_t address = 0;
    bool collision = false;   // several devices answered there
    std::string description;  // UTF-8, as shown (empty for a collision)

    bool operator==(const RememberedDevice& o) const {
        return address == o.address && collision == o.collision && description == o.description;
    }
};

struct BusMemory {
    std::uint8_t factoryAddress = 0x05;
    std::optional<std::uint8_t> chosen;
    std::string seenAt;                     // UTC time of the scan; empty: no scan kept
    std::optional<TBaudRate> baudRate;      // the line speed it was made at
    std::vector<RememberedDevice> devices;  // in address order

    bool operator==(const BusMemory& o) const {
        return factoryAddress == o.factoryAddress && chosen == o.chosen && seenAt == o.seenAt &&
               baudRate == o.baudRate && devices == o.devices;
    }
    bool operator!=(const BusMemory& o) const { return !(*this == o); }
};

BusMemory ReadBusMemory(const TIniFile& ini);
// One write of the file per key (descriptions only of the devices kept). A description that
// cannot stand in the file as it is (blanks around it, a line break) is written trimmed and with
// its line breaks as blanks. Raises EIniFileException when the file cannot be written.
void WriteBusMemory(TIniFile& ini, const BusMemory& memory);
