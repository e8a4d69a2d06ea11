// Qt-free. How long bytes take on the line, and the time-out a scan (counterctl's and the bus
// window's) uses by default.
#pragma once

#include "PortTypes.h"

// Bits a character takes on the line: start bit, data bits, parity bit, stop bits (1.5 counts
// as 1.5).
double CharacterBits(TDataBits dataBits, TParityBits parity, TStopBits stopBits);

// Milliseconds `bytes` characters take at the given speed and framing.
double WireTimeMs(int bytes, TBaudRate baudRate, TDataBits dataBits, TParityBits parity,
                  TStopBits stopBits);

// A scan's default answer time-out: the wire time of the 4-byte description request and its
// 40-byte answer at the line speed, plus kScanTurnaroundMs for the device to start answering,
// rounded up to whole milliseconds (46 ms at 19200 bit/s 8N2).
constexpr int kScanTurnaroundMs = 20;
int DefaultScanTimeoutMs(TBaudRate baudRate, TDataBits dataBits, TParityBits parity,
                         TStopBits stopBits);
