// The transmit continuation: the first write, the pieces on transmit-empty events, failing writes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ByteHelpers.h"
#include "Transmitter.h"

namespace {

// A frame whose byte at position p (from 1) is p modulo 251, so every piece shows where it came
// from.
ByteString Numbered(int length) {
    ByteString s;
    for (int p = 1; p <= length; ++p) {
        AppendByte(s, static_cast<std::uint8_t>(p % 251));
    }
    return s;
}

struct Port {
    std::vector<ByteString> writes;
    PortWrite Writer() {
        return [this](const ByteString& b) { writes.push_back(b); };
    }
};

struct Range {
    int first;  // positions from 1, both included; {0, 0} = nothing written
    int last;
};

struct ContinuationCase {
    int length;
    std::vector<Range> steps;    // Start, then one TxEmpty per further entry
    std::vector<bool> pending;   // OutPending after each step
    std::vector<int> positions;  // OutPos after each step
};
void PrintTo(const ContinuationCase& c, std::ostream* os) {
    *os << c.length << " bytes";
}

class Continuation : public ::testing::TestWithParam<ContinuationCase> {};

TEST_P(Continuation, WritesTheFrameInItsPieces) {
    const ContinuationCase& c = GetParam();
    const ByteString frame = Numbered(c.length);
    TTransmitter tx;
    tx.SetOutData(frame);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        Port port;
        if (i == 0) {
            tx.Start(port.Writer());
        } else {
            tx.TxEmpty(port.Writer());
        }
        const Range r = c.steps[i];
        if (r.first == 0) {
            EXPECT_TRUE(port.writes.empty()) << "step " << i << " must write nothing";
        } else {
            ASSERT_EQ(port.writes.size(), 1u) << "step " << i;
            EXPECT_EQ(port.writes[0], frame.substr(r.first - 1, r.last - r.first + 1))
                << "step " << i;
        }
        EXPECT_EQ(tx.OutPending(), c.pending[i]) << "step " << i;
        EXPECT_EQ(tx.OutPos(), c.positions[i]) << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, Continuation,
    ::testing::Values(
        // A request frame leaves whole; the first transmit-empty only ends the continuation,
        // a further one does nothing.
        ContinuationCase{4, {{1, 4}, {0, 0}, {0, 0}}, {true, false, false}, {512, 4, 4}},
        ContinuationCase{5, {{1, 5}, {0, 0}, {0, 0}}, {true, false, false}, {512, 5, 5}},
        ContinuationCase{6, {{1, 6}, {0, 0}, {0, 0}}, {true, false, false}, {512, 6, 6}},
        ContinuationCase{512, {{1, 512}, {0, 0}}, {true, false}, {512, 512}},
        ContinuationCase{
            513, {{1, 512}, {513, 513}, {0, 0}}, {true, false, false}, {512, 513, 513}},
        ContinuationCase{1012, {{1, 512}, {513, 1012}}, {true, false}, {512, 1012}},
        ContinuationCase{1100,
                         {{1, 512}, {513, 1012}, {1013, 1100}, {0, 0}},
                         {true, true, false, false},
                         {512, 1012, 1100, 1100}}),
    // Each row is one frame length.
    [](const ::testing::TestParamInfo<ContinuationCase>& info) {
        return "Frame" + std::to_string(info.param.length) + "Bytes";
    });

TEST(Transmitter, TxEmptyBeforeAnyWriteDoesNothing) {
    TTransmitter tx;
    tx.SetOutData(Numbered(1100));
    Port port;
    tx.TxEmpty(port.Writer());
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(tx.OutPos(), 0);
    EXPECT_FALSE(tx.OutPending());
}

TEST(Transmitter, ANewStartDropsTheRestOfTheOldFrame) {
    TTransmitter tx;
    Port port;
    tx.SetOutData(Numbered(1100));
    tx.Start(port.Writer());
    tx.TxEmpty(port.Writer());  // 513..1012 sent, 1013..1100 still to go
    const ByteString request = Hex("11 FF 01 3E");
    tx.SetOutData(request);
    tx.Start(port.Writer());
    tx.TxEmpty(port.Writer());
    tx.TxEmpty(port.Writer());
    ASSERT_EQ(port.writes.size(), 3u);
    EXPECT_EQ(port.writes[2], request);
    EXPECT_FALSE(tx.OutPending());
}

TEST(Transmitter, SettingAFrameLeavesTheContinuationAlone) {
    // A builder fills OutData even when the port is closed and nothing is written.
    TTransmitter tx;
    Port port;
    tx.SetOutData(Numbered(1100));
    tx.Start(port.Writer());
    tx.SetOutData(Hex("11 FF 2F 02"));
    EXPECT_EQ(tx.OutPos(), 512);
    EXPECT_TRUE(tx.OutPending());
    EXPECT_EQ(tx.OutData(), Hex("11 FF 2F 02"));
    tx.TxEmpty(port.Writer());  // the short frame has nothing past 512
    EXPECT_EQ(port.writes.size(), 1u);
    EXPECT_FALSE(tx.OutPending());
}

TEST(Transmitter, AFailingFirstWriteChangesNothing) {
    TTransmitter tx;
    tx.SetOutData(Hex("11 FF 01 3E"));
    const PortWrite failing = [](const ByteString&) {
        throw std::runtime_error("WriteFile function failed");
    };
    EXPECT_THROW(tx.Start(failing), std::runtime_error);
    EXPECT_EQ(tx.OutPos(), 0);
    EXPECT_FALSE(tx.OutPending());
}

TEST(Transmitter, AFailingLastPieceEndsTheContinuationButKeepsThePosition) {
    // The end is decided before the piece is written; the position moves only after the write.
    TTransmitter tx;
    Port port;
    tx.SetOutData(Numbered(1100));
    tx.Start(port.Writer());
    tx.TxEmpty(port.Writer());
    const PortWrite failing = [](const ByteString&) {
        throw std::runtime_error("WriteFile function failed");
    };
    EXPECT_THROW(tx.TxEmpty(failing), std::runtime_error);
    EXPECT_EQ(tx.OutPos(), 1012);
    EXPECT_FALSE(tx.OutPending());
}

}  // namespace
