// Qt-free.
#include "CounterText.h"

std::string CounterText(const std::string& text) {
    constexpr std::size_t kWidth = 5;
    if (text.size() >= kWidth) {
        return text.substr(0, kWidth);
    }
    // "42" gets three spaces in front; an empty text becomes five spaces.
    return std::string(kWidth - text.size(), ' ') + text;
}
