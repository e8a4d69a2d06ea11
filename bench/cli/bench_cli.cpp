// counterctl's figures against floors measured in the same run (no Qt here, so the floor carries
// no library start-up):
//   bench_cli start DEVICE COUNTERCTL [COUNT]   process start to result of `counterctl counters`
//       against a minimal termios client process doing the same exchange, and the bare termios
//       round trip inside one process;
//   bench_cli scan DEVICE COUNTERCTL TIMEOUT_MS BAUD ANSWERS   a full scan at BAUD 8N2 with its
//       default time-out (TIMEOUT_MS) against (255 - ANSWERS) x time-out + the wire time of
//       ANSWERS 40-byte answers;
//   bench_cli client DEVICE                      the minimal client itself (one exchange).
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

const unsigned char kRequest[] = {0x11, 0xFF, 0x01, 0x3E};  // read counters, broadcast
constexpr int kAnswerLength = 9;

double NowUs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

int OpenRaw(const char* device) {
    const int fd = ::open(device, O_RDWR | O_NOCTTY);
    if (fd < 0) {
        return -1;
    }
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    ::cfsetspeed(&t, B19200);
    t.c_cflag |= CSTOPB;
    ::tcsetattr(fd, TCSANOW, &t);
    return fd;
}

// write, poll, read until the whole answer is there (1 s at most).
bool RoundTrip(int fd) {
    if (::write(fd, kRequest, sizeof kRequest) != static_cast<ssize_t>(sizeof kRequest)) {
        return false;
    }
    unsigned char buf[64];
    int got = 0;
    while (got < kAnswerLength) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0) {
            return false;
        }
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) {
            return false;
        }
        got += static_cast<int>(n);
    }
    return true;
}

// Runs a program to its end with standard output and error discarded; its wall time in us, or
// a negative number when it failed.
double TimeProcess(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const double start = NowUs();
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return -1;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double took = NowUs() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
}

int Client(const char* device) {
    const int fd = OpenRaw(device);
    if (fd < 0) {
        return 2;
    }
    const bool ok = RoundTrip(fd);
    ::close(fd);
    return ok ? 0 : 3;
}

int Start(const char* self, const char* device, const char* counterctl, int count) {
    std::vector<double> inProcess;
    const int fd = OpenRaw(device);
    if (fd < 0) {
        std::perror("open");
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        const double t = NowUs();
        if (!RoundTrip(fd)) {
            std::fprintf(stderr, "raw round trip failed\n");
            return 1;
        }
        inProcess.push_back(NowUs() - t);
    }
    ::close(fd);
    std::vector<double> client;
    std::vector<double> cli;
    // Interleaved, so both see the same machine load.
    for (int i = 0; i < count; ++i) {
        const double c = TimeProcess({self, "client", device});
        const double k = TimeProcess({counterctl, "--port", device, "counters"});
        if (c < 0 || k < 0) {
            std::fprintf(stderr, "a run failed (client %.0f, counterctl %.0f)\n", c, k);
            return 1;
        }
        client.push_back(c);
        cli.push_back(k);
    }
    const double floor = Median(client);
    const double measured = Median(cli);
    std::printf("%-50s %12s\n", "path (median of runs)", "ms");
    std::printf("%-50s %12.3f\n", "termios round trip inside one process (floor)",
                Median(inProcess) / 1000);
    std::printf("%-50s %12.3f\n", "termios client process: start to result (floor)", floor / 1000);
    std::printf("%-50s %12.3f\n", "counterctl counters: start to result", measured / 1000);
    std::printf("%-50s %12.3f\n", "difference counterctl - client process",
                (measured - floor) / 1000);
    std::printf("%-50s %12.2f\n", "ratio counterctl / client process", measured / floor);
    return 0;
}

int Scan(const char* device, const char* counterctl, int timeoutMs, int baud, int answers) {
    // The line settings are given so that the scan runs with its default time-out for them,
    // which timeoutMs states.
    const double took =
        TimeProcess({counterctl, "--port", device, "--baud", std::to_string(baud), "--data-bits",
                     "8", "--parity", "none", "--stop-bits", "2", "scan"});
    if (took < 0) {
        std::fprintf(stderr, "scan failed\n");
        return 1;
    }
    const double wireMs = answers * 40.0 * 11.0 * 1000.0 / baud;  // 8N2: 11 bits a byte
    const double floorMs = (255 - answers) * static_cast<double>(timeoutMs) + wireMs;
    std::printf("%-50s %12s\n", "scan of 00..FE", "ms");
    std::printf("%-50s %12.1f\n", "floor: 252 x time-out + 3 answers' wire time", floorMs);
    std::printf("%-50s %12.1f\n", "counterctl scan, start to end", took / 1000);
    std::printf("%-50s %12.3f\n", "ratio (must be <= 1.1)", took / 1000 / floorMs);
    return took / 1000 / floorMs <= 1.1 ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "client" && argc == 3) {
        return Client(argv[2]);
    }
    if (mode == "start" && argc >= 4) {
        return Start(argv[0], argv[2], argv[3], argc > 4 ? std::max(1, std::atoi(argv[4])) : 50);
    }
    if (mode == "scan" && argc == 7) {
        return Scan(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
    }
    std::fprintf(stderr,
                 "usage: %s start DEVICE COUNTERCTL [COUNT] | scan DEVICE COUNTERCTL TIMEOUT_MS "
                 "BAUD ANSWERS | client DEVICE\n",
                 argv[0]);
    return 2;
}
