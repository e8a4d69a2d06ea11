// Qt-free. Addressing new sensors one at a time: they all come with one factory address, so each is
// connected to the line alone, moved to the next free address, and the next one is connected. The
// caller sends Request(), waits up to WaitMs(), hands back what came (Told) and, when PauseMs() is
// not 0, waits that long before the next request (an empty factory address is asked again every
// kPollMs). counterctl's assign-addresses and the bus window's "Адресация новых датчиков" follow
// the same rules:
//
//   wait      the factory address's description, asked until one device answers it alone. A
//             garbled answer means several new devices are on the line at once: none is moved,
//             and that is said once until the factory address answers alone or falls silent.
//   move      AddressChange from the factory address to the next free address, read back: the
//             device must answer alone at the factory address, the new address must stay silent
//             for the free-address wait. A new address found taken is passed over (and kept as
//             taken) and the next one tried at once.
//   next      after a device took its address: wait for the next device, until `count` devices
//             have their addresses (0: until stopped).
//
// Every write goes to the factory address and moves one device; nothing is written to FF.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "AddressChange.h"
#include "BusScan.h"
#include "ByteString.h"
#include "Receiver.h"

enum class AssignEvent {
    Waiting,        // waiting for a device at the factory address (connect the next sensor)
    Shared,         // several devices answer at the factory address: none is moved
    Taken,          // the candidate address answers: passed over
    Assigned,       // a device took its new address and read it back
    Failed,         // a move failed (status): the device is asked for again at the factory address
    NoAddressLeft,  // no free address is left up to FE
};

struct AssignNote {
    AssignEvent event = AssignEvent::Waiting;
    std::uint8_t address = 0;  // Taken, Assigned, Failed: the new address meant
    ByteString description;    // Assigned: the device's description
    AddressStatus status = AddressStatus::Running;  // Failed: why
};

class AddressAssignment {
public:
    // Between two questions to an empty factory address.
    static constexpr int kPollMs = 300;

    // factory: the address new devices come with (not FF); first: the first address to hand out;
    // taken: addresses known to be in use (a scan's devices and collisions), never handed out;
    // count: how many devices to address, 0 for no end.
    AddressAssignment(std::uint8_t factory, std::uint8_t first,
                      const std::vector<std::uint8_t>& taken = {}, int count = 0);

    bool Finished() const { return finished_; }
    // The request to send now; empty once finished.
    ByteString Request() const;
    // The wait for its answer, given the usual wait for one answer.
    int WaitMs(int answerMs) const;
    bool Expects(const Answer& answer) const;
    // What came for Request().
    void Told(const AddressReply& reply);
    // The line cannot go on (PortLost, Interrupted): the assignment ends (a move under way ends
    // as AddressChange says).
    void Failed(AddressStatus status);
    // Ends it between two requests.
    void Cancel();

    // How long to wait before the next Request (0: at once).
    int PauseMs() const { return pauseMs_; }
    // What happened since the last call, in order.
    std::vector<AssignNote> TakeNotes();

    // The devices addressed so far, in order: new address and description.
    const std::vector<BusDevice>& Assigned() const { return assigned_; }
    // The address the next device would get (nothing when none is left).
    std::optional<std::uint8_t> NextAddress() const;
    std::uint8_t Factory() const { return factory_; }
    // A move is under way (the device at the factory address is being given its address).
    bool Moving() const { return change_.has_value(); }
    AddressStatus EndStatus() const { return endStatus_; }

private:
    void note(AssignEvent event, std::uint8_t address = 0, ByteString description = {},
              AddressStatus status = AddressStatus::Running);
    void waitForDevice(bool sayIt);
    // Starts the move to the next free address, or ends when none is left.
    void move();
    void moved();
    void finish(AddressStatus status);

    std::uint8_t factory_;
    int candidate_;
    int count_;
    std::set<std::uint8_t> taken_;
    std::optional<AddressChange> change_;
    ByteString description_;  // of the device being moved
    bool sharedSaid_ = false;
    int pauseMs_ = 0;
    bool finished_ = false;
    AddressStatus endStatus_ = AddressStatus::Running;
    std::vector<BusDevice> assigned_;
    std::vector<AssignNote> notes_;
};
