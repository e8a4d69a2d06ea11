// Qt-free. What a receiver set to one line speed makes of characters sent at another, as on a
// real serial line: the sender's characters (a start bit, 8 data bits from the lowest, the stop
// bits) go out back to back and the line idles high after them; the receiver waits for the line
// to go low, checks the start bit in its middle, samples each data bit in its middle at its own
// speed, and keeps the byte whatever the stop bit was (a raw port checks no framing). At one
// speed the bytes come through unchanged; at another they come out as the garbage a speed
// mismatch makes, more bytes or fewer.
#pragma once

#include "ByteString.h"

// The bytes a receiver at heardBaud reads from `bytes` sent at sentBaud (both > 0), each
// character with stopBits stop bits (1 or 2) on both sides.
ByteString HeardAt(const ByteString& bytes, int sentBaud, int heardBaud, int stopBits = 2);
