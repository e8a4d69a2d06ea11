// Runs one counterctl command: resolves the port as the window does (config.ini, "PORT NAMES",
// then the options), opens it, exchanges the command's requests and prints the results.
#pragma once

#include <QString>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AddressAssignment.h"
#include "AddressChange.h"
#include "AnswerWait.h"
#include "BaudSearch.h"
#include "BusScan.h"
#include "CliOptions.h"
#include "DeviceProfile.h"
#include "PortSettings.h"
#include "ProfileSession.h"
#include "Receiver.h"
#include "Requests.h"
#include "ResultRecord.h"

class DeviceLink;

// counterctl's own section of config.ini (its Language key).
constexpr const char* kCounterctlSection = "COUNTERCTL";

// config.ini as both programs read it: the --config file, or the window's own.
struct LoadedSettings {
    QString path;
    TPortSettings settings;
    std::optional<std::string> language;  // Language in section COUNTERCTL, when present
};
// An error text when --config names a file that cannot be read.
std::optional<LoadedSettings> LoadSettings(const CliOptions& options, std::string& error);

// The port and line settings a command uses, and how to name the port in messages.
struct ResolvedPort {
    TPortSettings settings;
    QString configPath;
    QString label;  // "/dev/ttyUSB0" or "COM1 (/dev/ttyUSB0)"
};

// Reads config.ini (the --config file or the window's one) and applies --port and the line
// options on top. An error text when --config names a file that cannot be read or --port names
// no COM slot.
std::optional<ResolvedPort> ResolvePort(const CliOptions& options, std::string& error);

class CommandRunner {
public:
    CommandRunner(const CliOptions& options, DeviceLink& link, std::FILE* out, std::FILE* err);

    // Runs the command on an open link; returns the exit code.
    int Run(const ResolvedPort& port);
    // The profile of apply --profile and diff-profile, read before the port was opened.
    void SetProfile(const DeviceProfile& profile) { profile_ = profile; }

private:
    int run(const ResolvedPort& port);
    int info();
    int readAddress();
    int setAddress(std::uint8_t newAddress, bool report);
    int counters();
    int debounce();
    int setDebounce(std::optional<int> delay, std::optional<std::uint8_t> mode, bool report);
    int sensitivity();
    int setSensitivity(int value, bool report);
    int watch();
    // watch --all: the scan's devices polled in turn, one record per device per round.
    int watchAll();
    // check: the doors' devices polled in turn, the hand tally from standard input, the report.
    int check();

    // What the rounds of watch --all and check tell their command.
    struct RoundHooks {
        // A device's poll ended (answered, or not: no answer, garbled); device: its index.
        std::function<void(std::size_t device, const std::string& time, const ExchangeOutcome&)>
            polled;
        // Between two exchanges and while a round waits for its time (in short steps then).
        std::function<void()> between;
        // The device is gone (already said on standard error), and it came back.
        std::function<void(const std::string& time)> lost;
        std::function<void(const std::string& time)> back;
        // Said once when a round takes longer than --interval: %1 devices, %2 ms, %3 interval.
        std::string slowText;
    };
    // The devices' counters read (ReadCounters without reset) in turn, a round every --interval,
    // --count rounds or until Ctrl+C; a lost device is waited for and its round made again.
    void pollRounds(const std::vector<std::uint8_t>& devices, const RoundHooks& hooks);
    // One poll's record in the lines and JSON forms: the answer's counters, or the state.
    static ResultRecord pollRecord(const std::string& time, std::uint8_t address, const Answer* a,
                                   const char* state);
    int scan();
    // scan --baud all: a broadcast description request at each speed, the sweep at each speed
    // where something answered.
    int scanEverySpeed();
    int findBaud();
    // Scans the bus and reads each device found with reset, at its own address.
    int resetAll();
    // New sensors one at a time from the factory address to the next free ones.
    int assignAddresses();
    // The line speed the port talks at from now on (the line settings of the options otherwise).
    void setRate(TBaudRate rate);
    int apply();
    // Gives the device at --address the address newAddress (AddressChange's rules), or with
    // Check only finds whether it may be given; else says why not and returns the exit code.
    int changeAddress(std::uint8_t newAddress, AddressChange::Mode mode);
    int saveProfile();
    int diffProfile();
    int applyProfile();
    int applyAll();
    // Scans the bus, reads every device's settings and stores them as one vehicle record.
    int record();
    // The record of apply --profile on one device.
    void printApplied(const ProfileOutcome& outcome);
    // Runs the session's requests one exchange after another; returns the exit code of how it
    // ended (a failure already said on standard error).
    // timeout: the wait for each answer (-1: the options').
    int runSession(ProfileSession& session, int timeout = -1);

    // Asks every address from --from to --to for its description (scan and apply --all; BusScan
    // has the rules): a device is found by its answer also when it comes late, a garbled answer is
    // a collision. waitMs: the wait for each answer. onFound, onCollision: called as each is
    // found. Returns the exit code of a failure (said on standard error) or 0.
    int sweep(BusScan& scan, int& waitMs, const std::function<void(const BusDevice&)>& onFound = {},
              const std::function<void(std::uint8_t)>& onCollision = {});

    // One exchange with the options' time-out and retries; on failure prints why and returns the
    // exit code, on success stores the answer and returns 0.
    int ask(const ByteString& request, Answer& answer, int timeoutMs = -1);
    int timeoutMs() const;
    // The end of a successful write: prints what the device now has when `report` (the last
    // write of the command).
    int written(bool report);

    // Flushes standard output; false, with the reason kept in outputError_, once a write to it
    // has failed (a full disk, /dev/full, a closed pipe).
    bool flushOut();
    void print(const ResultRecord& record);
    void fail(const std::string& message);
    std::string addressLabel(std::uint8_t address) const;
    // "the answer came garbled: several devices on address 11, or a noisy line".
    std::string garbledText(std::uint8_t address) const;
    // "<port>: the device is gone ...".
    std::string deviceGone() const;

    const CliOptions& o_;
    DeviceLink& link_;
    std::FILE* out_;
    std::FILE* err_;
    QString portLabel_;
    TPortSettings settings_;
    QString configPath_;      // the settings file read (find-baud --save writes to it)
    std::string stepPrefix_;  // "apply: step 2 of 3 (sensitivity): " while apply runs
    ResultRecord applied_;    // what apply and the set-commands found in the device
    std::optional<DeviceProfile> profile_;
    OsError outputError_;  // the first failed write to standard output
};
