// The profile exchange with one device, run against the simulated device's model: which requests
// each task sends (only what differs is written), what it finds, and how it ends.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "CounterDevice.h"
#include "ParamName.h"
#include "ProfileSession.h"
#include "Receiver.h"

namespace {

// Plays a profile exchange in memory: Exchange takes the session's request, hands it to the
// simulated device, parses the reply with a receiver and gives the answer back until the session
// ends. The steps sent and the changes found are flattened into strings, so one table row can
// state a whole compare or apply run. Separate tests cover saving, a silent device and answers
// that do not belong to the session.
std::string StepName(ProfileStep step) {
    static const char* const kNames[] = {"info", "rj", "rs", "ra", "wj",
                                         "ws",   "wa", "vj", "vs", "va"};
    // The names are looked up by enumerator value, so their order must follow ProfileStep.
    return kNames[static_cast<int>(step)];
}

// Runs the session against the device; returns the steps sent, blank-separated.
std::string Exchange(ProfileSession& session, CounterDevice& device, bool silent = false) {
    std::string steps;
    // The longest exchange in the table takes 7 steps; 20 rounds stop a session that never ends,
    // which then shows as a wrong step string instead of a hang.
    for (int guard = 0; !session.Ended() && guard < 20; ++guard) {
        // Noted before the request is handled, so a step that gets no answer still appears in the
        // result.
        steps += (steps.empty() ? "" : " ") + StepName(session.Step());
        const std::optional<ByteString> reply = device.Handle(session.Request(), 0);
        // With silent set the device has already handled the request; just its reply is dropped.
        if (silent || !reply) {
            session.Failed(ProfileStatus::NoAnswer);
            break;
        }
        TReceiver receiver;
        receiver.Append(*reply);
        const std::optional<Answer> answer = receiver.Read_Incoming_Packets();
        if (!answer) {
            // Records the failure without throwing and leaves the session unended, so the caller's
            // checks still run on the steps so far.
            ADD_FAILURE() << "the device's answer does not parse";
            break;
        }
        session.Answered(*answer);
    }
    return steps;
}

// The changes as "field before->wanted[=after]".
std::string Changes(const ProfileOutcome& outcome) {
    static const char* const kFields[] = {"debounce", "mode", "sensitivity", "address"};
    std::string text;
    for (const ProfileChange& c : outcome.changes) {
        // A change without a value read after the write has no "=" part: "sensitivity 100->150"
        // was wanted but never written, "mode 0->1=0" was written and not taken.
        text += (text.empty() ? "" : " ") + std::string(kFields[static_cast<int>(c.field)]) + " " +
                std::to_string(c.before) + "->" + std::to_string(c.wanted) +
                (c.after ? "=" + std::to_string(*c.after) : "");
    }
    return text;
}

// The arguments are narrowed to one byte, so they must lie in 0 to 255. ignoreWrites makes the
// locked device of the refused row.
DeviceConfig Device(int jitter, int mode, int sensitivity, bool ignoreWrites = false) {
    DeviceConfig config;
    config.motion = false;
    config.jitter = static_cast<std::uint8_t>(jitter);
    config.mode = static_cast<std::uint8_t>(mode);
    config.sensitivity = static_cast<std::uint8_t>(sensitivity);
    config.ignoreWrites = ignoreWrites;
    return config;
}

struct SessionCase {
    const char* name;
    ProfileTask task;
    DeviceConfig device;
    ProfileSettings wanted;
    bool verify;
    std::string steps;
    ProfileStatus status;
    std::string changes;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SessionCase; a failing row is then shown by its name.
void PrintTo(const SessionCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileSessionTable : public testing::TestWithParam<SessionCase> {};

TEST_P(ProfileSessionTable, SendsTheStepsAndEndsSo) {
    const SessionCase& c = GetParam();
    CounterDevice device(c.device, 0);
    ProfileSession session(c.task, 0x05, c.wanted, c.verify);
    EXPECT_EQ(Exchange(session, device), c.steps);
    EXPECT_EQ(session.Outcome().status, c.status);
    EXPECT_EQ(Changes(session.Outcome()), c.changes);
    // The outcome is the session's own account, so a finished apply is also checked against the
    // device's state. This holds for the row that writes nothing too, as its device starts with
    // the wanted values.
    if (c.task == ProfileTask::Apply && c.status == ProfileStatus::Done) {
        EXPECT_EQ(device.Jitter(), c.wanted.debounce);
        EXPECT_EQ(device.Mode(), c.wanted.mode);
        // The device keeps the sensitivity inverted: a wanted 150 is 105 on the wire.
        EXPECT_EQ(255 - device.SensitivityWire(), c.wanted.sensitivity);
        EXPECT_EQ(device.Address(), c.wanted.address.value_or(0x05));
    }
}

// Without a wanted address the address is neither read nor compared, hence "rj rs" without "ra".
const ProfileSettings kWanted{20, kModeAlways, 150, std::nullopt};

// Debounce and mode share one write, so a mode change alone sends "wj". The value after a write is
// known even without verify; verify adds a read for each setting written, after all writes. In the
// refused row the first write comes back with the old 10 and 0, so the session stops before "ws"
// and the sensitivity has no value after.
const SessionCase kSessionCases[] = {
    {"compare_equal", ProfileTask::Compare, Device(20, 1, 150), kWanted, false, "rj rs",
     ProfileStatus::Done, ""},
    {"compare_differs", ProfileTask::Compare, Device(20, 0, 100), kWanted, false, "rj rs",
     ProfileStatus::Differs, "mode 0->1 sensitivity 100->150"},
    {"compare_with_address", ProfileTask::Compare, Device(20, 1, 150),
     ProfileSettings{20, kModeAlways, 150, std::uint8_t{0x07}}, false, "rj rs ra",
     ProfileStatus::Differs, "address 5->7"},
    {"apply_equal_writes_nothing", ProfileTask::Apply, Device(20, 1, 150), kWanted, true, "rj rs",
     ProfileStatus::Done, ""},
    {"apply_writes_only_sensitivity", ProfileTask::Apply, Device(20, 1, 100), kWanted, false,
     "rj rs ws", ProfileStatus::Done, "sensitivity 100->150=150"},
    {"apply_mode_alone_is_the_debounce_write", ProfileTask::Apply, Device(20, 0, 150), kWanted,
     false, "rj rs wj", ProfileStatus::Done, "mode 0->1=1"},
    {"apply_verify_reads_back", ProfileTask::Apply, Device(10, 0, 100), kWanted, true,
     "rj rs wj ws vj vs", ProfileStatus::Done,
     "debounce 10->20=20 mode 0->1=1 sensitivity 100->150=150"},
    {"apply_address_last", ProfileTask::Apply, Device(20, 1, 100),
     ProfileSettings{20, kModeAlways, 150, std::uint8_t{0x07}}, true, "rj rs ra ws wa vs va",
     ProfileStatus::Done, "sensitivity 100->150=150 address 5->7=7"},
    {"apply_refused_by_a_locked_device", ProfileTask::Apply, Device(10, 0, 100, true), kWanted,
     true, "rj rs wj", ProfileStatus::NotTaken,
     "debounce 10->20=10 mode 0->1=0 sensitivity 100->150"},
};

INSTANTIATE_TEST_SUITE_P(Tasks, ProfileSessionTable, testing::ValuesIn(kSessionCases), RowName());

TEST(ProfileSession, SaveReadsDescriptionSettingsAndAddressWhenAsked) {
    CounterDevice device(Device(33, 1, 44), 0);
    // The last argument asks for the address as well; the second session below leaves it out and
    // gets a profile without one.
    ProfileSession session(ProfileTask::Save, 0x05, {}, false, true);
    EXPECT_EQ(Exchange(session, device), "info rj rs ra");
    ASSERT_EQ(session.Outcome().status, ProfileStatus::Done);
    EXPECT_EQ(session.Profile().settings,
              (ProfileSettings{33, kModeAlways, 44, std::uint8_t{0x05}}));
    EXPECT_EQ(session.Outcome().description, ByteString(kDeviceDescription, kDescriptionLength));

    ProfileSession withoutAddress(ProfileTask::Save, 0x05);
    EXPECT_EQ(Exchange(withoutAddress, device), "info rj rs");
    EXPECT_FALSE(withoutAddress.Profile().settings.address);
}

TEST(ProfileSession, SaveRefusesAModeNoProfileHolds) {
    // Mode 7 can be read from the device but not stored in a profile, so the save ends as
    // Unusable, not Done.
    CounterDevice device(Device(33, 7, 44), 0);
    ProfileSession session(ProfileTask::Save, 0x05);
    Exchange(session, device);
    EXPECT_EQ(session.Outcome().status, ProfileStatus::Unusable);
}

TEST(ProfileSession, NoAnswerEndsAtTheStep) {
    CounterDevice device(Device(20, 1, 150), 0);
    ProfileSession session(ProfileTask::Apply, 0x05, kWanted, true);
    EXPECT_EQ(Exchange(session, device, true), "rj");
    EXPECT_EQ(session.Outcome().status, ProfileStatus::NoAnswer);
    EXPECT_EQ(session.Outcome().failedStep, ProfileStep::ReadJitter);
    // An ended session has no further request to send.
    EXPECT_TRUE(session.Request().empty());
}

TEST(ProfileSession, AnswerOfAnotherKindOrDeviceIsAMismatch) {
    Answer sensitivity;
    sensitivity.Code = 0x23;
    // The sender matches the session's address, so the code alone causes the mismatch.
    sensitivity.Sender = 0x05;
    ProfileSession wrongKind(ProfileTask::Compare, 0x05, kWanted);
    wrongKind.Answered(sensitivity);  // the first step reads the debounce
    EXPECT_EQ(wrongKind.Outcome().status, ProfileStatus::Mismatch);

    Answer jitter;
    jitter.Code = 0x21;
    // The code fits the first step, as the broadcast case below shows, so against address 0x05 the
    // sender alone causes the mismatch.
    jitter.Sender = 0x11;
    ProfileSession otherDevice(ProfileTask::Compare, 0x05, kWanted);
    otherDevice.Answered(jitter);
    EXPECT_EQ(otherDevice.Outcome().status, ProfileStatus::Mismatch);

    ProfileSession broadcast(ProfileTask::Compare, 0xFF, kWanted);
    broadcast.Answered(jitter);  // any device may answer the broadcast address
    // Running means the answer was accepted and the session goes on to its next step.
    EXPECT_EQ(broadcast.Outcome().status, ProfileStatus::Running);
}

}  // namespace
