// The monotonic clock in milliseconds, for the deadlines of tests that run programs.
#pragma once

#include <chrono>
#include <cstdint>

inline std::int64_t MonotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
