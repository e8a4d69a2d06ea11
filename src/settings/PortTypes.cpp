// Qt-free.
#include "PortTypes.h"

std::optional<int> BaudRateValue(TBaudRate rate) {
    // Indexed by ordinal, so the order must match TBaudRate: br19200 is 8 and finds 19200.
    static constexpr int kRates[kBaudRateCount] = {110,   300,   600,   1200,  2400,  4800,  9600,
                                                   14400, 19200, 38400, 56000, 57600, 115200};
    if (!IsValid(rate)) {
        return std::nullopt;
    }
    return kRates[rate];
}

std::optional<int> DataBitsValue(TDataBits bits) {
    if (!IsValid(bits)) {
        return std::nullopt;
    }
    // dbFive is ordinal 0, so dbEight (3) gives 8.
    return 5 + static_cast<int>(bits);
}
