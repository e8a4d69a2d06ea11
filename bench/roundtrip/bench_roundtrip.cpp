// Round-trip latency over a pseudo-terminal: the program's own path (request button -> port ->
// device -> receiver -> window updated) against a minimal raw-termios client sending the same
// frame to the same device; the program with its traffic log off, recording with the window
// closed, and recording with the window shown. Prints median and 99th percentile of each and
// their ratios.
//
//   bench_roundtrip DEVICE [COUNT]
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "AppSetup.h"
#include "AppWindows.h"
#include "ErrorDisplay.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"
#include "TTrafficLogFrm.h"
#include "TrafficLog.h"

namespace {

// Only the raw client sends this array; the program builds its own request in Button4Click. The
// ratios compare like with like only while both put the same frame on the line.
const unsigned char kRequest[] = {0x11, 0xFF, 0x01, 0x3E};
// The raw client counts bytes up to this number and never looks at their values. If the device's
// answer were shorter, every exchange would run into the poll timeout.
constexpr int kAnswerLength = 9;

struct Stats {
    double median;
    double p99;
};

// Takes its own copy, so sorting leaves the caller's samples in order. The input must not be
// empty, since size() - 1 is unsigned; main calls it only after checking that every run holds
// count samples.
Stats Summarise(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    const auto at = [&](double q) {
        // The cast rounds down to an existing sample, with no interpolation: for 1000 samples, 0.5
        // * 999 = 499.5 gives index 499 and 0.99 * 999 = 989.01 gives index 989.
        const std::size_t i = static_cast<std::size_t>(q * static_cast<double>(us.size() - 1));
        return us[i];
    };
    return {at(0.5), at(0.99)};
}

// write, poll, read until the whole answer is there.
std::vector<double> RawClient(const char* device, int count) {
    // On any failure the samples gathered so far are returned; main recognises the failure by
    // their number being below count.
    std::vector<double> samples;
    const int fd = ::open(device, O_RDWR | O_NOCTTY);
    if (fd < 0) {
        std::perror("open");
        return samples;
    }
    // Raw mode keeps the terminal layer from holding bytes back until a newline or altering them.
    // The flush drops bytes left from earlier use, which would otherwise count towards the first
    // answer.
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    ::cfsetspeed(&t, B19200);
    ::tcsetattr(fd, TCSANOW, &t);
    ::tcflush(fd, TCIOFLUSH);
    unsigned char buf[256];
    for (int i = 0; i < count; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (::write(fd, kRequest, sizeof kRequest) != static_cast<ssize_t>(sizeof kRequest)) {
            break;
        }
        // An answer may arrive in pieces, for example 4 bytes and then 5, so the count runs across
        // reads and starts again for each exchange.
        int got = 0;
        while (got < kAnswerLength) {
            pollfd p{fd, POLLIN, 0};
            // The 1000 ms limit applies to each wait for a piece, not to the whole answer; a
            // timeout (0) and an error (-1) both end the wait.
            if (::poll(&p, 1, 1000) <= 0) {
                break;
            }
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) {
                break;
            }
            got += static_cast<int>(n);
        }
        if (got < kAnswerLength) {
            std::fprintf(stderr, "raw client: no answer\n");
            break;
        }
        samples.push_back(static_cast<double>(clock.nsecsElapsed()) / 1000.0);
    }
    ::close(fd);
    return samples;
}

// How the traffic log stands during a program run.
enum LogMode { kLogOff, kLogRecording, kLogShown, kLogModes };
// Indexed by LogMode, so the order must follow the enumerators; kLogModes is their count, not a
// mode.
const char* const kLogModeNames[kLogModes] = {"program, log off (floor)", "program, log recording",
                                              "program, log window shown"};

// The program: "Прочитать" pressed, until the receiver has applied the answer. The three ways of
// running the traffic log take turns in blocks of 50 exchanges, so a drift of the machine's load
// falls on all three alike.
std::vector<std::vector<double>> Program(const QString& device, int count) {
    // Sized up front, so that even an early return gives main three vectors to index when it
    // reports an incomplete run.
    std::vector<std::vector<double>> samples(kLogModes);
    int boxes = 0;
    // Boxes are counted here, and the first one ends all the measuring loops below through their
    // boxes == 0 conditions.
    MessageBoxes::SetInterceptor([&boxes](const MessageBoxes::Request&) { ++boxes; });
    // Declared before the window, so it is destroyed after it and the settings file exists for the
    // window's whole life.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config.ini"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) {
        return samples;
    }
    f.write("[PORT NAMES]\nCOM1=" + device.toLocal8Bit() + "\n");
    // QFile buffers what is written, so the file is closed before the window is given its path.
    f.close();
    TConfigUtilFrm window(nullptr, config);
    TCounterFrm counters(&window);
    LinkWindows(&window, &counters);
    window.show();
    QCoreApplication::processEvents();
    if (!window.ComPort->PortOpen()) {
        std::fprintf(stderr, "program: port did not open\n");
        return samples;
    }
    window.TrafficLogItemClick();  // created once, then shown or hidden
    constexpr int kBlock = 50;
    // With count = 120 the blocks start at 0, 50 and 100; the last is cut to 20 exchanges by
    // std::min, and each mode still ends with 120 samples.
    for (int done = 0; done < count && boxes == 0; done += kBlock) {
        for (int mode = 0; mode < kLogModes && boxes == 0; ++mode) {
            // The mode is switched and its pending events handled before the clock starts, so that
            // work is kept out of the block's first sample.
            window.Traffic()->SetRecording(mode != kLogOff);
            window.TrafficLogWindow()->setVisible(mode == kLogShown);
            QCoreApplication::processEvents();
            for (int i = done; i < std::min(count, done + kBlock) && boxes == 0; ++i) {
                QElapsedTimer clock;
                clock.start();
                window.Button4Click();
                // TimerAnswer going inactive is taken as the end of the exchange.
                // WaitForMoreEvents sleeps until something happens instead of spinning.
                while (window.TimerAnswer->isActive() && boxes == 0) {
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                }
                // An exchange interrupted by a box leaves no sample, so main sees the run as
                // incomplete.
                if (boxes == 0) {
                    samples[mode].push_back(static_cast<double>(clock.nsecsElapsed()) / 1000.0);
                }
            }
        }
    }
    if (boxes != 0) {
        std::fprintf(stderr, "program: %d message box(es), stopped\n", boxes);
    }
    UnlinkWindows();
    MessageBoxes::SetInterceptor(nullptr);
    return samples;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DEVICE [COUNT]\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    SetUpApplication();
    // Zero, a negative number or text that atoi reads as 0 becomes 1, so a complete run has at
    // least one sample to summarise.
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;
    const QString device = QString::fromLocal8Bit(argv[1]);

    // The raw client runs first and closes the device before the program opens it, so the two
    // never compete for the answers.
    const std::vector<double> raw = RawClient(argv[1], count);
    const std::vector<std::vector<double>> prog = Program(device, count);
    bool complete = raw.size() == static_cast<std::size_t>(count);
    for (const std::vector<double>& p : prog) {
        complete = complete && p.size() == static_cast<std::size_t>(count);
    }
    if (!complete) {
        std::fprintf(stderr, "incomplete run: raw %zu, program %zu/%zu/%zu of %d\n", raw.size(),
                     prog[0].size(), prog[1].size(), prog[2].size(), count);
        return 1;
    }
    const Stats r = Summarise(raw);
    const std::string n = " (" + std::to_string(count) + ")";
    std::printf("%-40s %12s %12s\n", "path (n = exchanges)", "median us", "p99 us");
    std::printf("%-40s %12.1f %12.1f\n", ("raw termios client" + n).c_str(), r.median, r.p99);
    std::vector<Stats> p;
    for (int mode = 0; mode < kLogModes; ++mode) {
        // Appended in mode order, which lets the ratios below index p by enumerator.
        p.push_back(Summarise(prog[mode]));
        std::printf("%-40s %12.1f %12.1f\n", (kLogModeNames[mode] + n).c_str(), p[mode].median,
                    p[mode].p99);
    }
    // Above 1 the program is slower than the raw client: medians of 300 and 200 us would print
    // 1.50.
    std::printf("%-40s %12.2f %12.2f\n", "ratio program (log off) / raw",
                p[kLogOff].median / r.median, p[kLogOff].p99 / r.p99);
    std::printf("%-40s %12.3f %12.3f\n", "ratio log recording / log off",
                p[kLogRecording].median / p[kLogOff].median, p[kLogRecording].p99 / p[kLogOff].p99);
    std::printf("%-40s %12.3f %12.3f\n", "ratio window shown / log recording",
                p[kLogShown].median / p[kLogRecording].median,
                p[kLogShown].p99 / p[kLogRecording].p99);
    return 0;
}
