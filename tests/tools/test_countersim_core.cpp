// The simulated device's model on simulated time (no process, no waiting): passenger traffic and
// the door, the counting mode, partial requests; and countersim's command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "ByteHelpers.h"
#include "CounterBus.h"
#include "CounterDevice.h"
#include "Frame.h"
#include "ParamName.h"
#include "Requests.h"
#include "SimOptions.h"
#include "UartLine.h"

namespace {

const ByteString kReadCounters = Bytes({0x11, 0x05, 0x01, 0x40});

DeviceConfig Cycle(int openMs, int closedMs, std::uint8_t mode, std::uint32_t seed = 1) {
    DeviceConfig c;
    c.doorOpenMs = openMs;
    c.doorClosedMs = closedMs;
    c.mode = mode;
    c.seed = seed;
    return c;
}

}  // namespace

TEST(CounterDeviceModel, DoorFollowsItsCycleFromClosed) {
    const CounterDevice d(Cycle(3000, 5000, 0), 1000);
    EXPECT_FALSE(d.DoorOpen(1000));
    EXPECT_FALSE(d.DoorOpen(5999));
    EXPECT_TRUE(d.DoorOpen(6000));
    EXPECT_TRUE(d.DoorOpen(8999));
    EXPECT_FALSE(d.DoorOpen(9000));
    EXPECT_TRUE(d.DoorOpen(1000 + 8000 * 7 + 5500));
}

// Counting only on an open door: over many cycles the counters grow, but never while the door
// stays closed; and the same seed gives the same traffic.
TEST(CounterDeviceModel, CountsOnlyThroughTheOpenDoorInModeZero) {
    CounterDevice d(Cycle(1000, 1000, 0), 0);
    CounterDevice twin(Cycle(1000, 1000, 0), 0);
    for (int cycle = 0; cycle < 60; ++cycle) {
        const std::int64_t closedFrom = cycle * 2000;
        d.Advance(closedFrom);
        const int in = d.In();
        const int out = d.Out();
        d.Advance(closedFrom + 999);  // the whole closed phase
        EXPECT_EQ(d.In(), in) << cycle;
        EXPECT_EQ(d.Out(), out) << cycle;
    }
    d.Advance(120000);
    EXPECT_GT(d.In() + d.Out(), 20);
    EXPECT_GT(d.In(), 0);
    EXPECT_GT(d.Out(), 0);
    twin.Advance(120000);
    EXPECT_EQ(twin.In(), d.In());
    EXPECT_EQ(twin.Out(), d.Out());
}

TEST(CounterDeviceModel, CountingAlwaysAlsoCountsAtTheClosedDoor) {
    CounterDevice d(Cycle(1000, 1000000, 1), 0);  // closed for the whole run
    d.Advance(600000);
    EXPECT_GT(d.In() + d.Out(), 0);

    CounterDevice onOpenOnly(Cycle(1000, 1000000, 0), 0);
    onOpenOnly.Advance(600000);
    EXPECT_EQ(onOpenOnly.In() + onOpenOnly.Out(), 0);
}

TEST(CounterDeviceModel, NoMotionKeepsTheCounters) {
    DeviceConfig c = Cycle(1000, 0, 0);
    c.motion = false;
    c.in = 7;
    c.out = 9;
    CounterDevice d(c, 0);
    d.Advance(600000);
    EXPECT_EQ(d.In(), 7);
    EXPECT_EQ(d.Out(), 9);
}

TEST(CounterDeviceModel, CountersWrapAt65536) {
    DeviceConfig c = Cycle(1000, 0, 0);  // door always open
    c.in = 65535;
    c.out = 65535;
    CounterDevice d(c, 0);
    d.Advance(1200);  // the first pass comes within 1200 ms, at most six come by then
    const bool inWrapped = d.In() < 6;
    const bool outWrapped = d.Out() < 6;
    EXPECT_TRUE(inWrapped || d.In() == 65535) << d.In();
    EXPECT_TRUE(outWrapped || d.Out() == 65535) << d.Out();
    EXPECT_TRUE(inWrapped || outWrapped);
}

TEST(CounterDeviceModel, ReadWithResetAnswersTheValuesThenZeroes) {
    DeviceConfig c = Cycle(1000, 0, 0);
    c.motion = false;
    c.in = 0x0102;
    c.out = 0x0304;
    CounterDevice d(c, 0);
    const auto answers = d.Receive(Bytes({0x11, 0x05, 0x02, 0xA2}), 10);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].substr(3, 5), Bytes({0x02, 0x01, 0x04, 0x03, 0x01}));
    EXPECT_EQ(d.In(), 0);
    EXPECT_EQ(d.Out(), 0);
}

TEST(CounterDeviceModel, ARequestInPiecesIsAnsweredOnceComplete) {
    CounterDevice d(DeviceConfig{}, 0);
    EXPECT_TRUE(d.Receive(kReadCounters.substr(0, 2), 0).empty());
    EXPECT_TRUE(d.Receive(kReadCounters.substr(2, 1), 50).empty());
    const auto answers = d.Receive(kReadCounters.substr(3), 100);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(Crc8(answers[0], static_cast<int>(answers[0].size())), 0);
}

// The rest of a request that comes after a long pause belongs to no request: the stale start is
// dropped and a complete request after it is answered normally.
TEST(CounterDeviceModel, AStalePartialRequestIsDropped) {
    CounterDevice d(DeviceConfig{}, 0);
    EXPECT_TRUE(d.Receive(kReadCounters.substr(0, 2), 0).empty());
    EXPECT_TRUE(d.Receive(kReadCounters.substr(2), CounterDevice::kRequestGapMs + 1).empty());
    EXPECT_EQ(d.Receive(kReadCounters, CounterDevice::kRequestGapMs + 2).size(), 1u);
}

TEST(CounterDeviceModel, RequestLengthsByCode) {
    EXPECT_EQ(RequestLength(CmdDeviceInfo), 4);
    EXPECT_EQ(RequestLength(CmdReadCounters), 4);
    EXPECT_EQ(RequestLength(CmdReadCountersReset), 4);
    EXPECT_EQ(RequestLength(CmdWriteAddress), 5);
    EXPECT_EQ(RequestLength(CmdReadAddress), 5);
    EXPECT_EQ(RequestLength(CmdWriteJitter), 6);
    EXPECT_EQ(RequestLength(CmdReadJitter), 6);
    EXPECT_EQ(RequestLength(CmdWriteSensitivity), 5);
    EXPECT_EQ(RequestLength(CmdReadSensitivity), 5);
    EXPECT_EQ(RequestLength(0x05), 0);
}

// ---- several devices on one line ----

namespace {

// A bus of 05, 11 and 2A without traffic, counters 1,2 each.
CounterBus ThreeDevices() {
    DeviceConfig base;
    base.motion = false;
    base.in = 1;
    base.out = 2;
    return CounterBus(BusDevices(base, {0x05, 0x11, 0x2A}), 0);
}

ByteString Request(std::initializer_list<int> head) {
    return WithCrc(Bytes(head));
}

}  // namespace

TEST(CounterBusModel, OnlyTheAddressedDeviceAnswers) {
    CounterBus bus = ThreeDevices();
    for (const int address : {0x05, 0x11, 0x2A}) {
        const auto line = bus.Receive(Request({0x11, address, CmdDeviceInfo}), 0);
        ASSERT_EQ(line.size(), 1u) << address;
        const ByteString& a = line[0];
        ASSERT_EQ(a.size(), 40u);
        EXPECT_EQ(ByteAt(a, 1), address);
        EXPECT_EQ(Crc8(a, 40), 0) << "a whole valid frame has CRC 0";
        // "Датчик пассажиропотока, адрес AA" and blanks, code page 1251.
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", address);
        EXPECT_EQ(a.substr(4, 35),
                  ByteString(kDeviceDescription, 24) + "\xE0\xE4\xF0\xE5\xF1 " + hex + "   ");
    }
    EXPECT_TRUE(bus.Receive(Request({0x11, 0x06, CmdReadCounters}), 0).empty());
}

TEST(CounterBusModel, EachDeviceKeepsItsOwnSettings) {
    CounterBus bus = ThreeDevices();
    bus.Receive(Request({0x11, 0x11, CmdWriteSensitivity, 0x00}), 0);
    bus.Receive(Request({0x11, 0x2A, CmdReadCountersReset}), 0);
    EXPECT_EQ(bus.Devices()[0].SensitivityWire(), 155);
    EXPECT_EQ(bus.Devices()[1].SensitivityWire(), 0);
    EXPECT_EQ(bus.Devices()[1].In(), 1);
    EXPECT_EQ(bus.Devices()[2].In(), 0);
}

// Everyone answers a broadcast at once: the listener gets one merged, broken frame.
TEST(CounterBusModel, ABroadcastAnsweredByAllGarblesTheLine) {
    for (const int code : {CmdDeviceInfo, CmdReadCounters}) {
        CounterBus bus = ThreeDevices();
        const auto line = bus.Receive(Request({0x11, 0xFF, code}), 0);
        ASSERT_EQ(line.size(), 1u);
        EXPECT_EQ(ByteAt(line[0], 1), 0x05 & 0x11 & 0x2A);
        EXPECT_NE(Crc8(line[0], static_cast<int>(line[0].size())), 0) << code;
    }
}

// Two devices given the same address both answer every request to it; their descriptions differ,
// so the description answer always arrives garbled, whatever their counters do.
TEST(CounterBusModel, TwoDevicesOnOneAddressCollide) {
    SimOptions o;
    ASSERT_EQ(ParseSimOptions({"--devices", "05,11,11", "--no-motion"}, o), "");
    EXPECT_EQ(o.devices, (std::vector<std::uint8_t>{0x05, 0x11, 0x11}));
    const std::vector<DeviceConfig> configs = SimDevices(o);
    ASSERT_EQ(configs.size(), 3u);
    EXPECT_EQ(configs[1].description.substr(24, 8), "\xE0\xE4\xF0\xE5\xF1 11");
    EXPECT_EQ(configs[2].description.substr(24, 11), "\xE0\xE4\xF0\xE5\xF1 11 N2");
    CounterBus bus(configs, 0);
    const auto described = bus.Receive(Request({0x11, 0x11, CmdDeviceInfo}), 0);
    ASSERT_EQ(described.size(), 1u);
    ASSERT_EQ(described[0].size(), 40u);
    EXPECT_NE(Crc8(described[0], 40), 0);
    // At every address, not by luck at one.
    for (int address = 0; address <= 0xFE; ++address) {
        const auto a = static_cast<std::uint8_t>(address);
        CounterBus pair(BusDevices(DeviceConfig(), {a, a}), 0);
        const auto line = pair.Receive(Request({0x11, address, CmdDeviceInfo}), 0);
        ASSERT_EQ(line.size(), 1u);
        EXPECT_NE(Crc8(line[0], 40), 0) << address;
    }
    // The lone device at 05 still answers cleanly.
    const auto alone = bus.Receive(Request({0x11, 0x05, CmdDeviceInfo}), 0);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(Crc8(alone[0], 40), 0);
}

// A late device answers on its own after the others: two devices sharing an address collide only
// when they answer at the same moment; a request to the slow device alone waits its delay.
TEST(CounterBusModel, PerDeviceDelays) {
    SimOptions o;
    ASSERT_EQ(
        ParseSimOptions({"--devices", "05,11,11,2A", "--late", "11=400,2a=50", "--late", "20"}, o),
        "");
    const std::vector<DeviceConfig> configs = SimDevices(o);
    ASSERT_EQ(configs.size(), 4u);
    EXPECT_EQ(configs[0].lateMs, 20);  // --late MS: every device not named
    EXPECT_EQ(configs[1].lateMs, 400);
    EXPECT_EQ(configs[2].lateMs, 400);  // both devices at 11
    EXPECT_EQ(configs[3].lateMs, 50);
    CounterBus bus(configs, 0);
    const auto shared = bus.ReceiveTimed(Request({0x11, 0x11, CmdDeviceInfo}), 0);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].lateMs, 400);
    EXPECT_NE(Crc8(shared[0].bytes, 40), 0);  // same delay: they still collide
    const auto broadcast = bus.ReceiveTimed(Request({0x11, 0xFF, CmdReadAddress, 0x00}), 0);
    ASSERT_EQ(broadcast.size(), 3u);  // 20 ms (05), 50 ms (2A), 400 ms (both at 11)
    EXPECT_EQ(broadcast[0].lateMs, 20);
    EXPECT_EQ(ByteAt(broadcast[0].bytes, 1), 0x05);
    EXPECT_EQ(Crc8(broadcast[0].bytes, 5), 0);
    EXPECT_EQ(broadcast[1].lateMs, 50);
    EXPECT_EQ(ByteAt(broadcast[1].bytes, 1), 0x2A);
    EXPECT_EQ(broadcast[2].lateMs, 400);
    // The single device takes its own address's delay too.
    SimOptions single;
    ASSERT_EQ(ParseSimOptions({"--late", "05=300"}, single), "");
    EXPECT_EQ(SimDevices(single).front().lateMs, 300);
}

TEST(CounterBusModel, CollisionIsTheAndOfTheAnswers) {
    EXPECT_EQ(CounterBus::Collide({Bytes({0xF0, 0x3C}), Bytes({0x0F, 0xFF, 0x81})}),
              Bytes({0x00, 0x3C, 0x81}));
    EXPECT_EQ(CounterBus::Collide({Bytes({0x12, 0x34})}), Bytes({0x12, 0x34}));
}

TEST(CounterDeviceModel, LockedSettingsAnswerWritesWithTheKeptValues) {
    DeviceConfig c;
    c.ignoreWrites = true;
    CounterDevice d(c, 0);
    const auto a = d.Receive(Request({0x11, 0x05, CmdWriteSensitivity, 0x00}), 0);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(ByteAt(a[0], 3), 155);
    const auto j = d.Receive(Request({0x11, 0x05, CmdWriteJitter, 0x01, 0x01}), 0);
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(ByteAt(j[0], 3), 10);
    EXPECT_EQ(ByteAt(j[0], 4), 0);
    const auto w = d.Receive(Request({0x11, 0xFF, CmdWriteAddress, 0x07}), 0);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(ByteAt(w[0], 3), 0x05);
    EXPECT_EQ(d.Address(), 0x05);
}

// ---- line speed ----

constexpr int kEverySpeed[] = {110,   300,   600,   1200,  2400,  4800,  9600,
                               14400, 19200, 38400, 56000, 57600, 115200};

// Hand-worked cases of a receiver at another speed (8 data bits, 2 stop bits, back to back).
struct HeardCase {
    const char* name;
    ByteString sent;
    int sentBaud;
    int heardBaud;
    ByteString heard;
};

class UartMismatch : public ::testing::TestWithParam<HeardCase> {};

TEST_P(UartMismatch, ReadsWhatTheSampledBitsSay) {
    const HeardCase& c = GetParam();
    EXPECT_EQ(ToHex(HeardAt(c.sent, c.sentBaud, c.heardBaud)), ToHex(c.heard));
}

INSTANTIATE_TEST_SUITE_P(
    Table, UartMismatch,
    ::testing::Values(
        HeardCase{"same_speed_unchanged", Bytes({0x11, 0x05, 0x01, 0x40}), 19200, 19200,
                  Bytes({0x11, 0x05, 0x01, 0x40})},
        // Heard at half speed every heard bit spans two sent bits: 0x00 sent is low for nine sent
        // bits (start and data); the heard data bits are sampled at sent bits 3, 5, 7 (low) and
        // 9 on (the stop bits, then the idle line: high).
        HeardCase{"zero_at_half_speed", Bytes({0x00}), 19200, 9600, Bytes({0xF8})},
        // 0xFF sent is one low start bit; heard at twice the speed that is a start bit and one
        // low data bit, the rest high.
        HeardCase{"ones_at_double_speed", Bytes({0xFF}), 9600, 19200, Bytes({0xFE})},
        // Sent at a tenth of the speed, 0x00's nine low bits last 90 heard bits. A heard character
        // takes 9.5 bits to its stop sample: nine zero bytes, then one that starts at heard bit
        // 85.5 and sees the line go high at its fourth data bit.
        HeardCase{"zero_at_ten_times_the_speed", Bytes({0x00}), 1200, 12000,
                  Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8})},
        HeardCase{"nothing_sent", ByteString(), 19200, 9600, ByteString()}),
    RowName());

// Whether a receiver at one speed reads characters sent at the other as sent: the same speed, or
// 56000 and 57600, 2.9 % apart (a receiver is off by less than half a bit at its last sample, as
// real ones are).
bool CloseEnough(int a, int b) {
    return a == b || (std::min(a, b) == 56000 && std::max(a, b) == 57600);
}

// A request sent at one speed is no request at another: over every pair of the 13 speeds, the
// request reaches the device only at its own speed or one close enough.
TEST(UartMismatchTable, ARequestReachesADeviceOnlyAtItsOwnSpeed) {
    const ByteString request = Request({0x11, 0xFF, CmdDeviceInfo});
    for (const int sent : kEverySpeed) {
        for (const int device : kEverySpeed) {
            DeviceConfig c;
            c.baud = device;
            CounterBus bus({c}, 0);
            const auto line = bus.Receive(request, 0, sent);
            if (CloseEnough(sent, device)) {
                ASSERT_EQ(line.size(), 1u) << sent << " heard at " << device;
                EXPECT_EQ(Crc8(line[0], static_cast<int>(line[0].size())), 0);
            } else {
                EXPECT_TRUE(line.empty()) << sent << " heard at " << device;
            }
        }
    }
}

// A device of one speed and one of another on the same line: each answers at its own speed only;
// a line speed that is not known (0) reaches every device as before.
TEST(CounterBusModel, DevicesOfTwoSpeedsAnswerEachAtItsOwn) {
    DeviceConfig base;
    base.motion = false;
    std::vector<DeviceConfig> devices = BusDevices(base, {0x06, 0x07});
    devices[0].baud = 9600;
    devices[1].baud = 115200;
    CounterBus bus(devices, 0);
    const auto at = [&bus](int address, int lineBaud) {
        return bus.Receive(Request({0x11, address, CmdReadCounters}), 0, lineBaud);
    };
    EXPECT_EQ(at(0x06, 9600).size(), 1u);
    EXPECT_TRUE(at(0x06, 115200).empty());
    EXPECT_TRUE(at(0x07, 9600).empty());
    EXPECT_EQ(at(0x07, 115200).size(), 1u);
    EXPECT_TRUE(at(0x07, 19200).empty());
    EXPECT_EQ(at(0x07, 0).size(), 1u);
}

// The bytes of an answer sent at one speed and read at another are garbage: never the answer.
TEST(UartMismatchTable, AnAnswerReadAtAnotherSpeedIsNoFrame) {
    DeviceConfig c;
    const ByteString answer = *CounterDevice(c, 0).Handle(Request({0x11, 0x05, CmdDeviceInfo}), 0);
    for (const int sent : kEverySpeed) {
        for (const int heard : kEverySpeed) {
            if (CloseEnough(sent, heard)) {
                EXPECT_EQ(ToHex(HeardAt(answer, sent, heard)), ToHex(answer))
                    << sent << "/" << heard;
            } else {
                EXPECT_NE(ToHex(HeardAt(answer, sent, heard)), ToHex(answer))
                    << sent << "/" << heard;
            }
        }
    }
}

// ---- command line ----

TEST(CountersimCommandLine, ReadsEveryOption) {
    SimOptions o;
    ASSERT_EQ(ParseSimOptions({"--address",
                               "0x2a",
                               "--counters=10,65535",
                               "--no-motion",
                               "--door",
                               "200,300",
                               "--jitter",
                               "7,1",
                               "--sensitivity",
                               "0",
                               "--seed",
                               "99",
                               "--late",
                               "50",
                               "--silent",
                               "--bad-crc",
                               "--noise",
                               "3",
                               "--raw-noise=4",
                               "--split",
                               "2",
                               "--gap",
                               "5",
                               "--vanish-after",
                               "6",
                               "--max-seconds",
                               "8",
                               "--link",
                               "/tmp/x",
                               "--verbose",
                               "--devices",
                               "5,11,2a",
                               "--ignore-writes",
                               "--baud",
                               "9600",
                               "--baud",
                               "11=115200,2a=14400"},
                              o),
              "");
    EXPECT_EQ(o.device.address, 0x2A);
    EXPECT_EQ(o.device.in, 10);
    EXPECT_EQ(o.device.out, 65535);
    EXPECT_FALSE(o.device.motion);
    EXPECT_EQ(o.device.doorOpenMs, 200);
    EXPECT_EQ(o.device.doorClosedMs, 300);
    EXPECT_EQ(o.device.jitter, 7);
    EXPECT_EQ(o.device.mode, 1);
    EXPECT_EQ(o.device.sensitivity, 0);
    EXPECT_EQ(o.device.seed, 99u);
    EXPECT_EQ(o.lateMs, 50);
    EXPECT_TRUE(o.silent);
    EXPECT_TRUE(o.badCrc);
    EXPECT_EQ(o.noise, 3);
    EXPECT_EQ(o.rawNoise, 4);
    EXPECT_EQ(o.split, 2);
    EXPECT_EQ(o.gapMs, 5);
    EXPECT_EQ(o.vanishAfter, 6);
    EXPECT_EQ(o.maxSeconds, 8);
    EXPECT_EQ(o.link, "/tmp/x");
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(o.baud, 9600);
    const std::vector<DeviceConfig> devices = SimDevices(o);
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].baud, 9600);
    EXPECT_EQ(devices[1].baud, 115200);
    EXPECT_EQ(devices[2].baud, 14400);
    EXPECT_EQ(o.devices, (std::vector<std::uint8_t>{0x05, 0x11, 0x2A}));
    EXPECT_TRUE(o.device.ignoreWrites);
    const std::vector<DeviceConfig> bus = SimDevices(o);
    ASSERT_EQ(bus.size(), 3u);
    EXPECT_EQ(bus[2].address, 0x2A);
    EXPECT_EQ(bus[2].seed, 101u);
    EXPECT_EQ(bus[2].sensitivity, 0);
}

struct BadCommandLine {
    const char* name;
    std::vector<std::string> args;
};
void PrintTo(const BadCommandLine& c, std::ostream* os) {
    *os << c.name << ":";
    for (const std::string& arg : c.args) {
        *os << " \"" << arg << '"';
    }
}

class CountersimBadCommandLine : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(CountersimBadCommandLine, IsRefusedWithAReason) {
    SimOptions o;
    EXPECT_NE(ParseSimOptions(GetParam().args, o), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, CountersimBadCommandLine,
    ::testing::Values(
        BadCommandLine{"address 256", {"--address", "256"}},
        BadCommandLine{"address negative", {"--address", "-1"}},
        BadCommandLine{"address without value", {"--address"}},
        BadCommandLine{"one counter", {"--counters", "5"}},
        BadCommandLine{"counter too large", {"--counters", "1,65536"}},
        BadCommandLine{"door two values", {"--door", "0,0"}},
        BadCommandLine{"door ajar", {"--door", "ajar"}},
        BadCommandLine{"split zero", {"--split", "0"}},
        BadCommandLine{"late not an integer", {"--late", "1e3"}},
        BadCommandLine{"late without delay", {"--late", "11="}},
        BadCommandLine{"late without address", {"--late", "=400"}},
        BadCommandLine{"late empty entry", {"--late", "05=1,,11=2"}},
        BadCommandLine{"late address of no device", {"--devices", "05,11", "--late", "12=400"}},
        BadCommandLine{"late address of no single device", {"--late", "11=400"}},
        BadCommandLine{"late too long", {"--late", "11=600001"}},
        BadCommandLine{"max seconds zero", {"--max-seconds", "0"}},
        BadCommandLine{"baud not a port speed", {"--baud", "19201"}},
        BadCommandLine{"baud zero", {"--baud", "0"}},
        BadCommandLine{"baud address of no device", {"--devices", "05,11", "--baud", "12=9600"}},
        BadCommandLine{"baud without rate", {"--baud", "05="}},
        BadCommandLine{"link empty", {"--link", ""}},
        BadCommandLine{"flag with value", {"--no-motion=yes"}},
        BadCommandLine{"extra argument", {"extra"}},
        BadCommandLine{"devices with broadcast", {"--devices", "05,FF"}},
        BadCommandLine{"devices empty", {"--devices", ""}},
        BadCommandLine{"devices empty entry", {"--devices", "05,,11"}},
        BadCommandLine{"devices three digits", {"--devices", "005"}},
        BadCommandLine{"devices with prefix", {"--devices", "0x5"}}),
    RowName());

// What the user wrote comes back as text only: controls and bytes that are no UTF-8 as \xNN.
TEST(CountersimBadCommandLineText, UserTextIsEscaped) {
    SimOptions o;
    EXPECT_EQ(ParseSimOptions({"--door", "a\x1B[2J\xFF"}, o),
              "bad value for --door: 'a\\x1B[2J\\xFF'");
    EXPECT_EQ(ParseSimOptions({"--bo\rgus"}, o), "unknown option --bo\\x0Dgus");
    EXPECT_EQ(ParseSimOptions({"--door", "Ajar \xD0\xB4\xD0\xB0"}, o),
              "bad value for --door: 'Ajar да'");
}
