// The settings file at scale: reading every key the program reads, and writing one key, over
// files of 1 KB, 1 MB and 50 MB (a log that ended up in config.ini, the settings at its end, so
// every look-up crosses the whole file). Each is measured beside its floor in the same run: the
// plain read of the file's bytes, and the plain atomic write of as many bytes (new file, fsync,
// rename).
//   bench/settings/run.sh    (the table, the ratios and the peak memory)
//   build/bin/bench_settings [--benchmark_filter=...]   (files in $TMPDIR or /tmp)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "IniFile.h"

namespace {

const char* const kMain = "MAIN PARAMETERS";
const char* const kKeys[] = {"ComPort", "ComBaudRate", "ComBits", "ComParity", "ComStopbits"};

std::string Folder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

// A file of about `size` bytes made once per run and size: log lines, then the two sections.
std::string SettingsFile(std::int64_t size) {
    const std::string path = Folder() + "/bench-settings-" + std::to_string(size) + "-" +
                             std::to_string(::getpid()) + ".ini";
    if (std::filesystem::exists(path)) {
        return path;
    }
    const std::string tail =
        "[PORT NAMES]\nCOM1=/dev/ttyUSB0\n\n[MAIN PARAMETERS]\nComPort=0\nComBaudRate=8\n"
        "ComBits=3\nComParity=0\nComStopbits=2\n";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::int64_t written = 0;
    for (long n = 0; written + static_cast<std::int64_t>(tail.size()) + 100 < size; ++n) {
        written += std::fprintf(f,
                                "2026-12-16 05:%02ld:%02ld.%03ld rx 1E FF 01 00 05 00 10 01 C3 "
                                "answer in 12 ms, polling on COM1\n",
                                (n / 60000) % 60, (n / 1000) % 60, n % 1000);
    }
    std::fputs(tail.c_str(), f);
    std::fclose(f);
    return path;
}

void Cleanup() {
    for (const std::int64_t size : {1LL << 10, 1LL << 20, 50LL << 20}) {
        std::remove((Folder() + "/bench-settings-" + std::to_string(size) + "-" +
                     std::to_string(::getpid()) + ".ini")
                        .c_str());
    }
}

void SizeArgs(benchmark::internal::Benchmark* b) {
    b->Arg(1 << 10)->Arg(1 << 20)->Arg(50 << 20)->Unit(benchmark::kMillisecond);
}

std::int64_t FileSize(const std::string& path) {
    return static_cast<std::int64_t>(std::filesystem::file_size(path));
}

// Floor: the file's bytes read into one string sized once.
void BM_FloorRead(benchmark::State& state) {
    const std::string path = SettingsFile(state.range(0));
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        struct stat st {};
        ::fstat(fd, &st);
        std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * FileSize(path));
}

// What the main window reads at start: the five line settings and the eight port names.
void BM_ReadSettings(benchmark::State& state) {
    const std::string path = SettingsFile(state.range(0));
    for (auto _ : state) {
        const TIniFile ini(path);
        std::int64_t sum = 0;
        for (const char* key : kKeys) {
            sum += ini.ReadInteger(kMain, key, 0);
        }
        for (int i = 1; i <= 8; ++i) {
            sum += static_cast<std::int64_t>(
                ini.ReadString("PORT NAMES", "COM" + std::to_string(i), "").size());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * FileSize(path));
}

// Floor: as many bytes written to a new file beside it, made durable and renamed over a copy.
void BM_FloorWrite(benchmark::State& state) {
    const std::string path = SettingsFile(state.range(0));
    const std::string copy = path + ".floor";
    const std::string tmp = path + ".floor.tmp";
    const std::string bytes(static_cast<std::size_t>(FileSize(path)), 'x');
    for (auto _ : state) {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        ::fsync(fd);
        ::close(fd);
        ::rename(tmp.c_str(), copy.c_str());
    }
    std::remove(copy.c_str());
    state.SetBytesProcessed(state.iterations() * FileSize(path));
}

// One key written, as each of the five writes of a close does; the value alternates so that
// every write changes the file.
void BM_WriteOneKey(benchmark::State& state) {
    const std::string path = SettingsFile(state.range(0));
    int value = 0;
    for (auto _ : state) {
        TIniFile ini(path);
        ini.WriteInteger(kMain, "ComPort", value);
        value ^= 1;
    }
    state.SetBytesProcessed(state.iterations() * FileSize(path));
}

}  // namespace

BENCHMARK(BM_FloorRead)->Apply(SizeArgs);
BENCHMARK(BM_ReadSettings)->Apply(SizeArgs);
BENCHMARK(BM_FloorWrite)->Apply(SizeArgs);
BENCHMARK(BM_WriteOneKey)->Apply(SizeArgs);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Cleanup();
    return 0;
}
