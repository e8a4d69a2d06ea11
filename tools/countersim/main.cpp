// countersim: a simulated passenger counter on a pseudo-terminal (see --help).
//
// The program holds a descriptor of the slave side itself, so the pseudo-terminal stays usable
// while a program under test closes and reopens the device (without it the master would report a
// hang-up on every poll). Everything runs in one poll loop; nothing busy-waits.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "CounterBus.h"
#include "FrameMeaning.h"
#include "Language.h"
#include "PtySpeed.h"
#include "SimOptions.h"
#include "TrCore.h"
#include "Translations.h"
#include "Version.h"

namespace {

// "countersim: " and the message on standard error.
void Error(const std::string& pattern, std::initializer_list<std::string> args) {
    std::fprintf(stderr, "countersim: %s\n", TextArgs(pattern, args).c_str());
}

}  // namespace

namespace {

int gSignalPipe[2] = {-1, -1};
int gConnectPipe[2] = {-1, -1};     // SIGUSR1 with --connect-on-usr1: one more device
int gDisconnectPipe[2] = {-1, -1};  // SIGUSR2 with --disconnect-on-usr2: one device less

void Wake(int fd) {
    const int saved = errno;
    const char c = 1;
    if (::write(fd, &c, 1) < 0) {
        // The pipe is full: a wake-up is pending anyway.
    }
    errno = saved;
}

void OnSignal(int) {
    Wake(gSignalPipe[1]);
}

void OnConnectSignal(int) {
    Wake(gConnectPipe[1]);
}

void OnDisconnectSignal(int) {
    Wake(gDisconnectPipe[1]);
}

// A pipe the signal handler writes to, and the handler for the signal; false on failure.
bool WakeOn(int sig, int (&pipeFds)[2], void (*handler)(int)) {
    if (::pipe(pipeFds) != 0) {
        std::perror("countersim: pipe");
        return false;
    }
    for (const int fd : pipeFds) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
    return true;
}

void Drain(int fd) {
    char drained[64];
    while (::read(fd, drained, sizeof drained) > 0) {
    }
}

std::int64_t NowMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

// Waits up to ms milliseconds, or less when a signal arrives; true when one did.
bool SleepOrSignal(int ms) {
    pollfd p{gSignalPipe[0], POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

struct Piece {
    std::int64_t due = 0;
    ByteString bytes;
    bool endsAnswer = false;
    bool started = false;  // partly written: nothing may go before it
};

class Simulator {
public:
    explicit Simulator(const SimOptions& options)
        : opt_(options), bus_(SimDevices(options), NowMs()), noiseRng_(options.device.seed + 1) {}

    ~Simulator() { shutdown(); }

    // Opens the pseudo-terminal and the link; returns false with a message on stderr.
    bool start() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            Error(TrCore("countersim", "cannot create a pseudo-terminal: %1"),
                  {std::strerror(errno)});
            return false;
        }
        const char* name = ::ptsname(master_);
        if (name == nullptr) {
            Error(TrCore("countersim", "no slave name: %1"), {std::strerror(errno)});
            return false;
        }
        slavePath_ = name;
        slave_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0) {
            Error(TrCore("countersim", "cannot open %1: %2"), {slavePath_, std::strerror(errno)});
            return false;
        }
        // Raw: no byte of a frame is translated, echoed or taken as a control character.
        termios t{};
        if (::tcgetattr(slave_, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(slave_, TCSANOW, &t);
        }
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

        if (!opt_.link.empty() && !makeLink()) {
            return false;
        }
        std::printf("%s\n", slavePath_.c_str());
        std::fflush(stdout);
        return true;
    }

    void run() {
        const std::int64_t deadline =
            opt_.maxSeconds > 0 ? NowMs() + std::int64_t{opt_.maxSeconds} * 1000 : -1;
        for (;;) {
            std::int64_t now = NowMs();
            if (!flush(now)) {
                return;
            }
            if (opt_.vanishAfter > 0 && answered_ >= opt_.vanishAfter) {
                vanish();
                return;
            }
            if (deadline >= 0 && now >= deadline) {
                return;
            }
            int timeout = -1;
            if (!queue_.empty() && !waitWritable_) {
                timeout = static_cast<int>(std::max<std::int64_t>(0, queue_.front().due - now));
            }
            if (deadline >= 0) {
                const int left = static_cast<int>(std::max<std::int64_t>(0, deadline - now));
                timeout = timeout < 0 ? left : std::min(timeout, left);
            }
            // A pipe not made is -1: poll passes over it.
            pollfd fds[4] = {
                {master_, static_cast<short>(POLLIN | (waitWritable_ ? POLLOUT : 0)), 0},
                {gSignalPipe[0], POLLIN, 0},
                {gConnectPipe[0], POLLIN, 0},
                {gDisconnectPipe[0], POLLIN, 0},
            };
            const int r = ::poll(fds, 4, timeout);
            if (r < 0) {
                if (errno == EINTR) {
                    continue;
                }
                std::fprintf(stderr, "countersim: poll: %s\n", std::strerror(errno));
                return;
            }
            if (fds[1].revents != 0) {
                return;  // SIGINT, SIGTERM or SIGHUP
            }
            if (fds[2].revents != 0) {
                Drain(gConnectPipe[0]);
                connectOne();
            }
            if (fds[3].revents != 0) {
                Drain(gDisconnectPipe[0]);
                if (bus_.DisconnectLast() && opt_.verbose) {
                    std::fprintf(stderr, "countersim: a device disconnected\n");
                }
            }
            if (fds[0].revents & POLLOUT) {
                waitWritable_ = false;
            }
            if (fds[0].revents & POLLIN) {
                receive();
            } else if (fds[0].revents & (POLLHUP | POLLERR)) {
                // Not expected while the slave is held here; back off instead of spinning.
                if (SleepOrSignal(100)) {
                    return;
                }
            }
        }
    }

private:
    // One more device on the line, as the first one was at the start (a new sensor connected;
    // the port stays as it is): fresh counters and settings, its description ending in its number
    // (2, 3, ...) so that the devices tell themselves apart.
    void connectOne() {
        ++connected_;
        DeviceConfig d = SimDevices(opt_).front();
        const std::string tag = " " + std::to_string(connected_ + 1);
        std::size_t end = d.description.find_last_not_of(' ');
        end = end == std::string::npos ? 0 : end + 1;
        d.description =
            d.description.substr(0, std::min(end, kDescriptionLength - tag.size())) + tag;
        d.description.resize(kDescriptionLength, ' ');
        d.seed += static_cast<std::uint32_t>(connected_ * 100);
        bus_.Connect(d, NowMs());
        if (opt_.verbose) {
            std::fprintf(stderr, "countersim: device %d connected\n", connected_ + 1);
        }
    }

    bool makeLink() {
        struct stat st {};
        if (::lstat(opt_.link.c_str(), &st) == 0) {
            if (!S_ISLNK(st.st_mode)) {
                Error(TrCore("countersim", "%1 exists and is not a symbolic link; left alone"),
                      {opt_.link});
                return false;
            }
            ::unlink(opt_.link.c_str());  // a link from an earlier run
        }
        if (::symlink(slavePath_.c_str(), opt_.link.c_str()) != 0) {
            Error(TrCore("countersim", "cannot create the link %1: %2"),
                  {opt_.link, std::strerror(errno)});
            return false;
        }
        linked_ = true;
        return true;
    }

    void receive() {
        char buf[4096];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) {
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                SleepOrSignal(100);  // no busy loop on a failing read
            }
            return;
        }
        const std::int64_t now = NowMs();
        const ByteString bytes(buf, static_cast<std::size_t>(n));
        if (opt_.verbose) {
            std::fprintf(stderr, "countersim: rx %s\n", HexBytes(bytes).c_str());
        }
        for (CounterBus::Timed& answer : bus_.ReceiveTimed(bytes, now, lineBaud())) {
            if (opt_.silent) {
                continue;
            }
            ByteString& frame = answer.bytes;
            if (opt_.badCrc) {
                frame.back() = static_cast<char>(frame.back() ^ 0x5A);
            }
            schedule(frame, now, answer.lateMs);
        }
    }

    // The speed the program set on its side of the pseudo-terminal (one termios for both sides of
    // the slave): the speed the bytes on the line were sent at. 0 when it cannot be read.
    int lineBaud() const { return TerminalBaud(slave_); }

    void schedule(const ByteString& frame, std::int64_t now, int lateMs) {
        ByteString all;
        std::uniform_int_distribution<int> byte(0, 255);
        for (int i = 0; i < opt_.noise; ++i) {
            int b = byte(noiseRng_);
            if (b == 0x1E) {
                b = 0x1F;  // a start byte in the noise would swallow the answer
            }
            all.push_back(static_cast<char>(b));
        }
        for (int i = 0; i < opt_.rawNoise; ++i) {
            all.push_back(static_cast<char>(byte(noiseRng_)));
        }
        all += frame;
        if (opt_.verbose) {
            std::fprintf(stderr, "countersim: tx %s\n", HexBytes(all).c_str());
        }
        const std::size_t pieces =
            std::min<std::size_t>(static_cast<std::size_t>(opt_.split), all.size());
        // Answers of one delay keep their order (and the gaps of their pieces); a device with a
        // shorter delay may answer before one with a longer delay asked earlier.
        std::int64_t& lastDue = lastDue_[lateMs];
        std::int64_t due = std::max(now + lateMs, lastDue);
        std::size_t pos = 0;
        for (std::size_t k = 0; k < pieces; ++k) {
            const std::size_t size = all.size() / pieces + (k < all.size() % pieces ? 1 : 0);
            auto at = std::upper_bound(
                queue_.begin(), queue_.end(), due,
                [](std::int64_t when, const Piece& piece) { return when < piece.due; });
            if (at == queue_.begin() && !queue_.empty() && queue_.front().started) {
                ++at;
            }
            queue_.insert(at, Piece{due, all.substr(pos, size), k + 1 == pieces});
            pos += size;
            lastDue = due;
            due += opt_.gapMs;
        }
    }

    // Writes the pieces that are due; false on a write error that ends the program.
    bool flush(std::int64_t now) {
        while (!queue_.empty() && !waitWritable_ && queue_.front().due <= now) {
            Piece& front = queue_.front();
            const ssize_t n = ::write(master_, front.bytes.data(), front.bytes.size());
            if (n < 0) {
                if (errno == EAGAIN || errno == EINTR) {
                    waitWritable_ = errno == EAGAIN;
                    continue;
                }
                std::fprintf(stderr, "countersim: write: %s\n", std::strerror(errno));
                return false;
            }
            front.bytes.erase(0, static_cast<std::size_t>(n));
            front.started = true;
            if (front.bytes.empty()) {
                if (front.endsAnswer) {
                    ++answered_;
                }
                queue_.pop_front();
            }
        }
        return true;
    }

    // Lets the last answer reach the reader before the device goes away (a hang-up discards
    // what the slave has not read yet).
    void vanish() {
        if (SleepOrSignal(50)) {
            return;
        }
        const std::int64_t until = NowMs() + 1000;
        int pending = 0;
        while (NowMs() < until && ::ioctl(slave_, FIONREAD, &pending) == 0 && pending > 0) {
            if (SleepOrSignal(10)) {
                return;
            }
        }
    }

    void shutdown() {
        if (linked_) {
            char target[4096];
            const ssize_t n = ::readlink(opt_.link.c_str(), target, sizeof target - 1);
            if (n >= 0 && std::string(target, static_cast<std::size_t>(n)) == slavePath_) {
                ::unlink(opt_.link.c_str());
            }
            linked_ = false;
        }
        if (slave_ >= 0) {
            ::close(slave_);
            slave_ = -1;
        }
        if (master_ >= 0) {
            ::close(master_);
            master_ = -1;
        }
    }

    SimOptions opt_;
    CounterBus bus_;
    int connected_ = 0;  // devices connected by SIGUSR1 (--connect-on-usr1)
    std::mt19937 noiseRng_;
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    bool linked_ = false;
    std::deque<Piece> queue_;
    std::map<int, std::int64_t> lastDue_;  // per delay: when its last piece is due
    bool waitWritable_ = false;
    int answered_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    SimOptions options;
    // Parsed once for --lang, then again with the messages in the language chosen.
    ParseSimOptions(args, options);
    const Translations translations(ChooseLanguage(options.language, std::nullopt,
                                                   CurrentLocaleEnvironment(), Language::English));
    options = SimOptions();
    const std::string error = ParseSimOptions(args, options);
    if (!error.empty()) {
        Error(TrCore("countersim", "%1\nTry 'countersim --help'."), {error});
        return 2;
    }
    if (options.help) {
        std::fputs(SimUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs("countersim " CONFIGUTIL_VERSION "\n", stdout);
        return 0;
    }

    if (::pipe(gSignalPipe) != 0) {
        std::perror("countersim: pipe");
        return 1;
    }
    for (const int fd : gSignalPipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        ::sigaction(sig, &sa, nullptr);
    }
    if (options.connectOnUsr1 && !WakeOn(SIGUSR1, gConnectPipe, OnConnectSignal)) {
        return 1;
    }
    if (options.disconnectOnUsr2 && !WakeOn(SIGUSR2, gDisconnectPipe, OnDisconnectSignal)) {
        return 1;
    }
    std::signal(SIGPIPE, SIG_IGN);

    Simulator sim(options);
    if (!sim.start()) {
        return 1;
    }
    sim.run();
    return 0;
}
