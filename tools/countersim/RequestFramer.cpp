// Qt-free.
#include "RequestFramer.h"

#include "CounterDevice.h"
#include "Frame.h"
#include "Requests.h"

// Bytes that form no whole request yet stay in rx_ for the next call, so a request may arrive in
// several pieces.
std::vector<ByteString> RequestFramer::Take(const ByteString& bytes, std::int64_t nowMs) {
    std::vector<ByteString> requests;
    // Counted from the last bytes heard: after bytes at 1000 ms, more at 1200 still join them, at
    // 1201 they start afresh.
    if (!rx_.empty() && nowMs - lastRxMs_ > kRequestGapMs) {
        rx_.clear();  // the rest of that request never came
    }
    rx_ += bytes;
    if (!bytes.empty()) {
        lastRxMs_ = nowMs;
    }
    for (;;) {
        const std::size_t start = rx_.find(static_cast<char>(RequestStart));
        if (start == ByteString::npos) {
            rx_.clear();
            break;
        }
        rx_.erase(0, start);
        // The command code that sets the length is the third byte.
        if (rx_.size() < 3) {
            break;
        }
        const int length = RequestLength(ByteAt(rx_, 2));
        if (length == 0) {
            rx_.erase(0, 1);  // not a request start after all
            continue;
        }
        if (rx_.size() < static_cast<std::size_t>(length)) {
            break;
        }
        ByteString request = rx_.substr(0, static_cast<std::size_t>(length));
        // Run over the frame with its own CRC byte, the CRC comes to 0.
        if (Crc8(request, length) != 0) {
            rx_.erase(0, 1);  // damaged: look for the next start
            continue;
        }
        rx_.erase(0, static_cast<std::size_t>(length));
        requests.push_back(std::move(request));
    }
    return requests;
}
