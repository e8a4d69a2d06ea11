// A counters answer as the receiver hands it on (door open), for tests that feed a window answers
// without a line.
#pragma once

#include <cstdint>

#include "Receiver.h"

inline Answer CountersAnswer(std::uint8_t sender, std::uint16_t in, std::uint16_t out) {
    Answer a;
    a.Code = 0x01;
    a.Sender = sender;
    a.In = in;
    a.Out = out;
    a.Door = 0x01;
    return a;
}
