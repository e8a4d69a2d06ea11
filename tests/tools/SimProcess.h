// Runs countersim as a child process for a test: reads the device path it prints, opens the
// device raw, and ends the process (SIGTERM) when the test is done.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MonotonicMs.h"

using Bytes = std::string;

// Bytes from a list of values: B({0x11, 0xFF, 0x2F, 0x02}).
inline Bytes B(std::initializer_list<int> values) {
    Bytes b;
    for (const int v : values) {
        b.push_back(static_cast<char>(v));
    }
    return b;
}

class SimProcess {
public:
    // stderrPath, when given, is where countersim's standard error goes (its --verbose log).
    explicit SimProcess(const std::vector<std::string>& args,
                        const std::string& stderrPath = std::string()) {
        int out[2];
        if (::pipe(out) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            if (!stderrPath.empty()) {
                const int fd = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (fd < 0) {
                    ::_exit(126);
                }
                ::dup2(fd, STDERR_FILENO);
                ::close(fd);
            }
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(COUNTERSIM_PATH));
            for (const std::string& a : args) {
                argv.push_back(const_cast<char*>(a.c_str()));
            }
            argv.push_back(nullptr);
            ::execv(COUNTERSIM_PATH, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        stdout_ = out[0];
        path_ = readLine(5000);
    }
    ~SimProcess() {
        for (const int fd : fds_) {
            ::close(fd);
        }
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        if (stdout_ >= 0) {
            ::close(stdout_);
        }
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // The device path from the first line; empty when none came.
    const std::string& path() const { return path_; }

    // Opens the device raw and non-blocking; closed with the process object.
    int open() {
        const int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            termios t{};
            ::tcgetattr(fd, &t);
            ::cfmakeraw(&t);
            ::tcsetattr(fd, TCSANOW, &t);
            fds_.push_back(fd);
        }
        return fd;
    }
    void close(int fd) {
        ::close(fd);
        for (auto it = fds_.begin(); it != fds_.end(); ++it) {
            if (*it == fd) {
                fds_.erase(it);
                break;
            }
        }
    }

    // Waits for the process to end by itself; returns its exit code, or -1 when it is still
    // running after waitMs, or -2 when a signal ended it.
    int waitExit(int waitMs) {
        const std::int64_t until = MonotonicMs() + waitMs;
        while (!exited_) {
            int status = 0;
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                exited_ = true;
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
                break;
            }
            if (MonotonicMs() >= until) {
                return -1;
            }
            ::usleep(10000);
        }
        return code_;
    }
    // Sends a signal and goes on (countersim --connect-on-usr1: SIGUSR1 connects a device).
    void signal(int sig) {
        if (!exited_) {
            ::kill(pid_, sig);
        }
    }
    // Sends a signal and waits for the end; the exit code as waitExit.
    int stop(int sig = SIGTERM, int waitMs = 5000) {
        if (!exited_) {
            ::kill(pid_, sig);
        }
        return waitExit(waitMs);
    }

    // Reads from fd until `count` bytes are there or `waitMs` has passed.
    static Bytes Read(int fd, std::size_t count, int waitMs, int* reads = nullptr) {
        Bytes got;
        const std::int64_t until = MonotonicMs() + waitMs;
        while (got.size() < count) {
            const std::int64_t left = until - MonotonicMs();
            if (left <= 0) {
                break;
            }
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) {
                break;
            }
            if (!(p.revents & POLLIN)) {
                break;  // hang-up
            }
            char buf[256];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) {
                break;
            }
            got.append(buf, static_cast<std::size_t>(n));
            if (reads != nullptr) {
                ++*reads;
            }
        }
        return got;
    }
    static bool Write(int fd, const Bytes& bytes) {
        return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

private:
    std::string readLine(int waitMs) {
        std::string line;
        const std::int64_t until = MonotonicMs() + waitMs;
        for (;;) {
            const std::int64_t left = until - MonotonicMs();
            pollfd p{stdout_, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) {
                return std::string();
            }
            char c = 0;
            if (::read(stdout_, &c, 1) != 1) {
                return std::string();
            }
            if (c == '\n') {
                return line;
            }
            line += c;
        }
    }

    pid_t pid_ = -1;
    int stdout_ = -1;
    std::string path_;
    std::vector<int> fds_;
    bool exited_ = false;
    int code_ = -1;
};
