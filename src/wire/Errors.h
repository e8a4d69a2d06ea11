// Qt-free. The program's error model: every error it raises derives from Exception and
// carries the exact text shown to the user (UTF-8) and, when the system refused something, the
// system's own error as it was where the call failed.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "OsError.h"

class Exception : public std::exception {
public:
    explicit Exception(std::string message, OsError os = OsError())
        : message_(std::move(message)), os_(std::move(os)) {}
    // The whole message, also when it holds a zero byte (what() stops at the first one).
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    // The system's error behind it; Empty() when there is none.
    const OsError& Os() const { return os_; }
    // The message followed by ": " and the system's reason, when there is one.
    std::string MessageWithReason() const {
        return os_.Empty() ? message_ : message_ + ": " + os_.Reason();
    }

private:
    std::string message_;
    OsError os_;
};

// A text that is not a valid integer ("'%s' is not a valid integer value").
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
