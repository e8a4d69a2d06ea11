// The address change's rules, driven by a scripted line: one row per bus situation, with what the
// line gives at each step, the steps asked, how it ends and whether the write went out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AddressChange.h"
#include "Frame.h"
#include "ParamName.h"
#include "Requests.h"

namespace {

// The text is the same for any sender, so only Sender tells two of these apart. Address is left
// unset, since a device-info answer is judged by its code and sender here.
Answer Description(std::uint8_t sender) {
    Answer a;
    a.Code = CmdDeviceInfo;
    a.Sender = sender;
    a.Description = ByteString(kDescriptionLength, 'D');
    return a;
}

// An address answer from `sender` carrying `address`.
Answer AddressAnswer(std::uint8_t sender, std::uint8_t address) {
    // Sender and address are set separately so that a case can make them disagree:
    // read_back_another_address has 07 answer that its address is 09, which must end as
    // VerifyFailed.
    Answer a;
    a.Code = CmdReadAddress;
    a.Sender = sender;
    a.Address = address;
    return a;
}

// Shares its fields with the address answer; only the code differs, and it is replaced last. The
// sender shows where the device is after the write: 07 for one that moved, 05 for one that kept
// its old address and so gives NotTaken.
Answer WriteEcho(std::uint8_t sender, std::uint8_t address) {
    Answer a = AddressAnswer(sender, address);
    a.Code = CmdWriteAddress;
    return a;
}

// Leaves garbled and others at their defaults, so the reply holds one answer and nothing else;
// GarbledToo and With build on that.
AddressReply Clean(const Answer& a) {
    AddressReply r;
    r.answer = a;
    return r;
}
// What silence means depends on the step that gets it: at CheckNew the address is free and the
// change goes on, at ReadOld with a plain address it ends as OldSilent, at Write as NoAnswer.
AddressReply Silent() {
    return AddressReply();
}
// No answer is set, only the flag. The step decides the status: OldShared on the old address,
// NewShared on the free-address check, Garbled on the write, VerifyShared on the last read-back.
AddressReply Garbled() {
    AddressReply r;
    r.garbled = true;
    return r;
}
// Nothing of the step's own, but these answers came (late, or from another device).
AddressReply PassedOver(std::vector<Answer> others) {
    // The answer stays unset, so the step itself heard nothing, yet the others still count. At
    // CheckNew a late description from the old address 11 gives OldShared, while a late answer
    // from the new address 11 gives NewTaken.
    AddressReply r;
    r.others = std::move(others);
    return r;
}
// A clean answer, and bytes besides it that made none.
AddressReply GarbledToo(const Answer& a) {
    AddressReply r = Clean(a);
    r.garbled = true;
    return r;
}
// Replaces the others of the reply passed in and does not append to them; its answer and garbled
// flag are kept.
AddressReply With(AddressReply r, std::vector<Answer> others) {
    r.others = std::move(others);
    return r;
}

using S = AddressStep;
using St = AddressStatus;

// One reply is consumed per step, so line and steps must have the same length. A from of FF is the
// broadcast address and puts ReadOldAddress in front; verify adds VerifyAddress and VerifyAlone
// after a write that was taken.
struct ChangeCase {
    const char* name;
    std::uint8_t from;
    std::uint8_t to;
    bool verify;
    std::vector<AddressReply> line;  // what each step gets, in order
    std::vector<AddressStep> steps;  // the steps asked
    AddressStatus status;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChangeCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds no state: each row builds its own AddressChange, so rows can run in any order.
class AddressChangeTable : public ::testing::TestWithParam<ChangeCase> {};

// Plays the part of the caller: reads the step, takes the request, hands back the scripted reply,
// and repeats until the script runs out. The change must end on exactly the last reply, neither
// sooner nor later.
TEST_P(AddressChangeTable, FollowsTheRules) {
    const ChangeCase& c = GetParam();
    AddressChange change(c.from, c.to, c.verify);
    std::vector<AddressStep> steps;
    bool writeSent = false;
    for (const AddressReply& reply : c.line) {
        // Catches a script longer than the change needs. The number counts from one: if two
        // replies ended it and a third is left, the message says 3.
        ASSERT_FALSE(change.Ended()) << "ended before the line's reply " << steps.size() + 1;
        // Recorded before Told, because Told moves the change on to its next step.
        steps.push_back(change.Step());
        const ByteString request = change.Request();
        ASSERT_FALSE(request.empty());
        // Byte 2 of a request is the command code, after the start byte and the address. Looking
        // at the bytes themselves shows a write even if the step were reported as something else.
        writeSent = writeSent || ByteAt(request, 2) == CmdWriteAddress;
        change.Told(reply);
    }
    // The opposite mismatch: the script is used up but the change still wants an answer.
    ASSERT_TRUE(change.Ended()) << "still asking at step " << static_cast<int>(change.Step());
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(change.Outcome().status, c.status);
    // An ended change gives an empty request, so a caller that keeps polling has nothing to send.
    EXPECT_TRUE(change.Request().empty());
    // Nothing is written unless the write step was reached.
    const bool writeStep =
        std::find(c.steps.begin(), c.steps.end(), AddressStep::Write) != c.steps.end();
    // Equality checks both directions: no write goes out in a row that stops earlier, and a row
    // that lists the write step really sends one.
    EXPECT_EQ(writeSent, writeStep);
}

// A row stops at the first step that refuses, so its last step is where the status comes from. The
// broadcast rows differ in how silence is taken: both reads silent still lets the write be tried,
// but one answered and one silent ends as NoAnswer before it. When the device found is already at
// the new address (05 to 05), CheckNew is left out, since the device itself would answer there and
// look like a second one; the write is still sent.
INSTANTIATE_TEST_SUITE_P(
    Bus, AddressChangeTable,
    ::testing::Values(
        ChangeCase{"one_device",
                   0x05,
                   0x07,
                   false,
                   {Clean(Description(0x05)), Silent(), Clean(WriteEcho(0x07, 0x07))},
                   {S::ReadOld, S::CheckNew, S::Write},
                   St::Done},
        ChangeCase{"verified_one_device",
                   0x05,
                   0x07,
                   true,
                   {Clean(Description(0x05)), Silent(), Clean(WriteEcho(0x07, 0x07)),
                    Clean(AddressAnswer(0x07, 0x07)), Clean(Description(0x07))},
                   {S::ReadOld, S::CheckNew, S::Write, S::VerifyAddress, S::VerifyAlone},
                   St::Done},
        ChangeCase{"old_address_garbled_is_shared",
                   0x11,
                   0x12,
                   true,
                   {Garbled()},
                   {S::ReadOld},
                   St::OldShared},
        ChangeCase{"old_address_clean_and_garbled_is_shared",
                   0x11,
                   0x12,
                   false,
                   {GarbledToo(Description(0x11))},
                   {S::ReadOld},
                   St::OldShared},
        ChangeCase{"second_old_device_answering_late_is_shared",
                   0x11,
                   0x12,
                   false,
                   {Clean(Description(0x11)), PassedOver({Description(0x11)})},
                   {S::ReadOld, S::CheckNew},
                   St::OldShared},
        ChangeCase{
            "silent_old_address", 0x05, 0x07, false, {Silent()}, {S::ReadOld}, St::OldSilent},
        ChangeCase{"another_answer_at_the_old_address_is_no_device",
                   0x05,
                   0x07,
                   false,
                   {Clean(AddressAnswer(0x05, 0x05))},
                   {S::ReadOld},
                   St::OldSilent},
        ChangeCase{"new_address_answers",
                   0x05,
                   0x11,
                   true,
                   {Clean(Description(0x05)), Clean(Description(0x11))},
                   {S::ReadOld, S::CheckNew},
                   St::NewTaken},
        ChangeCase{"new_address_answers_late",
                   0x05,
                   0x11,
                   true,
                   {Clean(Description(0x05)), PassedOver({AddressAnswer(0x11, 0x11)})},
                   {S::ReadOld, S::CheckNew},
                   St::NewTaken},
        ChangeCase{"new_address_garbled",
                   0x05,
                   0x11,
                   false,
                   {Clean(Description(0x05)), Garbled()},
                   {S::ReadOld, S::CheckNew},
                   St::NewShared},
        ChangeCase{"write_answered_with_the_old_address",
                   0x05,
                   0x07,
                   true,
                   {Clean(Description(0x05)), Silent(), Clean(WriteEcho(0x05, 0x05))},
                   {S::ReadOld, S::CheckNew, S::Write},
                   St::NotTaken},
        ChangeCase{"write_unanswered",
                   0x05,
                   0x07,
                   false,
                   {Clean(Description(0x05)), Silent(), Silent()},
                   {S::ReadOld, S::CheckNew, S::Write},
                   St::NoAnswer},
        ChangeCase{"write_answer_garbled",
                   0x05,
                   0x07,
                   false,
                   {Clean(Description(0x05)), Silent(), Garbled()},
                   {S::ReadOld, S::CheckNew, S::Write},
                   St::Garbled},
        ChangeCase{"read_back_another_address",
                   0x05,
                   0x07,
                   true,
                   {Clean(Description(0x05)), Silent(), Clean(WriteEcho(0x07, 0x07)),
                    Clean(AddressAnswer(0x07, 0x09))},
                   {S::ReadOld, S::CheckNew, S::Write, S::VerifyAddress},
                   St::VerifyFailed},
        ChangeCase{"read_back_garbled",
                   0x05,
                   0x07,
                   true,
                   {Clean(Description(0x05)), Silent(), Clean(WriteEcho(0x07, 0x07)),
                    Clean(AddressAnswer(0x07, 0x07)), Garbled()},
                   {S::ReadOld, S::CheckNew, S::Write, S::VerifyAddress, S::VerifyAlone},
                   St::VerifyShared},
        ChangeCase{
            "read_back_answered_twice",
            0x05,
            0x07,
            true,
            {Clean(Description(0x05)), Silent(), Clean(WriteEcho(0x07, 0x07)),
             Clean(AddressAnswer(0x07, 0x07)), With(Clean(Description(0x07)), {Description(0x07)})},
            {S::ReadOld, S::CheckNew, S::Write, S::VerifyAddress, S::VerifyAlone},
            St::VerifyShared},
        ChangeCase{"broadcast_one_device",
                   0xFF,
                   0x07,
                   true,
                   {Clean(AddressAnswer(0x05, 0x05)), Clean(Description(0x05)), Silent(),
                    Clean(WriteEcho(0x07, 0x07)), Clean(AddressAnswer(0x07, 0x07)),
                    Clean(Description(0x07))},
                   {S::ReadOldAddress, S::ReadOld, S::CheckNew, S::Write, S::VerifyAddress,
                    S::VerifyAlone},
                   St::Done},
        ChangeCase{"broadcast_address_garbled",
                   0xFF,
                   0x07,
                   false,
                   {Garbled()},
                   {S::ReadOldAddress},
                   St::OldShared},
        // Two devices at one address give the same address answer: their descriptions differ.
        ChangeCase{"broadcast_description_garbled",
                   0xFF,
                   0x07,
                   false,
                   {Clean(AddressAnswer(0x11, 0x11)), Garbled()},
                   {S::ReadOldAddress, S::ReadOld},
                   St::OldShared},
        ChangeCase{"broadcast_nobody_answers_the_write_is_tried",
                   0xFF,
                   0x07,
                   false,
                   {Silent(), Silent(), Silent(), Silent()},
                   {S::ReadOldAddress, S::ReadOld, S::CheckNew, S::Write},
                   St::NoAnswer},
        ChangeCase{"broadcast_one_read_unanswered",
                   0xFF,
                   0x07,
                   false,
                   {Clean(AddressAnswer(0x05, 0x05)), Silent()},
                   {S::ReadOldAddress, S::ReadOld},
                   St::NoAnswer},
        ChangeCase{"broadcast_device_already_there",
                   0xFF,
                   0x05,
                   false,
                   {Clean(AddressAnswer(0x05, 0x05)), Clean(Description(0x05)),
                    Clean(WriteEcho(0x05, 0x05))},
                   {S::ReadOldAddress, S::ReadOld, S::Write},
                   St::Done}),
    RowName());

}  // namespace

namespace {

// The requests are the protocol's own frames, and only the free-address check waits longer.
TEST(AddressChange, RequestsAndWaits) {
    // Broadcast with verify goes through all six steps, so a single run covers each kind of
    // request.
    AddressChange change(0xFF, 0x07, true);
    EXPECT_EQ(change.Request(), ReadAddressRequest(0xFF));
    EXPECT_EQ(change.WaitMs(300), 300);
    change.Told(Clean(AddressAnswer(0x05, 0x05)));
    // The description is still asked of FF, although the device has just answered from 05; a
    // second device would then garble it.
    EXPECT_EQ(change.Request(), DeviceInfoRequest(0xFF));
    change.Told(Clean(Description(0x05)));
    EXPECT_EQ(change.Request(), DeviceInfoRequest(0x07));
    EXPECT_EQ(change.WaitMs(300), AddressChange::kFreeWaitMs);
    // An ordinary wait of 800 is doubled to 1600, whereas 300 above gets the fixed kFreeWaitMs.
    EXPECT_EQ(change.WaitMs(800), 1600);
    change.Told(Silent());
    // The new address comes first and the address written to second, the reverse of the
    // constructor's order. The write goes to FF, not to the 05 that was found.
    EXPECT_EQ(change.Request(), WriteAddress(0x07, 0xFF));
    EXPECT_EQ(change.WaitMs(300), 300);
    change.Told(Clean(WriteEcho(0x07, 0x07)));
    // From here on the requests go to the new address, where the device now answers.
    EXPECT_EQ(change.Request(), ReadAddressRequest(0x07));
    change.Told(Clean(AddressAnswer(0x07, 0x07)));
    EXPECT_EQ(change.Request(), DeviceInfoRequest(0x07));
    change.Told(Clean(Description(0x07)));
    EXPECT_EQ(change.Outcome().status, AddressStatus::Done);
    EXPECT_TRUE(change.Outcome().written);
    // Asserted, not just expected, because the next line dereferences the optional.
    ASSERT_TRUE(change.Outcome().old.has_value());
    // The old answer keeps the address from before the move, 05, even though the device has since
    // answered from 07.
    EXPECT_EQ(change.Outcome().old->Sender, 0x05);
}

// The check alone stops where the write would go, and refuses as the change does.
TEST(AddressChange, CheckOnlyNeverWrites) {
    // Verify is on, yet two replies are enough: in Check mode the change ends after the
    // free-address check, so the read-back steps are not reached either.
    AddressChange free(0x05, 0x07, true, AddressChange::Mode::Check);
    free.Told(Clean(Description(0x05)));
    free.Told(Silent());
    // Done here means only that the write would be allowed; written is what tells a check from a
    // completed change.
    EXPECT_EQ(free.Outcome().status, AddressStatus::Done);
    EXPECT_FALSE(free.Outcome().written);
    EXPECT_TRUE(free.Request().empty());
    AddressChange shared(0x11, 0x07, false, AddressChange::Mode::Check);
    // The first garbled reply ends it with the same status as the table's row for a full change.
    shared.Told(Garbled());
    EXPECT_EQ(shared.Outcome().status, AddressStatus::OldShared);
}

TEST(AddressChange, PortLostEndsWhereItIs) {
    AddressChange change(0x05, 0x07, false);
    // One good reply moves the change from ReadOld to CheckNew, so the loss below comes while the
    // free-address check is pending.
    change.Told(Clean(Description(0x05)));
    // Called in place of Told when the exchange itself failed; the status passed in becomes the
    // outcome's status unchanged.
    change.Failed(AddressStatus::PortLost);
    EXPECT_TRUE(change.Ended());
    EXPECT_EQ(change.Outcome().status, AddressStatus::PortLost);
    // Names the step that was waiting for its reply, not the last one that succeeded. As it lies
    // before Write, written must still be false.
    EXPECT_EQ(change.Outcome().failedStep, AddressStep::CheckNew);
    EXPECT_FALSE(change.Outcome().written);
}

}  // namespace
