// Qt-free. Giving one device a new address on a line where other devices may listen, as a sequence
// of requests: the caller sends Request(), waits up to WaitMs(), hands back what came (Told) or
// why nothing can (Failed), and repeats until Ended(). counterctl (one blocking exchange after
// another) and the bus window (one request per answer event) follow the same rules:
//
//   read the old address  its description (at the broadcast address FF: first its address, then
//                         its description). A garbled answer means several devices answer there:
//                         a write would move all of them, so nothing is written. At FF no answer
//                         at all goes on (a lone device that does not answer reads), at a device's
//                         own address it ends the change.
//   check the new address its description, waiting longer than one answer's time so that a slow
//                         device is heard too: any answer (clean, garbled, or one that came late)
//                         means the address is taken and nothing is written.
//   write                 the new address; the device answers with the address it took.
//   verify (optional)     the address read back from the new address, then its description: only
//                         one clean answer there is a success.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ByteString.h"
#include "Receiver.h"

enum class AddressStep {
    ReadOldAddress,  // the broadcast address only: 11 FF 11 00
    ReadOld,         // the old address's description
    CheckNew,        // the new address's description
    Write,
    VerifyAddress,  // the address read back from the new address
    VerifyAlone,    // the new address's description: one device there
};

enum class AddressStatus {
    Running,
    Done,          // written (and with verify read back from one device)
    OldShared,     // several devices answer at the old address: nothing written
    OldSilent,     // nothing answers at the device's old address: nothing written
    NewTaken,      // a device answers at the new address (in time or late): nothing written
    NewShared,     // garbled answers at the new address: nothing written
    NotTaken,      // the device answered the write with another address
    NoAnswer,      // the write or a read-back got no answer; at FF a read answered and one did not
    Garbled,       // the write's answer came garbled
    VerifyFailed,  // the address read back is not the new one
    VerifyShared,  // the read-back came garbled or more than once: several devices there
    PortLost,      // the port went away
    Interrupted,
};

// What one request got.
struct AddressReply {
    std::optional<Answer> answer;  // the step's own answer (see Expects)
    bool garbled = false;          // bytes came that made no valid answer
    // Valid answers passed over: late answers to an earlier request, answers from other devices.
    std::vector<Answer> others;
};

struct AddressOutcome {
    AddressStatus status = AddressStatus::Running;
    AddressStep failedStep = AddressStep::ReadOld;  // where it ended, when not Done
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    std::optional<Answer> old;    // the description the old address answered with
    std::optional<Answer> taker;  // NewTaken: what answered at the new address
    std::uint8_t answered = 0;    // NotTaken, VerifyFailed: the address the device answered with
    bool written = false;         // the write was sent and answered
};

class AddressChange {
public:
    // The shortest wait of the free-address check: a device that answers this late is heard.
    static constexpr int kFreeWaitMs = 1000;

    // Change: the whole change. Check: the reads before the write only, for a caller that writes
    // the address itself (a profile's address, written after its other settings); Done then
    // means the write may go.
    enum class Mode { Change, Check };

    // from: the device's address (FF: the one device at the broadcast address); to: its new
    // address (00..FE). verify: read the new address back.
    AddressChange(std::uint8_t from, std::uint8_t to, bool verify, Mode mode = Mode::Change);

    bool Ended() const { return outcome_.status != AddressStatus::Running; }
    AddressStep Step() const { return step_; }
    // The request of the current step (CRC included); empty once ended.
    ByteString Request() const;
    // How long to wait for the current step's answer, given the usual wait for one answer: the
    // free-address check waits at least kFreeWaitMs and twice the usual wait.
    int WaitMs(int answerMs) const;
    // Whether the answer is the current step's (its kind, and its sender where one is known).
    bool Expects(const Answer& answer) const;

    // What came for Request().
    void Told(const AddressReply& reply);
    // The current step cannot go on (PortLost, Interrupted).
    void Failed(AddressStatus status);

    const AddressOutcome& Outcome() const { return outcome_; }

private:
    void go(AddressStep step);
    void end(AddressStatus status);
    void readOld(const AddressReply& reply);
    void checkNew(const AddressReply& reply);
    void write(const AddressReply& reply);
    void verify(const AddressReply& reply);

    bool verify_;
    Mode mode_;
    AddressStep step_;
    AddressOutcome outcome_;
    bool oldAddressHeard_ = false;   // FF: the address read was answered
    bool oldAddressSilent_ = false;  // FF: the address read got nothing
};
