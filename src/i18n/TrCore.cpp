// Qt-free.
#include "TrCore.h"

#include <vector>

namespace {
TranslateHook g_hook = nullptr;
}

void SetTranslateHook(TranslateHook hook) {
    g_hook = hook;
}

std::string TrCore(const char* context, const char* text) {
    return g_hook == nullptr ? std::string(text) : g_hook(context, text);
}

std::string TextArgs(const std::string& pattern, std::initializer_list<std::string> args) {
    const std::vector<std::string> values(args);
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only one digit is read, so "%12" is argument 1 followed by a plain "2". A "%" at the
        // end, before a "0" or with a number past the arguments is copied as written. Inserted
        // text is not scanned again: an argument that contains "%2" keeps it.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < values.size()) {
                out += values[n];
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}
