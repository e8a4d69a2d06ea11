// Qt-free. counterctl's exit codes (listed in --help and the man page).
#pragma once

enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 1,         // bad command line
    kExitPort = 2,          // the port cannot be opened, or is lost
    kExitNoAnswer = 3,      // nothing came back within the time-out
    kExitMismatch = 4,      // an answer that does not match: wrong CRC or address
    kExitVerify = 5,        // a written value did not read back
    kExitAddressTaken = 6,  // a new address is already answered on the line: nothing written
    kExitDiffers = 7,       // diff-profile: the device's settings differ from the profile
    kExitProfile = 8,       // the profile file cannot be read, is no valid profile, or cannot
                            // be written
    kExitCollision = 9,     // several devices answer at one address: garbled answers; nothing
                            // was written (scan found a collision, apply --all skipped one, an
                            // address change or a broadcast write was refused, or --verify
                            // heard several devices)
    kExitOutput = 10,       // the results could not be written to standard output
    kExitRecords = 11,      // the records database cannot be opened or written
    kExitInterrupted = 130  // Ctrl+C outside watch (the shell's convention for SIGINT)
};
