// Lines of standard input read in a thread of their own, so that a loop busy with the port takes
// them when it has time (check: the counts by hand between exchanges). The reads block on the
// file descriptor itself, on Linux and Windows alike, never on the C library's stdin stream
// (whose lock the end of the program takes on Windows while a read holds it).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class InputLines {
public:
    InputLines();

    // Starts reading. The reader runs until the input ends or the program does: a blocking read
    // cannot be called off, so it is left to the end of the process.
    void Start();
    // The lines that came since the last call, without their line ends (a carriage return too).
    std::vector<std::string> Take();

private:
    struct Shared {
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<Shared> shared_;
};
