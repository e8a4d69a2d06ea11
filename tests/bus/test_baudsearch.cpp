// The line speed search's order and outcomes, driven by a scripted line: each speed tried gives
// silence, garbage or a clean answer as a device of a known speed would.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "BaudSearch.h"
#include "Frame.h"
#include "ParamName.h"
#include "Requests.h"

namespace {

Answer Description(std::uint8_t sender, char fill = 'D') {
    Answer a;
    a.Code = CmdDeviceInfo;
    a.Sender = sender;
    a.Description = ByteString(kDescriptionLength, fill);
    return a;
}

// What a line gives at each speed: a device answering clean at `clean`, garbage at `garbled`.
struct Line {
    std::optional<TBaudRate> clean;
    std::vector<TBaudRate> garbled;
    std::uint8_t sender = 0x05;
};

// Runs the search against the line; returns the speeds set, in order.
std::vector<TBaudRate> RunOn(BaudSearch& search, const Line& line) {
    std::vector<TBaudRate> set;
    while (!search.Finished()) {
        const TBaudRate rate = *search.NextRate();
        set.push_back(rate);
        EXPECT_EQ(search.NextRequest(), DeviceInfoRequest(search.Address()));
        if (line.clean == rate) {
            search.Answered(Description(line.sender));
        } else if (std::find(line.garbled.begin(), line.garbled.end(), rate) !=
                   line.garbled.end()) {
            search.Garbled();
        } else {
            search.Silent();
        }
    }
    return set;
}

struct OrderCase {
    const char* name;
    std::optional<TBaudRate> first;
    std::vector<TBaudRate> expectedStart;
};

class BaudSearchOrder : public ::testing::TestWithParam<OrderCase> {};

}  // namespace

// Every speed once, fastest first; the speed last used, when given, leads.
TEST_P(BaudSearchOrder, TriesEverySpeedOnce) {
    const OrderCase& c = GetParam();
    const std::vector<TBaudRate> order = BaudSearch::Order(c.first);
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kBaudRateCount));
    for (int i = 0; i < kBaudRateCount; ++i) {
        EXPECT_EQ(std::count(order.begin(), order.end(), static_cast<TBaudRate>(i)), 1) << i;
    }
    EXPECT_TRUE(std::equal(c.expectedStart.begin(), c.expectedStart.end(), order.begin()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BaudSearchOrder,
    ::testing::Values(
        OrderCase{"fastest_first", std::nullopt, {br115200, br57600, br56000, br38400, br19200}},
        OrderCase{"last_used_first", br9600, {br9600, br115200, br57600, br56000}},
        OrderCase{"last_used_fastest", br115200, {br115200, br57600, br56000}},
        OrderCase{"slowest_last_used", br110, {br110, br115200}}),
    RowName());

// A device at 9600 on a line tried from 115200 down: silence above it, found at it, nothing tried
// below it; its address and description are kept.
TEST(BaudSearchRun, StopsAtTheFirstCleanAnswer) {
    BaudSearch search(BroadcastAddress);
    const std::vector<TBaudRate> set = RunOn(search, Line{br9600, {}, 0x2A});
    EXPECT_EQ(set, (std::vector<TBaudRate>{br115200, br57600, br56000, br38400, br19200, br14400,
                                           br9600}));
    ASSERT_TRUE(search.Found());
    EXPECT_EQ(search.FoundRate(), br9600);
    EXPECT_EQ(search.Device().address, 0x2A);
    EXPECT_EQ(search.Device().description, ByteString(kDescriptionLength, 'D'));
    EXPECT_FALSE(search.NextRate().has_value());
    EXPECT_TRUE(search.NextRequest().empty());
}

// Garbage at a speed (a close speed, or several devices answering one broadcast) is noted and the
// search goes on; a line that never answers clean ends with every speed tried and nothing found.
TEST(BaudSearchRun, GarbageGoesOnAndIsReported) {
    BaudSearch search(BroadcastAddress);
    RunOn(search, Line{std::nullopt, {br38400, br1200}});
    EXPECT_FALSE(search.Found());
    EXPECT_EQ(search.Done(), kBaudRateCount);
    EXPECT_EQ(search.GarbledRates(), (std::vector<TBaudRate>{br38400, br1200}));
    EXPECT_FALSE(search.Cancelled());
}

// The speed last used is tried first: a device still at it is found with one request.
TEST(BaudSearchRun, TheLastSpeedFirstFindsItAtOnce) {
    BaudSearch search(0x05, br2400);
    EXPECT_EQ(RunOn(search, Line{br2400, {}}), std::vector<TBaudRate>{br2400});
    EXPECT_EQ(search.FoundRate(), br2400);
}

// An addressed search takes only that address's description; anything else is no answer to it.
TEST(BaudSearchRun, AnAddressedSearchTakesOnlyItsDevice) {
    BaudSearch search(0x06);
    EXPECT_FALSE(search.Answers(Description(0x07)));
    Answer counters = Description(0x06);
    counters.Code = CmdReadCounters;
    EXPECT_FALSE(search.Answers(counters));
    EXPECT_TRUE(search.Answers(Description(0x06)));
    search.Answered(Description(0x07));
    EXPECT_FALSE(search.Finished());
    EXPECT_EQ(search.Done(), 0);
    // Broadcast: any device's description.
    EXPECT_TRUE(BaudSearch(BroadcastAddress).Answers(Description(0x07)));
}

TEST(BaudSearchRun, CancelKeepsWhatWasTried) {
    BaudSearch search(BroadcastAddress);
    search.Silent();
    search.Garbled();
    search.Cancel();
    EXPECT_TRUE(search.Finished());
    EXPECT_TRUE(search.Cancelled());
    EXPECT_FALSE(search.Found());
    ASSERT_EQ(search.Results().size(), 2u);
    EXPECT_EQ(search.Results()[1].rate, br57600);
    EXPECT_EQ(search.Results()[1].result, BusResult::Collision);
    search.Silent();  // nothing after the end
    EXPECT_EQ(search.Done(), 2);
}
