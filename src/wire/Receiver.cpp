// Qt-free.
#include "Receiver.h"

#include "Frame.h"

// Turns the collected input bytes into at most one decoded answer per run. Read_Incoming_Packets
// strips noise up to the start byte, then tests size, command code, needed length and CRC in that
// order, and DecodeResponse sees only a buffer that passed. Each exit goes through finishRun,
// which records the verdict with a copy of the buffer and empties inData_ unless the run is
// waiting. LastDrop reads that record. The text helpers at the end share no state with the
// receiver.
std::size_t ResponseLength(std::uint8_t code) {
    return LengthsOf(code).Response;
}

// Unlisted codes fall to DeviceInfo, including the 0 of a default Answer, so the code must be
// checked with ResponseLength first.
AnswerKind Answer::Kind() const {
    switch (Code) {
        case CmdReadCounters:
        case CmdReadCountersReset:
            return AnswerKind::Counters;
        case CmdWriteAddress:
        case CmdReadAddress:
            return AnswerKind::Address;
        case CmdWriteJitter:
        case CmdReadJitter:
            return AnswerKind::Jitter;
        case CmdWriteSensitivity:
        case CmdReadSensitivity:
            return AnswerKind::Sensitivity;
        default:
            return AnswerKind::DeviceInfo;
    }
}

Answer DecodeResponse(const ByteString& frame) {
    Answer a;
    a.Code = ByteAt(frame, 2);
    a.Sender = ByteAt(frame, 1);
    switch (a.Kind()) {
        case AnswerKind::Counters:
            // Bytes 05 01 at offsets 3-4 give 0x0105, that is 261.
            a.In = GetWordData(frame, 4);  // positions from 1: offsets 3-4
            a.Out = GetWordData(frame, 6);
            a.Door = ByteAt(frame, 7);
            break;
        case AnswerKind::Address:
            a.Address = ByteAt(frame, 3);
            break;
        case AnswerKind::Jitter:
            a.JitterDelay = ByteAt(frame, 3);
            a.JitterMode = ByteAt(frame, 4);
            break;
        case AnswerKind::Sensitivity:
            a.SensitivityByte = ByteAt(frame, 3);
            break;
        case AnswerKind::DeviceInfo:
            // substr throws on a frame under 4 bytes and silently shortens the text on one under
            // 39, hence the length precondition.
            a.Description = frame.substr(4, kDescriptionLength);
            break;
    }
    return a;
}

std::optional<Answer> TReceiver::Read_Incoming_Packets() {
    inPos_ = 1;
    lastRun_.Noise.clear();
    if (inData_.empty()) {
        finishRun(ReceiverVerdict::Idle);
        return std::nullopt;
    }
    // Find the start byte; everything before it is line noise.
    const std::size_t start = inData_.find(static_cast<char>(ResponseStart));
    const std::size_t dropped = start == ByteString::npos ? inData_.size() : start;
    // After 3 noise bytes this is 4; it stays so when the run ends at one of the next two size
    // tests.
    inPos_ = static_cast<int>(dropped) + 1;
    lastRun_.Noise.assign(inData_, 0, dropped);
    inData_.erase(0, dropped);

    // Tested after the noise is gone, so only bytes from the start byte on count towards the
    // limit.
    if (inData_.size() > kMaxInData) {
        finishRun(ReceiverVerdict::Overflow);
        return std::nullopt;
    }
    if (inData_.size() < 4) {
        // Wait for more (an empty buffer after pure noise waits too).
        finishRun(inData_.empty() ? ReceiverVerdict::Idle : ReceiverVerdict::Waiting);
        return std::nullopt;
    }
    inPos_ = 1;
    const std::uint8_t code = ByteAt(inData_, 2);
    const std::size_t needed = ResponseLength(code);
    // Must come before the length test: no size is below 0, so an unknown code would pass on to
    // the CRC test.
    if (needed == 0) {
        finishRun(ReceiverVerdict::UnknownCode);
        return std::nullopt;
    }
    if (inData_.size() < needed) {
        finishRun(ReceiverVerdict::Waiting, needed);
        return std::nullopt;
    }
    // The buffer's last byte is taken as the CRC, however much follows the first frame: a run of
    // valid frames passes (its CRC is 0), anything else after the frame fails.
    const int crcLength = static_cast<int>(inData_.size()) - 1;
    if (Crc8(inData_, crcLength) != ByteAt(inData_, inData_.size() - 1)) {
        finishRun(ReceiverVerdict::BadCrc);
        return std::nullopt;
    }
    // Decode before finishRun, which clears inData_ on acceptance.
    Answer answer = DecodeResponse(inData_);
    finishRun(ReceiverVerdict::Accepted);
    return answer;
}

DropReason TReceiver::LastDrop() const {
    switch (lastRun_.Verdict) {
        case ReceiverVerdict::Overflow:
            return DropReason::TooLong;
        case ReceiverVerdict::UnknownCode:
            return DropReason::UnknownCode;
        case ReceiverVerdict::BadCrc:
            return DropReason::BadCrc;
        // Idle, Waiting and Accepted all land here, even when an accepted buffer carried bytes
        // after its frame.
        default:
            return DropReason::None;
    }
}

void TReceiver::finishRun(ReceiverVerdict verdict, std::size_t needed) {
    lastRun_.Verdict = verdict;
    lastRun_.Needed = needed;
    // Copied before the clear below, so the record outlives the buffer.
    lastRun_.Buffer = inData_;
    if (verdict != ReceiverVerdict::Waiting) {
        inData_.clear();
    }
}

std::string DecimalText(unsigned value) {
    return std::to_string(value);
}

std::string AddressText(std::uint8_t value) {
    static const char kDigits[] = "0123456789ABCDEF";
    // Braces build the string from two characters; parentheses would read the first as a repeat
    // count.
    return std::string{kDigits[value >> 4], kDigits[value & 0x0F]};
}

int SensitivityValue(std::uint8_t sensitivityByte) {
    return 255 - sensitivityByte;
}

ByteString UpToZero(const ByteString& text) {
    // Without a zero byte find gives npos, and substr then returns the whole text.
    return text.substr(0, text.find('\0'));
}
