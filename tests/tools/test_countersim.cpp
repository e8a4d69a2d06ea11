// countersim as a program: the frames it answers on its pseudo-terminal, and its line behaviour
// options. Expected answers are written out byte for byte (CRC-8/MAXIM worked out separately).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Cp1251.h"
#include "FrameMeaning.h"
#include "ParamName.h"
#include "SimProcess.h"
#include "Version.h"

namespace fs = std::filesystem;

namespace {

// How long a request that must stay unanswered is given (answers come within milliseconds).
constexpr int kNoAnswerMs = 300;
// An upper bound, not a delay that is expected: the slowest answer asked for here, the 400 ms of
// --late, has to fit inside it. The waits for a hang-up and for the program's end use it too.
constexpr int kAnswerMs = 3000;

// CRC-8/MAXIM, bit by bit (reflected polynomial 0x8C), for checks of whole frames.
unsigned Crc(const Bytes& b) {
    // Starting from 0 with no final inversion gives the property the tests rely on: running over a
    // frame together with its own CRC byte ends at 0.
    unsigned crc = 0;
    for (const char c : b) {
        // Plain char may be signed; without the cast a byte such as 0xFF would be sign-extended
        // and set bits above the low eight, which the shifts would then bring down into the
        // result.
        crc ^= static_cast<unsigned char>(c);
        for (int i = 0; i < 8; ++i) {
            // The lowest bit decides whether the polynomial is mixed in after the shift. For the
            // single byte 0x01 the steps are 8C, 46, 23, 9D, C2, 61, BC, 5E, so its CRC is 0x5E;
            // feeding 0x5E next gives 0x5E ^ 0x5E = 0.
            crc = (crc & 1) ? (crc >> 1) ^ 0x8C : crc >> 1;
        }
    }
    return crc;
}

std::string TempPath(const std::string& name) {
    // The process id keeps test programs running at the same time apart. Within one process the
    // same name gives the same path, so tests must pass different names. Nothing is created here.
    return (fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))).string();
}

struct Exchange {
    Bytes request;
    Bytes answer;  // empty: no answer
};

// One run of the program: the exchanges go to the same process in order, so a row can check that
// an earlier request changed what a later one answers.
struct SequenceCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<Exchange> exchanges;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SequenceCase; without it a failing row would be shown as raw bytes.
void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name << ":";
    for (const std::string& arg : c.args) {
        *os << ' ' << arg;
    }
    *os << " (" << c.exchanges.size() << " exchanges)";
}

class CountersimSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(CountersimSequence, AnswersAsTheDevice) {
    const SequenceCase& c = GetParam();
    // A fresh process for each row: addresses, counters and settings changed by one row cannot
    // reach the next.
    SimProcess sim(c.args);
    ASSERT_FALSE(sim.path().empty());
    const int fd = sim.open();
    ASSERT_GE(fd, 0);
    for (std::size_t i = 0; i < c.exchanges.size(); ++i) {
        const Exchange& ex = c.exchanges[i];
        ASSERT_TRUE(SimProcess::Write(fd, ex.request));
        // Where silence is expected, one byte is asked for, so a passing exchange costs the whole
        // 300 ms. Otherwise exactly the expected length is asked for, which leaves surplus bytes
        // on the line for a later read to find.
        const Bytes got = ex.answer.empty() ? SimProcess::Read(fd, 1, kNoAnswerMs)
                                            : SimProcess::Read(fd, ex.answer.size(), kAnswerMs);
        EXPECT_EQ(HexBytes(got), HexBytes(ex.answer))
            << "exchange " << i << ": " << HexBytes(ex.request);
    }
    // Nothing more than the answers (an extra byte would have spoilt the next exchange above).
    EXPECT_EQ(HexBytes(SimProcess::Read(fd, 1, kNoAnswerMs)), "");
    // Being told to stop is a normal end, so the exit status must be 0.
    EXPECT_EQ(sim.stop(), 0);
}

// Values that can be recognised in an answer: 1280 is 0x0500 and 4096 is 0x1000, sent low byte
// first as 00 05 00 10. The byte after them is the door, 00 closed and 01 open. Without
// --no-motion and a fixed door these bytes could change between exchanges.
const std::vector<std::string> kFixed = {"--counters", "1280,4096", "--no-motion", "--door",
                                         "closed"};

// Requests are 0x11, address, command, any data, CRC; answers start with 0x1E and carry the
// device's own address even when 0xFF was asked. Two-byte settings go low byte first: the jitter
// answer 0A 00 is 10, and 2D 01 is 45 with 1 in the second byte.
INSTANTIATE_TEST_SUITE_P(
    Table, CountersimSequence,
    ::testing::Values(
        SequenceCase{"Counters",
                     kFixed,
                     {
                         {B({0x11, 0x05, 0x01, 0x40}),
                          B({0x1E, 0x05, 0x01, 0x00, 0x05, 0x00, 0x10, 0x00, 0x7E})},
                         // the broadcast address reaches it, another address does not
                         {B({0x11, 0xFF, 0x01, 0x3E}),
                          B({0x1E, 0x05, 0x01, 0x00, 0x05, 0x00, 0x10, 0x00, 0x7E})},
                         {B({0x11, 0x06, 0x01, 0x15}), Bytes()},
                         // read with reset answers the values, then zeroes them
                         {B({0x11, 0x05, 0x02, 0xA2}),
                          B({0x1E, 0x05, 0x02, 0x00, 0x05, 0x00, 0x10, 0x00, 0x27})},
                         {B({0x11, 0x05, 0x01, 0x40}),
                          B({0x1E, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x13})},
                     }},
        SequenceCase{"DoorOpen",
                     {"--counters", "1280,4096", "--no-motion", "--door", "open"},
                     {{B({0x11, 0x05, 0x01, 0x40}),
                       B({0x1E, 0x05, 0x01, 0x00, 0x05, 0x00, 0x10, 0x01, 0x20})}}},
        SequenceCase{
            "Address",
            kFixed,
            {
                {B({0x11, 0xFF, 0x11, 0x00, 0x4D}), B({0x1E, 0x05, 0x11, 0x05, 0x0F})},
                // a new address: answered under it, the old one is no longer its own
                {B({0x11, 0xFF, 0x10, 0x07, 0x0A}), B({0x1E, 0x07, 0x10, 0x07, 0x38})},
                {B({0x11, 0x05, 0x21, 0x00, 0x00, 0x0F}), Bytes()},
                {B({0x11, 0x07, 0x21, 0x00, 0x00, 0x08}), B({0x1E, 0x07, 0x21, 0x0A, 0x00, 0x80})},
                {B({0x11, 0xFF, 0x11, 0x00, 0x4D}), B({0x1E, 0x07, 0x11, 0x07, 0xFC})},
            }},
        SequenceCase{"OwnAddressOption",
                     {"--address", "0x2A", "--no-motion"},
                     {{B({0x11, 0x2A, 0x01, 0x99}),
                       B({0x1E, 0x2A, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBE})},
                      {B({0x11, 0x05, 0x01, 0x40}), Bytes()}}},
        SequenceCase{
            "Jitter",
            kFixed,
            {
                {B({0x11, 0x05, 0x21, 0x00, 0x00, 0x0F}), B({0x1E, 0x05, 0x21, 0x0A, 0x00, 0x87})},
                {B({0x11, 0x05, 0x20, 0x2D, 0x01, 0xB2}), B({0x1E, 0x05, 0x20, 0x2D, 0x01, 0xDD})},
                {B({0x11, 0x05, 0x21, 0x00, 0x00, 0x0F}), B({0x1E, 0x05, 0x21, 0x2D, 0x01, 0x76})},
            }},
        SequenceCase{"Sensitivity",
                     kFixed,
                     {
                         // sensitivity 100 travels as 255 - 100 = 0x9B
                         {B({0x11, 0x05, 0x23, 0x00, 0x16}), B({0x1E, 0x05, 0x23, 0x9B, 0xBD})},
                         {B({0x11, 0x05, 0x22, 0xFF, 0xE7}), B({0x1E, 0x05, 0x22, 0xFF, 0x7D})},
                         {B({0x11, 0x05, 0x23, 0x00, 0x16}), B({0x1E, 0x05, 0x23, 0xFF, 0xB9})},
                     }},
        SequenceCase{"DamagedAndForeignBytes",
                     kFixed,
                     {
                         // line noise before a request is skipped
                         {B({0x00, 0x55, 0x11, 0x05, 0x01, 0x40}),
                          B({0x1E, 0x05, 0x01, 0x00, 0x05, 0x00, 0x10, 0x00, 0x7E})},
                         {B({0x11, 0x05, 0x01, 0x41}), Bytes()},  // bad CRC
                         {B({0x11, 0x05, 0x05, 0x21}), Bytes()},  // unknown command
                         {B({0x11, 0x05, 0x01, 0x40}),
                          B({0x1E, 0x05, 0x01, 0x00, 0x05, 0x00, 0x10, 0x00, 0x7E})},
                         // two requests in one write: two answers
                         {B({0x11, 0x05, 0x23, 0x00, 0x16, 0x11, 0xFF, 0x11, 0x00, 0x4D}),
                          B({0x1E, 0x05, 0x23, 0x9B, 0xBD, 0x1E, 0x05, 0x11, 0x05, 0x0F})},
                     }}),
    RowName());

TEST(Countersim, DescriptionIsThirtyFiveBytesOfCodePage1251) {
    SimProcess sim({});
    const int fd = sim.open();
    ASSERT_GE(fd, 0);
    // This request has no data byte: 0x02 is already the CRC of the three bytes before it.
    ASSERT_TRUE(SimProcess::Write(fd, B({0x11, 0xFF, 0x2F, 0x02})));
    const Bytes got = SimProcess::Read(fd, 40, kAnswerMs);
    // Has to end the test on a short answer, because the substr calls and got[39] below need all
    // 40 bytes: 4 of header, 35 of text and 1 of CRC.
    ASSERT_EQ(got.size(), 40u) << HexBytes(got);
    EXPECT_EQ(SimProcess::Read(fd, 1, kNoAnswerMs), Bytes());
    EXPECT_EQ(HexBytes(got.substr(0, 4)), HexBytes(B({0x1E, 0x05, 0x2F, 0x00})));
    // The text itself is 33 characters, one byte each in this code page; the two blanks at the end
    // fill the field to 35.
    EXPECT_EQ(Cp1251ToUtf8(got.substr(4, 35)), "Датчик пассажиропотока, симулятор  ");
    EXPECT_EQ(Crc(got), 0u);
    // Pins the checksum as a literal, so the frame is not judged by the helper above alone.
    EXPECT_EQ(static_cast<unsigned char>(got[39]), 0x11);
}

// On Linux the master side of a pseudo-terminal sees a hang-up when the last descriptor of the
// slave is closed. The program must take that as a pause and serve the next opener.
TEST(Countersim, KeepsAnsweringAfterTheDeviceIsClosedAndReopened) {
    SimProcess sim({"--no-motion"});
    for (int round = 0; round < 3; ++round) {
        const int fd = sim.open();
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(SimProcess::Write(fd, B({0x11, 0xFF, 0x11, 0x00, 0x4D})));
        EXPECT_EQ(HexBytes(SimProcess::Read(fd, 5, kAnswerMs)),
                  HexBytes(B({0x1E, 0x05, 0x11, 0x05, 0x0F})));
        // Closed before the next round opens the device again, so that no descriptor of this test
        // bridges the gap.
        sim.close(fd);
    }
    EXPECT_EQ(sim.stop(SIGINT), 0);
}

// ---- line behaviour options ----

const Bytes kReadAddress = B({0x11, 0xFF, 0x11, 0x00, 0x4D});
// The fourth byte is the address as data and the last is the CRC. The request goes to the
// broadcast address, so it suits any test that runs one device.
const Bytes kAddressAnswer = B({0x1E, 0x05, 0x11, 0x05, 0x0F});

// The first read gives up after 200 ms, half of the delay, which leaves room for scheduling before
// the answer is due at 400 ms.
TEST(CountersimOptions, LateAnswersAfterTheDelay) {
    SimProcess sim({"--late", "400"});
    const int fd = sim.open();
    ASSERT_TRUE(SimProcess::Write(fd, kReadAddress));
    // A late answer can only come later than asked, never earlier.
    EXPECT_EQ(SimProcess::Read(fd, 1, 200), Bytes());
    EXPECT_EQ(HexBytes(SimProcess::Read(fd, 5, kAnswerMs)), HexBytes(kAddressAnswer));
}

// Only the device named answers late; a device asked after it answers first.
TEST(CountersimOptions, LateForOneDeviceOfABus) {
    // Addresses are hexadecimal without a prefix, so 11 is the device at 0x11 and not at 17.
    SimProcess sim({"--devices", "05,11", "--late", "11=400"});
    const int fd = sim.open();
    ASSERT_TRUE(SimProcess::Write(fd, B({0x11, 0x11, 0x11, 0x00, 0x7E})));
    ASSERT_TRUE(SimProcess::Write(fd, B({0x11, 0x05, 0x11, 0x00, 0xAA})));
    // The slow device was asked first, yet the device at 05 must be heard within these 200 ms.
    EXPECT_EQ(HexBytes(SimProcess::Read(fd, 5, 200)), "1E 05 11 05 0F");
    // Together with the read above this ends about 300 ms after the requests at the latest, still
    // short of the 400 ms, so silence is the right result.
    EXPECT_EQ(SimProcess::Read(fd, 1, 100), Bytes());
    EXPECT_EQ(HexBytes(SimProcess::Read(fd, 5, kAnswerMs)), "1E 11 11 11 27");
}

TEST(CountersimOptions, SilentNeverAnswers) {
    SimProcess sim({"--silent"});
    const int fd = sim.open();
    ASSERT_TRUE(SimProcess::Write(fd, kReadAddress));
    EXPECT_EQ(SimProcess::Read(fd, 1, kNoAnswerMs), Bytes());
}

TEST(CountersimOptions, BadCrcSpoilsOnlyTheCrcByte) {
    SimProcess sim({"--bad-crc"});
    const int fd = sim.open();
    ASSERT_TRUE(SimProcess::Write(fd, kReadAddress));
    const Bytes got = SimProcess::Read(fd, 5, kAnswerMs);
    // Stops here on a short answer, since got[4] is read below.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got.substr(0, 4), kAddressAnswer.substr(0, 4));
    EXPECT_NE(got[4], kAddressAnswer[4]);
    // Follows from a changed last byte after an intact head: the sum over the first four bytes is
    // 0x0F, and XOR with anything else leaves a remainder.
    EXPECT_NE(Crc(got), 0u);
}

TEST(CountersimOptions, NoiseBeforeTheAnswerHoldsNoStartByte) {
    // The fixed seed makes the noise repeatable, so a failure can be run again with the same
    // options.
    SimProcess sim({"--noise", "300", "--seed", "7"});
    const int fd = sim.open();
    ASSERT_TRUE(SimProcess::Write(fd, kReadAddress));
    // 300 bytes of noise and 5 of answer; the read after it checks that no noise follows the
    // answer.
    const Bytes got = SimProcess::Read(fd, 305, kAnswerMs);
    ASSERT_EQ(got.size(), 305u);
    EXPECT_EQ(SimProcess::Read(fd, 1, kNoAnswerMs), Bytes());
    // 0x1E opens an answer, so noise without it lets a reader that looks for the start byte find
    // the real frame at offset 300.
    EXPECT_EQ(got.substr(0, 300).find('\x1E'), Bytes::npos);
    EXPECT_EQ(HexBytes(got.substr(300)), HexBytes(kAddressAnswer));
}

TEST(CountersimOptions, RawNoiseMayHoldAnyByte) {
    SimProcess sim({"--raw-noise", "2000", "--seed", "7"});
    const int fd = sim.open();
    ASSERT_TRUE(SimProcess::Write(fd, kReadAddress));
    const Bytes got = SimProcess::Read(fd, 2005, kAnswerMs);
    ASSERT_EQ(got.size(), 2005u);
    EXPECT_EQ(SimProcess::Read(fd, 1, kNoAnswerMs), Bytes());
    // 2000 random bytes without one 0x1E would be a broken generator (chance below 0.0005 %).
    EXPECT_NE(got.substr(0, 2000).find('\x1E'), Bytes::npos);
    // Since the noise may itself hold 0x1E, the answer is located by its offset and not by
    // searching for the start byte.
    EXPECT_EQ(HexBytes(got.substr(2000)), HexBytes(kAddressAnswer));
}

TEST(CountersimOptions, SplitSendsTheAnswerInPieces) {
    SimProcess sim({"--split", "3", "--gap", "150"});
    const int fd = sim.open();
    ASSERT_TRUE(SimProcess::Write(fd, kReadAddress));
    int reads = 0;
    // Read joins the pieces and reports through its last argument how many reads that took. The
    // bytes must be the same as for an unsplit answer.
    const Bytes got = SimProcess::Read(fd, 5, kAnswerMs, &reads);
    EXPECT_EQ(HexBytes(got), HexBytes(kAddressAnswer));
    EXPECT_GE(reads, 2);  // pieces 150 ms apart do not arrive as one
}

TEST(CountersimOptions, VanishAfterClosesTheDeviceAndTheProgram) {
    const std::string link = TempPath("countersim-vanish");
    SimProcess sim({"--vanish-after", "2", "--link", link});
    const int fd = sim.open();
    ASSERT_GE(fd, 0);
    // Both answers must still arrive whole; the device goes after the second one, not in place of
    // it.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(SimProcess::Write(fd, kReadAddress));
        EXPECT_EQ(HexBytes(SimProcess::Read(fd, 5, kAnswerMs)), HexBytes(kAddressAnswer)) << i;
    }
    // The reader sees the device go: a hang-up, and reads that fail or end.
    pollfd p{fd, POLLIN, 0};
    // poll reports POLLHUP in revents even though only POLLIN was asked for, so this wakes on the
    // hang-up without data.
    ASSERT_EQ(::poll(&p, 1, kAnswerMs), 1);
    EXPECT_TRUE(p.revents & POLLHUP);
    char c;
    // Both 0 (end of file) and -1 (an error) count as gone.
    EXPECT_LE(::read(fd, &c, 1), 0);
    EXPECT_EQ(sim.waitExit(kAnswerMs), 0);
    // symlink_status looks at the link itself. A plain exists(link) follows it, and with the
    // device gone it would say false even if the link had been left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST(CountersimOptions, LinkReplacesAStaleLinkAndGoesAtTheEnd) {
    const std::string link = TempPath("countersim-link");
    // Clears what an aborted run with the same process id may have left, because create_symlink
    // throws when the path exists.
    fs::remove(link);
    fs::create_symlink("/nonexistent/old-tty", link);
    SimProcess sim({"--link", link});
    ASSERT_FALSE(sim.path().empty());
    ASSERT_TRUE(fs::is_symlink(link));
    // The link must lead to the very device path the program announced, not to the old target.
    EXPECT_EQ(fs::read_symlink(link).string(), sim.path());
    EXPECT_EQ(sim.stop(SIGTERM), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST(CountersimOptions, LinkNeverReplacesARegularFile) {
    const std::string link = TempPath("countersim-file");
    { std::ofstream(link) << "mine"; }
    // The stream above lives in its own block, so the text is written and the file closed before
    // the program starts.
    SimProcess sim({"--link", link});
    EXPECT_TRUE(sim.path().empty());
    // Status 1 is a refusal while running; a command line that cannot be parsed ends with 2.
    EXPECT_EQ(sim.waitExit(kAnswerMs), 1);
    std::ifstream in(link);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "mine");
    fs::remove(link);
}

TEST(CountersimOptions, MaxSecondsEndsTheProgram) {
    SimProcess sim({"--max-seconds", "1"});
    ASSERT_FALSE(sim.path().empty());
    // Allows 4 seconds beyond the limit for a slow machine. Ending too early is not checked.
    EXPECT_EQ(sim.waitExit(5000), 0);
}

// What countersim prints on standard output with these arguments; status gets the wait status.
std::string OutputOf(const std::string& args, int& status) {
    std::string text;
    // popen goes through the shell, which splits args into words. Standard error is not captured.
    FILE* p = ::popen((std::string(COUNTERSIM_PATH) + " " + args).c_str(), "r");
    if (p == nullptr) {
        // Not a status of success, so callers that expect 0 fail when the program could not be
        // started.
        status = -1;
        return text;
    }
    char buf[512];
    // A line longer than the buffer arrives in several parts, which appending joins again.
    while (std::fgets(buf, sizeof buf, p) != nullptr) {
        text += buf;
    }
    // Called after reading to the end: closing the pipe sooner could kill a program still writing.
    // The result is a wait status, and 0 means a normal exit with code 0.
    status = ::pclose(p);
    return text;
}

TEST(CountersimOptions, HelpNamesEveryOption) {
    int status = -1;
    const std::string text = OutputOf("--help", status);
    EXPECT_EQ(status, 0);
    for (const char* opt :
         {"--address", "--counters", "--no-motion",    "--door",        "--jitter", "--sensitivity",
          "--seed",    "--late",     "--silent",       "--bad-crc",     "--noise",  "--raw-noise",
          "--split",   "--gap",      "--vanish-after", "--max-seconds", "--link",   "--verbose",
          "--help",    "--version",  "--late A=MS"}) {
        // A plain substring search. --noise is not satisfied by --raw-noise, which has a single
        // dash before the word; --late A=MS asks for the per-device form as well.
        EXPECT_NE(text.find(opt), std::string::npos) << opt;
    }
}

// The first line names the program and the project's version (help2man reads it for the man page).
TEST(CountersimOptions, VersionPrintsNameAndVersion) {
    int status = -1;
    // The comparison covers the whole output, so an extra line fails too. The version macro must
    // be a string literal, as it is joined to its neighbours at compile time.
    EXPECT_EQ(OutputOf("--version", status), "countersim " CONFIGUTIL_VERSION "\n");
    EXPECT_EQ(status, 0);
}

TEST(CountersimOptions, BadCommandLineExitsWithTwo) {
    for (const char* args :
         {" --late", " --address 256", " --counters 1", " --bogus", " --split 0", " --silent=1"}) {
        // The arguments begin with a blank because they are appended straight to the program's
        // path. The error text is thrown away here; the exit code is what counts.
        const std::string cmd = std::string(COUNTERSIM_PATH) + args + " 2>/dev/null";
        const int status = std::system(cmd.c_str());
        // WEXITSTATUS means something only after a normal exit, so a crash has to be ruled out
        // first.
        ASSERT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    }
}

}  // namespace
