// The receiver's throughput: a stream of valid answers of every kind, and random line noise,
// delivered in pieces of a given size with one receiver run per piece, as the port's receive
// events deliver them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Frame.h"
#include "Receiver.h"

namespace {

ByteString WithCrc(ByteString frame) {
    AppendByte(frame, Crc8(frame, static_cast<int>(frame.size())));
    return frame;
}

// 900 answers, cycling through the nine command codes, with random payloads (fixed seed).
std::vector<ByteString> ValidAnswers() {
    const std::uint8_t codes[] = {CmdReadCounters,     CmdReadCountersReset, CmdWriteAddress,
                                  CmdReadAddress,      CmdWriteJitter,       CmdReadJitter,
                                  CmdWriteSensitivity, CmdReadSensitivity,   CmdDeviceInfo};
    std::mt19937 rng(1);
    std::vector<ByteString> frames;
    for (int i = 0; i < 900; ++i) {
        const std::uint8_t code = codes[i % 9];
        ByteString f;
        AppendByte(f, ResponseStart);
        AppendByte(f, static_cast<std::uint8_t>(rng()));
        AppendByte(f, code);
        while (f.size() + 1 < ResponseLength(code)) {
            AppendByte(f, static_cast<std::uint8_t>(rng()));
        }
        frames.push_back(WithCrc(f));
    }
    return frames;
}

// Arg: piece size in bytes; 0 = each answer in one read.
void BM_ReceiverValidAnswers(benchmark::State& state) {
    const std::vector<ByteString> frames = ValidAnswers();
    const auto piece = static_cast<std::size_t>(state.range(0));
    std::size_t streamBytes = 0;
    std::vector<ByteString> reads;  // the pieces in arrival order, cut once outside the loop
    for (const ByteString& f : frames) {
        streamBytes += f.size();
        if (piece == 0) {
            reads.push_back(f);
            continue;
        }
        for (std::size_t at = 0; at < f.size(); at += piece) {
            reads.push_back(f.substr(at, piece));
        }
    }
    std::int64_t answers = 0;
    for (auto _ : state) {
        TReceiver rx;
        for (const ByteString& r : reads) {
            rx.Append(r);
            if (auto a = rx.Read_Incoming_Packets()) {
                ++answers;
                benchmark::DoNotOptimize(a->Code);
            }
        }
    }
    if (answers != static_cast<std::int64_t>(state.iterations() * frames.size())) {
        state.SkipWithError("not every answer was decoded");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * streamBytes));
    state.SetItemsProcessed(answers);  // answers per second
}
BENCHMARK(BM_ReceiverValidAnswers)->Arg(0)->Arg(1)->Arg(4)->Arg(16);

// Uniformly random bytes (1 in 256 is a start byte). Arg: piece size in bytes.
void BM_ReceiverNoise(benchmark::State& state) {
    const auto piece = static_cast<std::size_t>(state.range(0));
    std::mt19937 rng(2);
    ByteString noise;
    for (int i = 0; i < 64 * 1024; ++i) {
        AppendByte(noise, static_cast<std::uint8_t>(rng()));
    }
    std::vector<ByteString> reads;
    for (std::size_t at = 0; at < noise.size(); at += piece) {
        reads.push_back(noise.substr(at, piece));
    }
    std::int64_t answers = 0;
    for (auto _ : state) {
        TReceiver rx;
        for (const ByteString& r : reads) {
            rx.Append(r);
            if (rx.Read_Incoming_Packets()) {
                ++answers;
            }
        }
        benchmark::DoNotOptimize(rx.InData().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * noise.size()));
    state.counters["answers_per_pass"] =
        static_cast<double>(answers) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReceiverNoise)->Arg(1)->Arg(16)->Arg(64)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
