// Addressing new sensors one at a time, against a small bus model: devices at addresses, each
// request answered as a line of such devices answers it (nobody: silence; one: its answer; several:
// garbage), a write moving every device at the address written to. Devices arrive at the factory
// address when the test connects them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AddressAssignment.h"
#include "Frame.h"
#include "Requests.h"

namespace {

class Bus {
public:
    // Puts a device with this description at `address` (a sensor connected).
    void Connect(std::uint8_t address, const std::string& name) {
        devices_.push_back({address, name});
    }
    int At(std::uint8_t address) const {
        int n = 0;
        for (const auto& d : devices_) {
            n += d.address == address ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> Log() const { return log_; }

    AddressReply Ask(const ByteString& request) {
        const auto to = static_cast<std::uint8_t>(request[1]);
        const auto code = static_cast<std::uint8_t>(request[2]);
        log_.push_back(std::to_string(code) + "@" + std::to_string(to));
        std::vector<Device*> there;
        for (auto& d : devices_) {
            if (d.address == to || to == BroadcastAddress) {
                there.push_back(&d);
            }
        }
        AddressReply reply;
        if (there.empty()) {
            return reply;
        }
        if (code == CmdWriteAddress) {
            for (Device* d : there) {
                d->address = static_cast<std::uint8_t>(request[3]);
            }
        }
        if (there.size() > 1) {
            reply.garbled = true;
            return reply;
        }
        Answer a;
        a.Code = code;
        a.Sender = there.front()->address;
        a.Address = there.front()->address;
        a.Description = there.front()->name;
        a.Description.resize(kDescriptionLength, ' ');
        reply.answer = a;
        return reply;
    }

private:
    struct Device {
        std::uint8_t address;
        std::string name;
    };
    std::vector<Device> devices_;
    std::vector<std::string> log_;
};

// Runs the assignment until it finishes or has asked `steps` requests; each pause is a poll of an
// empty factory address, where `arrive` may connect the next device.
template <typename Arrive>
std::vector<AssignNote> Drive(AddressAssignment& job, Bus& bus, int steps, Arrive arrive) {
    std::vector<AssignNote> notes;
    for (int i = 0; i < steps && !job.Finished(); ++i) {
        const ByteString request = job.Request();
        EXPECT_NE(static_cast<std::uint8_t>(request[1]), BroadcastAddress);
        job.Told(bus.Ask(request));
        for (const AssignNote& n : job.TakeNotes()) {
            notes.push_back(n);
        }
        if (job.PauseMs() > 0) {
            arrive();
        }
    }
    return notes;
}

std::string Events(const std::vector<AssignNote>& notes) {
    std::string s;
    for (const AssignNote& n : notes) {
        static const char* const kNames[] = {"waiting",  "shared", "taken",
                                             "assigned", "failed", "no-address-left"};
        s += std::string(s.empty() ? "" : " ") + kNames[static_cast<int>(n.event)];
        if (n.event == AssignEvent::Taken || n.event == AssignEvent::Assigned ||
            n.event == AssignEvent::Failed) {
            s += ":" + std::to_string(n.address);
        }
    }
    return s;
}

}  // namespace

// Three sensors connected one after another at 05 get 06, 07 and 08; between them the factory
// address is asked until the next one is there; the assignment ends after the third.
TEST(AddressAssignment, AddressesThreeSensorsOneAfterAnother) {
    Bus bus;
    AddressAssignment job(0x05, 0x06, {}, 3);
    int next = 1;
    const auto arrive = [&] {
        if (bus.At(0x05) == 0 && next <= 3) {
            bus.Connect(0x05, "sensor " + std::to_string(next++));
        }
    };
    const std::vector<AssignNote> notes = Drive(job, bus, 200, arrive);
    EXPECT_TRUE(job.Finished());
    EXPECT_EQ(job.EndStatus(), AddressStatus::Done);
    EXPECT_EQ(Events(notes), "waiting assigned:6 waiting assigned:7 waiting assigned:8");
    ASSERT_EQ(job.Assigned().size(), 3u);
    EXPECT_EQ(job.Assigned()[1].address, 0x07);
    EXPECT_EQ(job.Assigned()[1].description.substr(0, 8), "sensor 2");
    EXPECT_EQ(bus.At(0x06) + bus.At(0x07) + bus.At(0x08), 3);
    EXPECT_EQ(bus.At(0x05), 0);
}

// Addresses known taken (a scan) are never handed out; one found taken only by its check is
// passed over at once, and the device still gets the next free one.
TEST(AddressAssignment, PassesOverTakenAddresses) {
    Bus bus;
    bus.Connect(0x07, "old sensor");  // not in the known list: found by the free-address check
    bus.Connect(0x05, "new");
    AddressAssignment job(0x05, 0x06, {0x06}, 1);
    const std::vector<AssignNote> notes = Drive(job, bus, 50, [] {});
    EXPECT_EQ(Events(notes), "waiting taken:7 assigned:8");
    EXPECT_EQ(bus.At(0x08), 1);
    EXPECT_EQ(bus.At(0x07), 1);
    // The factory address itself is skipped as a new address.
    AddressAssignment fromFactory(0x05, 0x05, {}, 0);
    EXPECT_EQ(fromFactory.NextAddress(), 0x06);
}

// Two new sensors on the line at once: the factory address answers garbled; nothing is written,
// it is said once, and when one of them is taken off the other is addressed.
TEST(AddressAssignment, NeverMovesTwoDevicesAtTheFactoryAddress) {
    Bus bus;
    bus.Connect(0x05, "a");
    bus.Connect(0x05, "b");
    AddressAssignment job(0x05, 0x06, {}, 1);
    const std::vector<AssignNote> notes = Drive(job, bus, 6, [] {});
    EXPECT_EQ(Events(notes), "waiting shared");
    EXPECT_FALSE(job.Finished());
    for (const std::string& entry : bus.Log()) {
        EXPECT_EQ(entry.rfind(std::to_string(CmdWriteAddress) + "@", 0), std::string::npos)
            << entry;
    }
    EXPECT_EQ(bus.At(0x05), 2);
    // One taken off the line.
    Bus alone;
    alone.Connect(0x05, "b");
    const std::vector<AssignNote> after = Drive(job, alone, 20, [] {});
    EXPECT_EQ(Events(after), "assigned:6");
}

// Nothing free up to FE: the assignment ends and says so; a stop ends it between requests.
TEST(AddressAssignment, EndsWhenNoAddressIsLeftOrStopped) {
    Bus bus;
    bus.Connect(0x05, "new");
    std::vector<std::uint8_t> taken;
    for (int a = 0xFA; a <= 0xFE; ++a) {
        taken.push_back(static_cast<std::uint8_t>(a));
    }
    AddressAssignment job(0x05, 0xFA, taken, 0);
    EXPECT_FALSE(job.NextAddress().has_value());
    const std::vector<AssignNote> notes = Drive(job, bus, 10, [] {});
    EXPECT_EQ(Events(notes), "waiting no-address-left");
    EXPECT_TRUE(job.Finished());
    EXPECT_EQ(bus.At(0x05), 1);

    AddressAssignment stopped(0x05, 0x06);
    stopped.Cancel();
    EXPECT_TRUE(stopped.Finished());
    EXPECT_TRUE(stopped.Request().empty());
    EXPECT_EQ(stopped.EndStatus(), AddressStatus::Interrupted);
}

// The port lost in the middle of a move ends the assignment with the loss.
TEST(AddressAssignment, PortLostEndsIt) {
    Bus bus;
    bus.Connect(0x05, "new");
    AddressAssignment job(0x05, 0x06);
    job.Told(bus.Ask(job.Request()));
    ASSERT_TRUE(job.Moving());
    job.Failed(AddressStatus::PortLost);
    EXPECT_TRUE(job.Finished());
    EXPECT_EQ(job.EndStatus(), AddressStatus::PortLost);
}
