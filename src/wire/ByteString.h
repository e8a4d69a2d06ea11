// Qt-free. The program's 8-bit string: explicit length, every byte value allowed (zero included).
#pragma once

#include <string>

// Frames, the receive and transmit buffers and device texts (code page 1251) are byte strings.
// Operations that take positions count them from 1; frame offsets count from 0.
using ByteString = std::string;
