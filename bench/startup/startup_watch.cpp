// One start of a window program, watched from the X server: the time from just before its exec
// until the server maps its first top-level window (MapNotify on the root window, which sees
// every top-level map when no window manager runs, as under run.sh's Xvfb), and the process's
// peak resident set (VmHWM) read from /proc right then. The program is then ended with SIGTERM
// (SIGKILL after 10 s) and waited for, so the next start finds the device free.
//   bench_startup_watch PROGRAM [ARGS...]      (DISPLAY names the X server)
// Prints one line: start_us=... cpu_us=... hwm_kb=... rss_kb=... title=... (cpu_us: CPU time of
// all its threads until then); exit code 1 when no window came
// within 30 s. With BENCH_SMAPS=FILE, /proc/PID/smaps of that moment is copied to FILE.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

long StatusKb(pid_t pid, const char* key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::size_t keyLength = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, keyLength, key) == 0 && line.size() > keyLength &&
            line[keyLength] == ':') {
            return std::strtol(line.c_str() + keyLength + 1, nullptr, 10);
        }
    }
    return -1;
}

// CPU time the process's threads have had so far (schedstat: nanoseconds on a CPU), in
// microseconds: beside the wall time, what the start cost on a machine shared with other work.
long long CpuUs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    long long ns = 0;
    if (DIR* dir = ::opendir(tasks.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.') {
                continue;
            }
            std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
            long long onCpu = 0;
            if (stat >> onCpu) {
                ns += onCpu;
            }
        }
        ::closedir(dir);
    }
    return ns / 1000;
}

std::string WindowTitle(xcb_connection_t* connection, xcb_window_t window) {
    const char name[] = "_NET_WM_NAME";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    std::string title;
    for (xcb_atom_t property : {atom != nullptr ? atom->atom : 0u, xcb_atom_t{XCB_ATOM_WM_NAME}}) {
        if (property == XCB_ATOM_NONE || !title.empty()) {
            continue;
        }
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        if (reply != nullptr) {
            title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
            std::free(reply);
        }
    }
    std::free(atom);
    return title;
}

void End(pid_t pid) {
    ::kill(pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return;
        }
        ::usleep(2000);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup_watch PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "bench_startup_watch: no X server (DISPLAY)\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so the server has the mask before the program starts.
    xcb_generic_error_t* error = xcb_request_check(
        connection,
        xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask));
    if (error != nullptr) {
        std::fprintf(stderr, "bench_startup_watch: cannot watch the root window\n");
        return 2;
    }

    const Clock::time_point start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execv(argv[1], argv + 1);
        ::_exit(127);
    }
    if (pid < 0) {
        std::perror("bench_startup_watch: fork");
        return 2;
    }

    const int fd = xcb_get_file_descriptor(connection);
    const auto deadline = start + std::chrono::seconds(30);
    xcb_window_t mapped = XCB_WINDOW_NONE;
    Clock::time_point mappedAt;
    while (mapped == XCB_WINDOW_NONE && Clock::now() < deadline) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (event == nullptr) {
            pollfd wait{fd, POLLIN, 0};
            ::poll(&wait, 1, 100);
            if (xcb_connection_has_error(connection) != 0) {
                break;
            }
            continue;
        }
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (map->override_redirect == 0) {  // not a menu or a tool tip
                mappedAt = Clock::now();
                mapped = map->window;
            }
        }
        std::free(event);
    }
    if (mapped == XCB_WINDOW_NONE) {
        std::fprintf(stderr, "bench_startup_watch: no window mapped within 30 s\n");
        End(pid);
        xcb_disconnect(connection);
        return 1;
    }
    const long long cpuUs = CpuUs(pid);
    const long hwm = StatusKb(pid, "VmHWM");
    const long rss = StatusKb(pid, "VmRSS");
    if (const char* copy = std::getenv("BENCH_SMAPS")) {  // where the memory is, for a closer look
        std::ofstream(copy) << std::ifstream("/proc/" + std::to_string(pid) + "/smaps").rdbuf();
    }
    const std::string title = WindowTitle(connection, mapped);
    End(pid);
    xcb_disconnect(connection);
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(mappedAt - start);
    std::printf("start_us=%lld cpu_us=%lld hwm_kb=%ld rss_kb=%ld title=%s\n",
                static_cast<long long>(us.count()), cpuUs, hwm, rss, title.c_str());
    return 0;
}
