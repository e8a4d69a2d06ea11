// The bus scan's sequencing and results, driven by a scripted line.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BusScan.h"
#include "Frame.h"
#include "ParamName.h"
#include "Requests.h"

namespace {

enum class On { Device, Collision, DeviceWithoutCounters, WrongSender };

Answer Description(std::uint8_t sender) {
    Answer a;
    a.Code = CmdDeviceInfo;
    a.Sender = sender;
    a.Description = ByteString(kDescriptionLength, 'D');
    return a;
}

Answer Counters(std::uint8_t sender) {
    Answer a;
    a.Code = CmdReadCounters;
    a.Sender = sender;
    a.In = 12;
    a.Out = 9;
    a.Door = 1;
    return a;
}

// Runs the scan against the line; returns the requests as "code@address" in the order sent.
std::vector<std::string> ScanLine(BusScan& scan, const std::map<int, On>& line,
                                  int stopAfter = -1) {
    std::vector<std::string> sent;
    while (!scan.Finished()) {
        if (stopAfter >= 0 && scan.Done() == stopAfter) {
            scan.Cancel();
            break;
        }
        const ByteString r = scan.NextRequest();
        const int to = ByteAt(r, 1);
        const int code = ByteAt(r, 2);
        sent.push_back((code == CmdDeviceInfo ? "info@" : "counters@") + AddressText(to));
        const auto it = line.find(to);
        if (it == line.end()) {
            scan.Silent();
            continue;
        }
        switch (it->second) {
            case On::Device:
                scan.Answered(code == CmdDeviceInfo ? Description(to) : Counters(to));
                break;
            case On::DeviceWithoutCounters:
                if (code == CmdDeviceInfo) {
                    scan.Answered(Description(to));
                } else {
                    scan.Silent();
                }
                break;
            case On::Collision:
                scan.Garbled();
                break;
            case On::WrongSender:
                // A late answer from another device is no answer to this request.
                EXPECT_FALSE(scan.Answers(Description(static_cast<std::uint8_t>(to + 1))));
                scan.Answered(Description(static_cast<std::uint8_t>(to + 1)));
                scan.Silent();
                break;
        }
    }
    return sent;
}

struct ScanCase {
    std::string name;
    int from;
    int to;
    std::map<int, On> line;
    std::string results;                // "05 found 12/9; 11 collision" in address order
    std::vector<std::string> sentTail;  // the last requests sent
    int seen;
};

std::string Results(const BusScan& scan) {
    std::string text;
    for (const BusDevice& d : scan.Devices()) {
        if (!text.empty()) {
            text += "; ";
        }
        text +=
            AddressText(d.address) + (d.result == BusResult::Collision ? " collision" : " found");
        if (d.countersRead) {
            text += " " + std::to_string(d.in) + "/" + std::to_string(d.out);
        }
    }
    return text;
}

class BusScanTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(BusScanTable, AsksEveryAddressAndKeepsWhatAnswered) {
    const ScanCase& c = GetParam();
    BusScan scan(static_cast<std::uint8_t>(c.from), static_cast<std::uint8_t>(c.to));
    const std::vector<std::string> sent = ScanLine(scan, c.line);
    EXPECT_EQ(Results(scan), c.results);
    ASSERT_GE(sent.size(), c.sentTail.size());
    EXPECT_EQ(
        std::vector<std::string>(sent.end() - static_cast<long>(c.sentTail.size()), sent.end()),
        c.sentTail);
    EXPECT_EQ(scan.Done(), scan.Total());
    EXPECT_FALSE(scan.Cancelled());
    EXPECT_EQ(scan.DevicesSeen(), c.seen);
    EXPECT_TRUE(scan.NextRequest().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BusScanTable,
    ::testing::Values(ScanCase{"nobody", 0x00, 0x03, {}, "", {"info@02", "info@03"}, 0},
                      ScanCase{"one device, its counters asked next",
                               0x03,
                               0x06,
                               {{0x05, On::Device}},
                               "05 found 12/9",
                               {"info@05", "counters@05", "info@06"},
                               1},
                      ScanCase{"collision listed, no counters asked",
                               0x10,
                               0x12,
                               {{0x11, On::Collision}},
                               "11 collision",
                               {"info@10", "info@11", "info@12"},
                               2},
                      ScanCase{"found and collision",
                               0x00,
                               0xFE,
                               {{0x05, On::Device}, {0x11, On::Collision}},
                               "05 found 12/9; 11 collision",
                               {"info@FD", "info@FE"},
                               3},
                      ScanCase{"counters that do not come",
                               0x07,
                               0x07,
                               {{0x07, On::DeviceWithoutCounters}},
                               "07 found",
                               {"info@07", "counters@07"},
                               1},
                      ScanCase{"answer from another address",
                               0x20,
                               0x21,
                               {{0x20, On::WrongSender}},
                               "",
                               {"info@20", "info@21"},
                               0},
                      ScanCase{"range given the wrong way round",
                               0x09,
                               0x08,
                               {{0x09, On::Device}},
                               "09 found 12/9",
                               {"info@08", "info@09", "counters@09"},
                               1}),
    RowName());

TEST(BusScan, FullRangeAsks255AddressesOnce) {
    BusScan scan(BusScan::kFirst, BusScan::kLast);
    EXPECT_EQ(scan.Total(), 255);
    EXPECT_EQ(ScanLine(scan, {}).size(), 255u);
}

TEST(BusScan, CancelKeepsWhatWasFound) {
    BusScan scan(0x00, 0xFE);
    ScanLine(scan, {{0x01, On::Device}, {0x40, On::Device}}, 3);
    EXPECT_TRUE(scan.Finished());
    EXPECT_TRUE(scan.Cancelled());
    EXPECT_EQ(scan.Done(), 3);
    EXPECT_EQ(scan.Current(), 0x03);
    EXPECT_EQ(Results(scan), "01 found 12/9");
    EXPECT_TRUE(scan.NextRequest().empty());
}

TEST(BusScan, RenumberedDeviceMovesInAddressOrder) {
    BusScan scan(0x00, 0x30);
    ScanLine(scan, {{0x05, On::Device}, {0x11, On::Collision}, {0x20, On::Device}});
    scan.Renumbered(0x05, 0x25);
    EXPECT_EQ(Results(scan), "11 collision; 20 found 12/9; 25 found 12/9");
    scan.Renumbered(0x11, 0x01);  // a collision is no one device: it stays
    EXPECT_EQ(Results(scan), "11 collision; 20 found 12/9; 25 found 12/9");
}

// Counters read after the scan (a reset of every device) show in the entry of a device found
// alone; a collision, an address not found and another answer kind are left alone.
TEST(BusScan, CountersReadLaterShowInTheirDevice) {
    BusScan scan(0x00, 0x30, false);
    ScanLine(scan, {{0x05, On::Device}, {0x11, On::Collision}});
    Answer counters = Counters(0x05);
    counters.In = 40;
    counters.Out = 2;
    scan.Counted(counters);
    scan.Counted(Counters(0x11));
    scan.Counted(Counters(0x12));
    scan.Counted(Description(0x05));
    EXPECT_EQ(Results(scan), "05 found 40/2; 11 collision");
}

// A device slower than the wait: its description comes while a later address is asked (or after
// the last one) and still names it; an address not yet asked, a collision, or an answer of
// another kind are left alone.
TEST(BusScan, LateDescriptionNamesItsDevice) {
    BusScan running(0x00, 0x30);
    while (running.Current() < 0x12) {
        running.Silent();
    }
    running.Late(Description(0x11));
    running.Late(Description(0x12));  // being asked now
    running.Late(Description(0x13));  // not asked yet
    running.Late(Counters(0x10));
    EXPECT_EQ(Results(running), "11 found");
    // The counters of the device asked next still go to it.
    running.Answered(Description(0x12));
    running.Late(Description(0x04));
    running.Answered(Counters(0x12));
    EXPECT_EQ(Results(running), "04 found; 11 found; 12 found 12/9");

    BusScan done(0x00, 0x30);
    ScanLine(done, {{0x20, On::Collision}});
    done.Late(Description(0x30));  // the last address, after the scan
    done.Late(Description(0x20));  // no clean answer makes a collision one device
    done.Late(Description(0x31));  // outside the range
    EXPECT_EQ(Results(done), "20 collision; 30 found");
    EXPECT_EQ(done.FoundCount(), 1);
    // Found late: counterctl gives such a device the longer wait afterwards.
    EXPECT_TRUE(done.Devices()[1].late);
    EXPECT_FALSE(running.Devices()[2].late);
}

// counterctl's scan lists descriptions only: a device found is not asked for its counters, the
// next address follows at once; collisions and late answers are kept as in the window's scan.
TEST(BusScan, WithoutCountersAsksDescriptionsOnly) {
    BusScan scan(0x03, 0x12, false);
    const std::vector<std::string> sent =
        ScanLine(scan, {{0x05, On::Device}, {0x11, On::Collision}, {0x12, On::Device}});
    EXPECT_EQ(sent.size(), 16u);
    EXPECT_EQ(std::vector<std::string>(sent.begin() + 1, sent.begin() + 4),
              (std::vector<std::string>{"info@04", "info@05", "info@06"}));
    EXPECT_EQ(sent.back(), "info@12");
    EXPECT_EQ(Results(scan), "05 found; 11 collision; 12 found");
    EXPECT_EQ(scan.Done(), scan.Total());
    EXPECT_EQ(scan.DevicesSeen(), 4);
}

TEST(BusScan, TimeoutFollowsTheLineSpeed) {
    EXPECT_EQ(BusScan::TimeoutMs(br19200, dbEight, prNone, sbTwoStopBits), 46);
    EXPECT_EQ(BusScan::TimeoutMs(br9600, dbEight, prNone, sbTwoStopBits), 71);
}

}  // namespace
