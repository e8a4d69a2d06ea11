// Qt-free. System error codes and texts on POSIX: errno and strerror_r.
#include <cerrno>
#include <cstring>
#include <string>

#include "OsError.h"

namespace {

// GNU strerror_r returns the text (maybe not in buf); the XSI one fills buf and returns 0.
[[maybe_unused]] const char* TextOf(char* result, const char* /*buf*/) {
    return result;
}
[[maybe_unused]] const char* TextOf(int result, const char* buf) {
    return result == 0 ? buf : nullptr;
}

}  // namespace

int LastOsErrorCode() {
    return errno;
}

std::string OsErrorText(int code) {
    char buf[256] = {};
    const char* text = TextOf(::strerror_r(code, buf, sizeof buf), buf);
    if (text == nullptr || *text == '\0') {
        return "error " + std::to_string(code);
    }
    return text;
}
