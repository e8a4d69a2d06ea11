// Qt-free. The platform-independent part of OsError; the codes and their texts come from
// OsError_unix.cpp / OsError_win.cpp.
#include "OsError.h"

OsError OsError::Last(const char* action, const std::string& path) {
    const int code = LastOsErrorCode();  // first, before anything can change it
    return OsError(action, path, code);
}

std::string OsError::Reason() const {
    return note_.empty() ? OsErrorText(code_) : note_;
}

std::string OsError::Text() const {
    std::string text = action_;
    if (!path_.empty()) {
        text += (text.empty() ? "" : " ") + path_;
    }
    return text.empty() ? Reason() : text + ": " + Reason();
}
