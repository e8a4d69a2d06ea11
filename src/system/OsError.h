// Qt-free. The system's own error behind a failure: what was being done, to which file or device,
// and the operating system's error code (errno on POSIX, GetLastError() on Windows) with its text.
// Captured where the failing call returns and carried up by value, so nothing reads errno after
// unwinding.
#pragma once

#include <string>
#include <utility>

// The calling thread's last system error code: errno on POSIX, GetLastError() on Windows. Read it
// right after the call that failed, before anything else runs.
int LastOsErrorCode();

// The system's text for an error code of this platform (strerror_r on POSIX, FormatMessageW on
// Windows), UTF-8, without a trailing full stop or line break. Never empty.
std::string OsErrorText(int code);

class OsError {
public:
    OsError() = default;
    // code: the system's code, 0 when the system gave none; note: the reason in words when there is
    // no code (a rule of the program) or when the library that failed gave its own text.
    OsError(std::string action, std::string path, int code, std::string note = std::string())
        : action_(std::move(action)), path_(std::move(path)), code_(code), note_(std::move(note)) {}

    // The last system error of the calling thread, for the call that has just failed.
    static OsError Last(const char* action, const std::string& path);

    bool Empty() const { return code_ == 0 && note_.empty(); }
    const std::string& Action() const { return action_; }
    const std::string& Path() const { return path_; }
    int Code() const { return code_; }
    // Why it failed: the note when there is one, else the system's text for the code.
    std::string Reason() const;
    // "open /home/u/config.ini: Permission denied"; just the reason without action and path.
    std::string Text() const;

private:
    std::string action_;  // what failed: "open", "read", "write", "rename", ...
    std::string path_;    // the file or device; may be empty
    int code_ = 0;
    std::string note_;
};
