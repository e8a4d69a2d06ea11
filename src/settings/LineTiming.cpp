// Qt-free.
#include "LineTiming.h"

#include <cmath>

double CharacterBits(TDataBits dataBits, TParityBits parity, TStopBits stopBits) {
    // An ordinal outside the enumeration counts as 8 data bits here, any parity but prNone as one
    // bit, and any unknown stop setting as 2 bits.
    const double data = DataBitsValue(dataBits).value_or(8);
    const double parityBit = parity == prNone ? 0 : 1;
    const double stop = stopBits == sbOneStopBit ? 1 : stopBits == sbOne5StopBits ? 1.5 : 2;
    return 1 + data + parityBit + stop;
}

double WireTimeMs(int bytes, TBaudRate baudRate, TDataBits dataBits, TParityBits parity,
                  TStopBits stopBits) {
    const double speed = BaudRateValue(baudRate).value_or(19200);
    return bytes * CharacterBits(dataBits, parity, stopBits) * 1000.0 / speed;
}

int DefaultScanTimeoutMs(TBaudRate baudRate, TDataBits dataBits, TParityBits parity,
                         TStopBits stopBits) {
    constexpr int kRequestBytes = 4;
    constexpr int kAnswerBytes = 40;
    const double wire =
        WireTimeMs(kRequestBytes + kAnswerBytes, baudRate, dataBits, parity, stopBits);
    // At 19200 bit/s 8N2 a character is 11 bits, so 44 bytes take 484000 / 19200 = 25.2 ms,
    // rounded up to 26 before the 20 are added.
    return static_cast<int>(std::ceil(wire)) + kScanTurnaroundMs;
}
