// Qt-free. Command line of countersim.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CounterDevice.h"

struct SimOptions {
    DeviceConfig device;
    // --devices: the addresses of several devices on the line (empty: the one device above)
    std::vector<std::uint8_t> devices;
    std::string link;  // symbolic link to the device path, "" for none
    int lateMs = 0;    // delay before each answer
    // --late ADDR=MS,...: the delay of the devices at these addresses (others: lateMs)
    std::vector<std::pair<std::uint8_t, int>> lateAt;
    int baud = 0;  // --baud RATE: the line speed of every device (0: any speed)
    // --baud ADDR=RATE,...: the line speed of the devices at these addresses (others: baud)
    std::vector<std::pair<std::uint8_t, int>> baudAt;
    bool silent = false;            // never answer
    bool badCrc = false;            // answer with a wrong CRC byte
    int noise = 0;                  // bytes before each answer, never 0x1E
    int rawNoise = 0;               // bytes before each answer, any value
    int split = 1;                  // pieces per answer
    int gapMs = 20;                 // between pieces
    int vanishAfter = 0;            // close the pseudo-terminal after this many answers (0: never)
    int maxSeconds = 0;             // end after this many seconds (0: run until a signal)
    bool verbose = false;           // log requests and answers on stderr
    bool connectOnUsr1 = false;     // SIGUSR1 connects one more device (--connect-on-usr1)
    bool disconnectOnUsr2 = false;  // SIGUSR2 takes the last device off (--disconnect-on-usr2)
    bool help = false;
    bool version = false;
    std::string language;  // --lang ru|en; "" when not given
};

// Parses the arguments after the program name. Returns "" on success, else the error text.
std::string ParseSimOptions(const std::vector<std::string>& args, SimOptions& out);

// The devices on the line: the one device of the options, or one per --devices address.
std::vector<DeviceConfig> SimDevices(const SimOptions& options);

// The --help text.
std::string SimUsage();
