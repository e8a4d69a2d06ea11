// Runs counterctl as a child process for a test: arguments in, exit code, standard output and
// standard error out, killed when it runs longer than the test allows (a hang fails the test).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MonotonicMs.h"

struct CliRun {
    int exitCode = -1;  // -1: killed after the deadline, -2: ended by a signal
    std::string out;
    std::string err;
    std::int64_t ms = 0;
};

// What goes to standard input: `text` written `atMs` after the start.
struct CliInput {
    int atMs;
    std::string text;
};

// program and args; `interruptAfterMs` sends `signalNumber` then; `stdoutPath`, when given, is
// where standard output goes instead (opened for writing, truncated; run.out stays empty);
// `input`, when given, is standard input (a pipe, closed after the last piece; otherwise the
// program inherits the test's).
inline CliRun RunCli(const std::vector<std::string>& command, int deadlineMs = 20000,
                     int interruptAfterMs = -1, const std::string& stdoutPath = std::string(),
                     int signalNumber = SIGINT, const std::vector<CliInput>& input = {}) {
    CliRun run;
    int out[2];
    int err[2];
    int in[2] = {-1, -1};
    if (::pipe(out) != 0 || ::pipe(err) != 0 || (!input.empty() && ::pipe(in) != 0)) {
        return run;
    }
    if (!input.empty()) {
        ::signal(SIGPIPE, SIG_IGN);  // a program that ended early fails the write, not the test
    }
    const std::int64_t start = MonotonicMs();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!input.empty()) {
            ::dup2(in[0], STDIN_FILENO);
            ::close(in[0]);
            ::close(in[1]);
        }
        if (stdoutPath.empty()) {
            ::dup2(out[1], STDOUT_FILENO);
        } else {
            const int fd = ::open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) {
                ::_exit(126);
            }
            ::dup2(fd, STDOUT_FILENO);
            ::close(fd);
        }
        ::dup2(err[1], STDERR_FILENO);
        for (const int fd : {out[0], out[1], err[0], err[1]}) {
            ::close(fd);
        }
        std::vector<char*> argv;
        for (const std::string& a : command) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    std::size_t written = 0;  // pieces of input written
    if (!input.empty()) {
        ::close(in[0]);
    }
    bool interrupted = false;
    bool killed = false;
    int open = 2;
    while (open > 0) {
        const std::int64_t now = MonotonicMs();
        if (!killed && now - start > deadlineMs) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
        while (written < input.size() && now - start >= input[written].atMs) {
            const std::string& text = input[written].text;
            if (::write(in[1], text.data(), text.size()) < 0) {
                written = input.size();  // the program is gone
            } else {
                ++written;
            }
            if (written == input.size()) {
                ::close(in[1]);
            }
        }
        if (interruptAfterMs >= 0 && !interrupted && now - start >= interruptAfterMs) {
            ::kill(pid, signalNumber);
            interrupted = true;
        }
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        ::poll(fds, 2, 20);
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                continue;
            }
            char buf[4096];
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                (i == 0 ? run.out : run.err).append(buf, static_cast<std::size_t>(n));
            } else {
                ::close(i == 0 ? out[0] : err[0]);
                (i == 0 ? out[0] : err[0]) = -1;
                --open;
            }
        }
    }
    if (written < input.size()) {
        ::close(in[1]);  // the program ended before the rest was due
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.ms = MonotonicMs() - start;
    run.exitCode = killed ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    return run;
}
