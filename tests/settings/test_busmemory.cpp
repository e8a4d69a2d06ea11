// The bus kept in config.ini's section "BUS": written and read back as it was, the rest of the
// file left alone, and a hand-edited or damaged section read as far as it reads.
#include <gtest/gtest.h>

#include <string>

#include "BusMemory.h"
#include "IniTestFiles.h"
#include "ParamName.h"

// Two round trips go through one file. The first checks the text on disk as well as the values
// read back, the second writes a smaller bus over the larger one.
TEST(BusMemory, WrittenAndReadBackAsItWas) {
    TempDir dir;
    const fs::path path = dir.file("config.ini");
    WriteFile(path, "[MAIN PARAMETERS]\nComPort=0\n");
    BusMemory m;
    m.factoryAddress = 0x07;
    m.chosen = 0x2A;
    m.seenAt = "2026-12-18T05:41:00Z";
    m.baudRate = br9600;
    // The flag picks the list an address is written to: 05 and 2A end up in Devices, 11 in
    // Collisions. The last description holds a '=', so reading it back whole shows that an entry
    // is split at its first '=' alone.
    m.devices = {{0x05, false, "Датчик пассажиропотока, адрес 05"},
                 {0x11, true, ""},
                 {0x2A, false, "Датчик = дверь 2"}};
    TIniFile ini(path);
    WriteBusMemory(ini, m);
    EXPECT_EQ(ReadBusMemory(TIniFile(path)), m);
    const std::string text = ReadFile(path);
    // rfind with position 0 can match only at the start, so this is a "starts with" check.
    EXPECT_EQ(text.rfind("[MAIN PARAMETERS]\nComPort=0\n", 0), 0u) << text;
    EXPECT_NE(text.find("Devices=05,2A\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Collisions=11\n"), std::string::npos) << text;

    // Fewer devices the next time: the list decides, an old description is not read back.
    BusMemory next = m;
    next.devices = {{0x06, false, "new"}};
    // Both values are in the file from the first write, so the comparison below fails if clearing
    // them leaves the old ones readable.
    next.chosen.reset();
    next.baudRate.reset();
    TIniFile again(path);
    WriteBusMemory(again, next);
    EXPECT_EQ(ReadBusMemory(TIniFile(path)), next);
}

TEST(BusMemory, NothingKeptReadsAsTheDefaults) {
    TempDir dir;
    const BusMemory m = ReadBusMemory(TIniFile(dir.file("missing.ini")));
    EXPECT_EQ(m, BusMemory());
    EXPECT_EQ(m.factoryAddress, 0x05);
}

struct DamagedCase {
    const char* name;
    std::string section;
    BusMemory expected;
};

class BusMemoryDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(BusMemoryDamaged, ReadsWhatReads) {
    TempDir dir;
    const fs::path path = dir.file("config.ini");
    WriteFile(path, "[BUS]\n" + GetParam().section);
    EXPECT_EQ(ReadBusMemory(TIniFile(path)), GetParam().expected);
}

namespace {

// The other members keep their defaults, so comparing with the result also shows that a damaged
// section sets nothing else.
BusMemory With(std::uint8_t factory, std::vector<RememberedDevice> devices) {
    BusMemory m;
    m.factoryAddress = factory;
    m.devices = std::move(devices);
    return m;
}

}  // namespace

// A list entry counts only as two hexadecimal digits in either case: "05,,1,ZZ,100,0a" gives 05
// and 0A. An address in both lists is read once, with the flag false.
INSTANTIATE_TEST_SUITE_P(
    Table, BusMemoryDamaged,
    ::testing::Values(DamagedCase{"factory_not_hex", "FactoryAddress=5x\n", With(0x05, {})},
                      DamagedCase{"factory_broadcast", "FactoryAddress=FF\n", With(0x05, {})},
                      DamagedCase{"bad_list_entries_skipped",
                                  "Devices=05,,1,ZZ,100,0a\nDescription05=a\nDescription0A=b\n",
                                  With(0x05, {{0x05, false, "a"}, {0x0A, false, "b"}})},
                      DamagedCase{"an_address_in_both_lists_once", "Devices=11\nCollisions=11\n",
                                  With(0x05, {{0x11, false, ""}})},
                      DamagedCase{"baud_not_a_speed", "BaudRate=12345\nFactoryAddress=06\n",
                                  With(0x06, {})}),
    RowName());
