// counterctl check against countersim: the counting check of three doors on one line with counts
// by hand on standard input, the CSV of several devices and the report's figures held against
// what each simulated device answered; a door nobody answers at; Ctrl+C as the normal end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "SimProcess.h"

namespace fs = std::filesystem;

namespace {

std::string TempPath(const std::string& name) {
    return (fs::temp_directory_path() /
            ("counterctl-check-" + std::to_string(::getpid()) + "-" + name))
        .string();
}

// A settings file that names no device.
std::string NeutralConfig() {
    static const std::string path = [] {
        const std::string p = TempPath("config.ini");
        std::ofstream(p) << "[MAIN PARAMETERS]\nComPort=0\n";
        return p;
    }();
    return path;
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) {
        parts.push_back(part);
    }
    if (!text.empty() && text.back() == sep) {
        parts.emplace_back();  // an empty last field
    }
    return parts;
}

struct Counters {
    long long in;
    long long out;
};

// The counters answers each device sent, by address, from countersim's --verbose log
// ("countersim: tx 1E 06 01 <in lo> <in hi> <out lo> <out hi> <door> <crc>").
std::map<std::string, std::vector<Counters>> SentCounters(const std::string& logPath) {
    std::map<std::string, std::vector<Counters>> sent;
    std::ifstream log(logPath);
    for (std::string line; std::getline(log, line);) {
        static const std::string kTx = "countersim: tx ";
        if (line.rfind(kTx, 0) != 0) {
            continue;
        }
        std::vector<int> b;
        std::istringstream hex(line.substr(kTx.size()));
        for (std::string byte; hex >> byte;) {
            b.push_back(std::stoi(byte, nullptr, 16));
        }
        if (b.size() == 9 && b[0] == 0x1E && b[2] == 0x01) {
            char address[3];
            std::snprintf(address, sizeof address, "%02X", b[1]);
            sent[address].push_back({b[3] | b[4] << 8, b[5] | b[6] << 8});
        }
    }
    return sent;
}

// The report's records ("key:  value" lines, a blank line between records).
std::vector<std::map<std::string, std::string>> ReportRecords(const std::string& text) {
    std::vector<std::map<std::string, std::string>> records(1);
    static const std::regex kLine("^([a-z_]+):\\s+(.*)$");
    for (const std::string& line : Split(text, '\n')) {
        std::smatch m;
        if (line.rfind("counterctl: ", 0) == 0) {
            continue;  // a message, not the report
        }
        if (std::regex_match(line, m, kLine)) {
            records.back()[m[1]] = m[2];
        } else if (line.empty() && !records.back().empty()) {
            records.emplace_back();
        }
    }
    if (records.back().empty()) {
        records.pop_back();
    }
    return records;
}

std::string Percent(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", value);
    return text;
}

// Three doors, their counts by hand typed while the check runs (a bad line and an undo among
// them, standard input ending before the check does), --count ending it.
TEST(CounterctlCheck, ThreeDoorsAgainstTheirCountsByHand) {
    const std::string log = TempPath("sim.log");
    SimProcess sim({"--devices", "06,07,08", "--seed", "11", "--door", "open", "--verbose"}, log);
    ASSERT_FALSE(sim.path().empty()) << "countersim did not start";
    const CliRun run = RunCli(
        {COUNTERCTL_PATH, "--config", NeutralConfig(), "--port", sim.path(), "check", "--address",
         "06,07,08", "--count", "14", "--interval", "200", "--timeout", "1000", "--csv"},
        30000, -1, std::string(), SIGINT,
        {{300, "1 in\n1 in\n2 out\n"},
         {700, "07 in\nsideways\n3 out\n"},
         {1100, "undo\n\n08 in\n"},
         {1500, "1 out\n"}});
    sim.stop();
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // What was typed, door by door: 06 in 2 out 1, 07 in 1 out 1, 08 in 1 (its out taken back).
    const std::map<std::string, Counters> hand = {{"06", {2, 1}}, {"07", {1, 1}}, {"08", {1, 0}}};
    EXPECT_NE(run.err.find("counterctl: check: line ignored: 'sideways' is not '<door> in', "
                           "'<door> out' or 'undo' (doors 1..3: 06, 07, 08)\n"),
              std::string::npos)
        << run.err;

    // The CSV: the several devices' header, start and stop rows of the whole check, a row per
    // answer with its door's address and hand counts, the presses on their doors' rows.
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : Split(run.out, '\n')) {
        if (!line.empty()) {
            rows.push_back(Split(line, ','));
        }
    }
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
              "time,address,in,out,door,manual_in,manual_out,events");
    EXPECT_EQ(rows[1], (std::vector<std::string>{rows[1][0], "", "", "", "", "", "", "start"}));
    EXPECT_EQ(rows.back(),
              (std::vector<std::string>{rows.back()[0], "", "", "", "", "", "", "stop"}));
    std::map<std::string, std::vector<Counters>> answered;
    std::map<std::string, Counters> tally;  // each door's hand counts as its rows went
    std::vector<std::string> presses;
    for (std::size_t i = 2; i + 1 < rows.size(); ++i) {
        const std::vector<std::string>& r = rows[i];
        ASSERT_EQ(r.size(), 8u) << i;
        const std::string& address = r[1];
        ASSERT_TRUE(hand.count(address)) << i << ": " << address;
        if (!r[2].empty()) {  // an answer: the door's hand counts so far beside it
            EXPECT_EQ(r[4], "open");
            EXPECT_EQ(r[5], std::to_string(tally[address].in)) << i;
            EXPECT_EQ(r[6], std::to_string(tally[address].out)) << i;
            answered[address].push_back({std::stoll(r[2]), std::stoll(r[3])});
        } else {
            presses.push_back(address + " " + r[7] + " " + r[5] + " " + r[6]);
            tally[address] = {std::stoll(r[5]), std::stoll(r[6])};
        }
    }
    EXPECT_EQ(presses,
              (std::vector<std::string>{"06 manual_in 1 0", "06 manual_in 2 0", "07 manual_out 0 1",
                                        "07 manual_in 1 1", "08 manual_out 0 1", "08 undo_out 0 0",
                                        "08 manual_in 1 0", "06 manual_out 2 1"}));

    // Every answer each device sent is a row of its door, in order; 14 rounds, one per door each.
    const std::map<std::string, std::vector<Counters>> sent = SentCounters(log);
    fs::remove(log);
    ASSERT_EQ(sent.size(), 3u);
    long long missed = 0;
    long long byHand = 0;
    std::vector<std::map<std::string, std::string>> report = ReportRecords(run.err);
    ASSERT_EQ(report.size(), 4u) << run.err;
    int door = 0;
    for (const auto& [address, answers] : sent) {
        ASSERT_EQ(answers.size(), 14u) << address;
        ASSERT_EQ(answered[address].size(), answers.size()) << address;
        for (std::size_t i = 0; i < answers.size(); ++i) {
            EXPECT_EQ(answered[address][i].in, answers[i].in) << address << " " << i;
            EXPECT_EQ(answered[address][i].out, answers[i].out) << address << " " << i;
        }
        // The sensor's count: the people between the first answer and the last.
        const long long in = answers.back().in - answers.front().in;
        const long long out = answers.back().out - answers.front().out;
        const Counters h = hand.at(address);
        std::map<std::string, std::string> d = report[static_cast<std::size_t>(door)];
        ++door;
        EXPECT_EQ(d["door"], std::to_string(door));
        EXPECT_EQ(d["address"], address);
        EXPECT_EQ(d["in"], std::to_string(in)) << address;
        EXPECT_EQ(d["out"], std::to_string(out)) << address;
        EXPECT_EQ(d["manual_in"], std::to_string(h.in)) << address;
        EXPECT_EQ(d["manual_out"], std::to_string(h.out)) << address;
        EXPECT_EQ(d["answers"], "14");
        missed += std::llabs(in - h.in) + std::llabs(out - h.out);
        byHand += h.in + h.out;
    }
    // The vehicle: Σ|sensor − hand| over every door and direction, over Σ hand.
    const double error = 100.0 * static_cast<double>(missed) / static_cast<double>(byHand);
    EXPECT_EQ(report[3]["doors"], "3");
    EXPECT_EQ(report[3]["manual_in"], "4");
    EXPECT_EQ(report[3]["manual_out"], "2");
    EXPECT_GT(missed, 0) << run.err;  // the sensors counted people the hands did not
    EXPECT_EQ(report[3]["error_both"], Percent(error)) << run.err;
    EXPECT_EQ(report[3]["accuracy_both"], Percent(std::max(0.0, 100.0 - error))) << run.err;
}

// A door nobody answers at: the check runs its rounds, that door and the vehicle have no figure,
// and the exit status says no answer, naming the door.
TEST(CounterctlCheck, ADoorThatNeverAnswers) {
    SimProcess sim({"--devices", "06", "--no-motion", "--counters", "5,3", "--door", "open"});
    ASSERT_FALSE(sim.path().empty()) << "countersim did not start";
    const CliRun run = RunCli(
        {COUNTERCTL_PATH, "--config", NeutralConfig(), "--port", sim.path(), "check", "--address",
         "06,2A", "--count", "3", "--interval", "300", "--timeout", "100", "--json"},
        20000, -1, std::string(), SIGINT, {{0, "1 in\n2 in\n"}});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(run.err, "counterctl: check: door 2 (address 2A) never answered\n");
    std::vector<std::string> lines = Split(run.out, '\n');
    lines.pop_back();  // after the last line end
    ASSERT_FALSE(lines.empty());
    int silent = 0;
    for (const std::string& line : lines) {
        silent += std::regex_search(line, std::regex("^\\{\"time\":\"[-0-9T:.]+Z\",\"address\":"
                                                     "\"2A\",\"state\":\"no_answer\"\\}$"));
    }
    EXPECT_EQ(silent, 3) << run.out;
    EXPECT_EQ(lines.back(),
              "{\"doors\":[{\"door\":1,\"address\":\"06\",\"in\":0,\"out\":0,\"manual_in\":1,"
              "\"manual_out\":0,\"error_in\":100.0,\"error_out\":0.0,\"error_both\":100.0,"
              "\"accuracy_in\":0.0,\"accuracy_out\":100.0,\"accuracy_both\":0.0,\"answers\":3},"
              "{\"door\":2,\"address\":\"2A\",\"in\":0,\"out\":0,\"manual_in\":1,\"manual_out\":0,"
              "\"error_in\":null,\"error_out\":null,\"error_both\":null,\"accuracy_in\":null,"
              "\"accuracy_out\":null,\"accuracy_both\":null,\"answers\":0}],"
              "\"vehicle\":{\"doors\":2,\"in\":0,\"out\":0,\"manual_in\":2,\"manual_out\":0,"
              "\"error_in\":null,\"error_out\":null,\"error_both\":null,\"accuracy_in\":null,"
              "\"accuracy_out\":null,\"accuracy_both\":null}}");
}

// Ctrl+C ends a check without --count normally: the report follows the lines, exit status 0;
// standard input is still open then (its reader waits on it), which holds nothing up.
TEST(CounterctlCheck, CtrlCIsTheNormalEnd) {
    SimProcess sim({"--no-motion", "--address", "6", "--counters", "10,20"});
    ASSERT_FALSE(sim.path().empty()) << "countersim did not start";
    const CliRun run = RunCli({COUNTERCTL_PATH, "--config", NeutralConfig(), "--port", sim.path(),
                               "check", "--address", "06"},
                              20000, 1500, std::string(), SIGINT,
                              {{0, "1 in\n1 out\n06 out\n"}, {15000, "1 in\n"}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(std::regex_search(
        run.out,
        std::regex("(^|\\n)[-0-9T:.]+Z  address 06  in 10  out 20  door (open|closed)\\n")))
        << run.out;
    std::vector<std::map<std::string, std::string>> report = ReportRecords(
        run.out.substr(run.out.find("\n\n") == std::string::npos ? 0 : run.out.find("\n\n")));
    ASSERT_EQ(report.size(), 2u) << run.out;
    EXPECT_EQ(report[0]["manual_in"], "1");
    EXPECT_EQ(report[0]["manual_out"], "2");
    EXPECT_EQ(report[0]["in"], "0");
    EXPECT_EQ(report[1]["accuracy_both"], "0.0 %");  // 3 counted by hand, none by the sensor
    EXPECT_EQ(report[1]["error_in"], "100.0 %");
}

}  // namespace
