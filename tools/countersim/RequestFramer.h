// Qt-free. Cuts the bytes a device hears into complete request frames: it looks for the 0x11
// start, takes the length from the command code, and passes only frames whose CRC-8 is right.
// A partial request older than kRequestGapMs is dropped when the next byte comes.
#pragma once

#include <cstdint>
#include <vector>

#include "ByteString.h"

class RequestFramer {
public:
    static constexpr std::int64_t kRequestGapMs = 200;

    // The complete, undamaged requests among the bytes heard so far, in order. Bytes that are no
    // request (a wrong start, an unknown code, a bad CRC) are skipped a byte at a time.
    std::vector<ByteString> Take(const ByteString& bytes, std::int64_t nowMs);

private:
    ByteString rx_;
    std::int64_t lastRxMs_ = 0;
};
