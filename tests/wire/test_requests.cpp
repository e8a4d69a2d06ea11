// Request frames from the window's fields: the bytes, the field corrections and the failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

#include "ByteHelpers.h"
#include "Errors.h"
#include "ParamName.h"
#include "Requests.h"

namespace {

using Builder = std::function<ByteString(RequestFields&)>;

// Every builder in the shape the tables use; the read-only ones get the fields as const.
const Builder kDeviceInfo = [](RequestFields&) { return DeviceInfoRequest(); };
// The fields are accepted to fit the common shape but not read: the frame goes to FF whatever the
// address field says.
const Builder kReadAddress = [](RequestFields&) { return ReadAddressRequest(); };
// Needs the fields writable, because an empty address is replaced by FF in the field and then
// sent. The address is the payload here, so "05" gives 11 FF 10 05 and the frame itself still goes
// to FF.
const Builder kWriteAddress = [](RequestFields& f) { return WriteAddressRequest(f); };
// The address text is read as hex with "$" put before it, and the low byte is sent: "a" gives 0A
// and "1234" gives 34. An empty address is not replaced as it is for the write. It becomes a lone
// "$" and fails to convert.
const Builder kReadCounters = [](RequestFields& f) { return ReadCountersRequest(f); };
const Builder kReadJitter = [](RequestFields& f) { return ReadJitterRequest(f); };
// Corrects the field before sending: empty becomes "0", and "300" becomes "255" and goes out as
// FF. A negative value is not corrected: "-5" stays in the field and its low byte FB (256 - 5 =
// 251) is sent.
const Builder kWriteJitter = [](RequestFields& f) { return WriteJitterRequest(f); };
const Builder kReadSensitivity = [](RequestFields& f) { return ReadSensitivityRequest(f); };
// Corrects the field like the jitter, then sends the low byte of 255 minus the value: 100 gives
// 155 = 9B, and -5 gives 260 = 0x104, of which 04 is sent.
const Builder kWriteSensitivity = [](RequestFields& f) { return WriteSensitivityRequest(f); };
// Leaves the reset choice out of account and always reads with code 01, so a timer tick cannot
// clear the counters even when the reset button is selected.
const Builder kPolling = [](RequestFields& f) { return PollingRequest(f); };

// The defaults repeat the design state except for the address, so a row names only what it
// changes. The strings are taken by value and moved into the fields.
RequestFields Fields(std::string addr, std::string jitter = "0", std::string sensitivity = "0",
                     bool reset = false, bool always = false) {
    RequestFields f;
    f.Addr_Edit = std::move(addr);
    f.ed_jitter = std::move(jitter);
    f.ed_sensitivity = std::move(sensitivity);
    f.rb_schetch2 = reset;
    f.rb_jitter2 = always;
    return f;
}

// Compares member by member. A field added to RequestFields has to be added here as well, or a
// builder could change it without a test noticing.
bool SameFields(const RequestFields& a, const RequestFields& b) {
    return a.Addr_Edit == b.Addr_Edit && a.ed_jitter == b.ed_jitter &&
           a.ed_sensitivity == b.ed_sensitivity && a.rb_schetch2 == b.rb_schetch2 &&
           a.rb_jitter2 == b.rb_jitter2;
}

// The two choices appear only when set, so a text without "reset" or "always" means that the first
// button of the pair is selected.
std::string Describe(const RequestFields& f) {
    return "addr \"" + f.Addr_Edit + "\" jitter \"" + f.ed_jitter + "\" sensitivity \"" +
           f.ed_sensitivity + "\"" + (f.rb_schetch2 ? " reset" : "") +
           (f.rb_jitter2 ? " always" : "");
}

// Holds the fields both before and after the call, because a builder returns bytes and may also
// rewrite the text the user typed. A row where the two are equal checks that nothing was touched.
struct FrameCase {
    const char* name;
    Builder build;
    RequestFields fields;  // before the click
    std::string frame;     // complete frame, CRC included
    RequestFields after;   // the fields as the window shows them afterwards
};
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class RequestFrames : public ::testing::TestWithParam<FrameCase> {};

// Both results of a builder are checked: the returned frame and the changed fields.
TEST_P(RequestFrames, BuildsTheFrameAndCorrectsTheFields) {
    const FrameCase& c = GetParam();
    // A copy, since the row is const and the builder needs fields it can write to.
    RequestFields fields = c.fields;
    const ByteString frame = c.build(fields);
    // The expected text is turned into bytes and back, so its spacing and letter case cannot cause
    // a difference.
    EXPECT_EQ(ToHex(frame), ToHex(Hex(c.frame)));
    EXPECT_TRUE(SameFields(fields, c.after)) << Describe(fields);
}

const RequestFields kDesign;  // "FF", "0", "0", rb_schetch1, rb_jitter1

// The design state: every button sends exactly its example frame.
INSTANTIATE_TEST_SUITE_P(
    DesignState, RequestFrames,
    ::testing::Values(
        FrameCase{"device_info", kDeviceInfo, kDesign, "11 FF 2F 02", kDesign},
        FrameCase{"read_address", kReadAddress, kDesign, "11 FF 11 00 4D", kDesign},
        FrameCase{"write_address", kWriteAddress, kDesign, "11 FF 10 FF BC", kDesign},
        FrameCase{"read_counters", kReadCounters, kDesign, "11 FF 01 3E", kDesign},
        FrameCase{"read_counters_reset", kReadCounters, Fields("FF", "0", "0", true), "11 FF 02 DC",
                  Fields("FF", "0", "0", true)},
        FrameCase{"read_jitter", kReadJitter, kDesign, "11 FF 21 00 00 65", kDesign},
        FrameCase{"write_jitter", kWriteJitter, kDesign, "11 FF 20 00 00 CE", kDesign},
        FrameCase{"read_sensitivity", kReadSensitivity, kDesign, "11 FF 23 00 F1", kDesign},
        FrameCase{"write_sensitivity", kWriteSensitivity, kDesign, "11 FF 22 FF 00", kDesign},
        FrameCase{"polling_tick", kPolling, kDesign, "11 FF 01 3E", kDesign}),
    RowName());

// Address field "05".
INSTANTIATE_TEST_SUITE_P(
    Address05, RequestFrames,
    ::testing::Values(
        FrameCase{"device_info_ignores_field", kDeviceInfo, Fields("05"), "11 FF 2F 02",
                  Fields("05")},
        FrameCase{"read_address_ignores_field", kReadAddress, Fields("05"), "11 FF 11 00 4D",
                  Fields("05")},
        FrameCase{"write_address_payload", kWriteAddress, Fields("05"), "11 FF 10 05 B6",
                  Fields("05")},
        FrameCase{"read_counters", kReadCounters, Fields("05"), "11 05 01 40", Fields("05")},
        FrameCase{"read_counters_reset", kReadCounters, Fields("05", "0", "0", true), "11 05 02 A2",
                  Fields("05", "0", "0", true)},
        FrameCase{"read_jitter", kReadJitter, Fields("05"), "11 05 21 00 00 0F", Fields("05")},
        FrameCase{"write_jitter_10", kWriteJitter, Fields("05", "10"), "11 05 20 0A 00 43",
                  Fields("05", "10")},
        FrameCase{"read_sensitivity", kReadSensitivity, Fields("05"), "11 05 23 00 16",
                  Fields("05")},
        FrameCase{"write_sensitivity_100", kWriteSensitivity, Fields("05", "0", "100"),
                  "11 05 22 9B E3", Fields("05", "0", "100")},
        FrameCase{"polling_tick_ignores_reset", kPolling, Fields("05", "0", "0", true),
                  "11 05 01 40", Fields("05", "0", "0", true)}),
    RowName());

// Corrections and conversions of the value fields and the address.
INSTANTIATE_TEST_SUITE_P(
    Corrections, RequestFrames,
    ::testing::Values(
        FrameCase{"jitter_300_becomes_255", kWriteJitter, Fields("FF", "300"), "11 FF 20 FF 00 4F",
                  Fields("FF", "255")},
        FrameCase{"jitter_255_unchanged", kWriteJitter, Fields("FF", "255"), "11 FF 20 FF 00 4F",
                  Fields("FF", "255")},
        FrameCase{"jitter_empty_becomes_0", kWriteJitter, Fields("FF", ""), "11 FF 20 00 00 CE",
                  Fields("FF", "0")},
        FrameCase{"jitter_count_always", kWriteJitter, Fields("FF", "10", "0", false, true),
                  "11 FF 20 0A 01 77", Fields("FF", "10", "0", false, true)},
        FrameCase{"jitter_negative_not_corrected", kWriteJitter, Fields("FF", "-5"),
                  "11 FF 20 FB 00 74", Fields("FF", "-5")},
        FrameCase{"jitter_hex_text_converts", kWriteJitter, Fields("FF", "$10"),
                  "11 FF 20 10 00 22", Fields("FF", "$10")},
        FrameCase{"sensitivity_0", kWriteSensitivity, Fields("FF", "0", "0"), "11 FF 22 FF 00",
                  Fields("FF", "0", "0")},
        FrameCase{"sensitivity_255", kWriteSensitivity, Fields("FF", "0", "255"), "11 FF 22 00 35",
                  Fields("FF", "0", "255")},
        FrameCase{"sensitivity_300_becomes_255", kWriteSensitivity, Fields("FF", "0", "300"),
                  "11 FF 22 00 35", Fields("FF", "0", "255")},
        FrameCase{"sensitivity_empty_becomes_0", kWriteSensitivity, Fields("FF", "0", ""),
                  "11 FF 22 FF 00", Fields("FF", "0", "0")},
        FrameCase{"sensitivity_negative", kWriteSensitivity, Fields("FF", "0", "-5"),
                  "11 FF 22 04 54", Fields("FF", "0", "-5")},
        FrameCase{"sensitivity_int_min", kWriteSensitivity, Fields("FF", "0", "-2147483648"),
                  "11 FF 22 FF 00", Fields("FF", "0", "-2147483648")},
        FrameCase{"address_lower_case", kReadCounters, Fields("a"), "11 0A 01 58", Fields("a")},
        FrameCase{"address_1a", kReadJitter, Fields("1a"), "11 1A 21 00 00 AD", Fields("1a")},
        FrameCase{"address_long_paste_low_byte", kReadCounters, Fields("1234"), "11 34 01 A9",
                  Fields("1234")},
        FrameCase{"write_address_empty_becomes_FF", kWriteAddress, Fields(""), "11 FF 10 FF BC",
                  Fields("FF")},
        FrameCase{"write_address_0a", kWriteAddress, Fields("0a"), "11 FF 10 0A F7", Fields("0a")}),
    RowName());

// Describes a click that must end in an exception. The row fixes the message and also the state of
// the fields, which shows how far the builder got before it threw.
struct FailureCase {
    const char* name;
    Builder build;
    RequestFields fields;
    std::string message;
    RequestFields after;  // corrections made before the failing conversion stay
};
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class RequestFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(RequestFailures, ThrowsTheConversionErrorAndKeepsEarlierCorrections) {
    const FailureCase& c = GetParam();
    RequestFields fields = c.fields;
    try {
        // The frame is kept only so that the failure message can show what was built when no
        // exception came.
        const ByteString frame = c.build(fields);
        ADD_FAILURE() << "built " << ToHex(frame);
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), c.message);
    }
    // Stands outside the try block, so the fields are compared whether or not the builder threw.
    EXPECT_TRUE(SameFields(fields, c.after)) << Describe(fields);
}

// The value field is corrected and converted before the address. With jitter "300" and address "G"
// the field already shows "255" when '$G' fails. With both sensitivity and address unusable, the
// message quotes the sensitivity. A number too long to convert fails before it can be limited to
// 255, so the field keeps the typed text. The quoted address includes the "$" that was put before
// it.
INSTANTIATE_TEST_SUITE_P(
    Fields, RequestFailures,
    ::testing::Values(
        FailureCase{"empty_address_read_counters", kReadCounters, Fields(""),
                    "'$' is not a valid integer value", Fields("")},
        FailureCase{"empty_address_polling", kPolling, Fields(""),
                    "'$' is not a valid integer value", Fields("")},
        FailureCase{"empty_address_read_jitter", kReadJitter, Fields(""),
                    "'$' is not a valid integer value", Fields("")},
        FailureCase{"empty_address_read_sensitivity", kReadSensitivity, Fields(""),
                    "'$' is not a valid integer value", Fields("")},
        FailureCase{"empty_sensitivity_and_address", kWriteSensitivity, Fields("", "0", ""),
                    "'$' is not a valid integer value", Fields("", "0", "0")},
        FailureCase{"jitter_300_then_bad_address", kWriteJitter, Fields("G", "300"),
                    "'$G' is not a valid integer value", Fields("G", "255")},
        FailureCase{"jitter_too_long_kept", kWriteJitter, Fields("FF", "99999999999"),
                    "'99999999999' is not a valid integer value", Fields("FF", "99999999999")},
        FailureCase{"sensitivity_too_long_kept", kWriteSensitivity, Fields("", "0", "99999999999"),
                    "'99999999999' is not a valid integer value", Fields("", "0", "99999999999")},
        FailureCase{"pasted_jitter_text", kWriteJitter, Fields("FF", "12 "),
                    "'12 ' is not a valid integer value", Fields("FF", "12 ")},
        FailureCase{"pasted_address_blank", kWriteAddress, Fields(" 5"),
                    "'$ 5' is not a valid integer value", Fields(" 5")}),
    RowName());

// Every frame a builder produces passes the device's CRC test (the CRC of a whole frame is 0).
TEST(RequestFrames, EveryAddressGivesAFrameWithAValidCrc) {
    for (int a = 0; a < 256; ++a) {
        // Two hex digits and the closing zero. The loop stops at 255, so "%02X" never needs more.
        char text[3];
        std::snprintf(text, sizeof text, "%02X", a);
        // 17 and 200 lie within 0 to 255 and the address is never empty, so no builder corrects
        // anything and the same fields can serve all of them.
        RequestFields f = Fields(text, "17", "200");
        for (const Builder& build : {kWriteAddress, kReadCounters, kReadJitter, kWriteJitter,
                                     kReadSensitivity, kWriteSensitivity, kPolling}) {
            const ByteString frame = build(f);
            ASSERT_EQ(Crc8(frame, static_cast<int>(frame.size())), 0) << ToHex(frame);
            // A CRC of 0 alone would also hold for a frame of zeros, so the start byte is checked
            // separately.
            ASSERT_EQ(ByteAt(frame, 0), RequestStart);
        }
        // In a read the address is the second byte, the device the frame is sent to.
        EXPECT_EQ(ByteAt(ReadCountersRequest(f), 1), a);
        // In the write it is the fourth byte, the payload, because the second one holds the
        // broadcast address.
        EXPECT_EQ(ByteAt(WriteAddressRequest(f), 3), a);
    }
}

// The three requests the window sends to the broadcast address can be sent to one device of a
// bus; the default stays the window's frame.
TEST(RequestFrames, AddressedToOneDevice) {
    RequestFields f = Fields("05");
    EXPECT_EQ(ToHex(DeviceInfoRequest()), "11 FF 2F 02");
    // The argument replaces the second byte, and the CRC changes with it, from 02 to 7C.
    EXPECT_EQ(ToHex(DeviceInfoRequest(0x05)), "11 05 2F 7C");
    EXPECT_EQ(ToHex(ReadAddressRequest()), "11 FF 11 00 4D");
    EXPECT_EQ(ToHex(ReadAddressRequest(0x2A)), "11 2A 11 00 61");
    EXPECT_EQ(ToHex(WriteAddressRequest(f)), "11 FF 10 05 B6");
    f.Addr_Edit = "07";
    // Two addresses meet here: 05 is the device that is asked, and 07 from the field is the
    // address it shall take.
    EXPECT_EQ(ToHex(WriteAddressRequest(f, 0x05)), "11 05 10 07 ED");
}

// The typed builders give the field builders' frames for the values the fields convert to, and
// their own frames where the field builders have none (a device address for the window's
// broadcast-only write of the address).
TEST(RequestFrames, TypedBuildersMatchTheFieldBuilders) {
    // All 256 addresses are tried, each with values at both ends of the byte and around its
    // middle. Values outside a byte cannot be passed to the typed builders, so the corrections
    // have no counterpart here.
    for (int a = 0; a < 256; ++a) {
        char text[3];
        std::snprintf(text, sizeof text, "%02X", a);
        const auto address = static_cast<std::uint8_t>(a);
        for (const int value : {0, 1, 17, 128, 254, 255}) {
            RequestFields f = Fields(text, std::to_string(value), std::to_string(value));
            const auto v = static_cast<std::uint8_t>(value);
            // The typed builder takes the window's value and does the subtraction from 255 itself,
            // so v is passed as it is and not as the byte on the wire.
            ASSERT_EQ(WriteSensitivity(address, v), WriteSensitivityRequest(f)) << a;
            for (const bool always : {false, true}) {
                f.rb_jitter2 = always;
                // The mode is a number here, 1 for counting always and 0 for counting at the open
                // door, where the fields have a flag.
                ASSERT_EQ(WriteJitter(address, v, always ? 1 : 0), WriteJitterRequest(f));
            }
        }
        RequestFields f = Fields(text);
        ASSERT_EQ(ReadCounters(address, false), ReadCountersRequest(f));
        // Polling equals the plain read. The next line sets the reset flag, after which only the
        // read from the fields changes its code to 02.
        ASSERT_EQ(ReadCounters(address, false), PollingRequest(f));
        f.rb_schetch2 = true;
        ASSERT_EQ(ReadCounters(address, true), ReadCountersRequest(f));
        // The reset flag is still set at this point, so the remaining comparisons also show that
        // these builders do not depend on it.
        ASSERT_EQ(ReadJitter(address), ReadJitterRequest(f));
        ASSERT_EQ(ReadSensitivity(address), ReadSensitivityRequest(f));
        // The new address comes first and the device to write to second. Passing the broadcast
        // address as the second gives the window's frame.
        ASSERT_EQ(WriteAddress(address, BroadcastAddress), WriteAddressRequest(f));
    }
    EXPECT_EQ(ToHex(WriteAddress(0x07, 0x05)), "11 05 10 07 ED");
    // 14 characters are five bytes of two digits with four blanks between them, so the CRC is left
    // out of the comparison.
    EXPECT_EQ(ToHex(WriteJitter(0x05, 10, 1)).substr(0, 14), "11 05 20 0A 01");
    // 11 characters cover four bytes and three blanks. The last byte is 255 - 100 = 155 = 9B.
    EXPECT_EQ(ToHex(WriteSensitivity(0x05, 100)).substr(0, 11), "11 05 22 9B");
}

}  // namespace
