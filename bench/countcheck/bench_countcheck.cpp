// The counting check over a working day: 8 hours of answers at 300 ms (96 000) held in memory and
// drawn. Prints
//  1. the resident growth for the whole check (the model, and the chart having drawn it);
//  2. one redraw of the chart (shown offscreen, repaint() to the backing store), the live view
//     (the last 5 minutes) and the whole check (the report's picture), as the median of `rounds`,
//     in wall time and in this thread's CPU time (the machine may be busy with other work),
//     against the floor of an empty widget of the same size repainted in the same run.
//   bench/countcheck/run.sh [ROUNDS]
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "CountCheck.h"
#include "TCountChart.h"

namespace {

constexpr int kAnswers = 96000;
constexpr int kPeriodMs = 300;

double ResidentMb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

// A busy door: people every 0.2..1.2 s while it is open (3 s of every 8), the in counter starting
// near its top so it wraps, a hand tally that misses one press in twenty.
void Fill(CountCheck& check) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> gap(200, 1200);
    std::uint16_t in = 65000;
    std::uint16_t out = 0;
    std::int64_t nextPass = 0;
    for (int i = 0; i < kAnswers; ++i) {
        const std::int64_t ms = std::int64_t{i} * kPeriodMs;
        const bool open = (ms % 8000) >= 5000;
        while (nextPass <= ms) {
            if (open) {
                const bool incoming = rng() % 100 < 55;
                if (incoming) {
                    ++in;
                } else {
                    ++out;
                }
                if (rng() % 20 != 0) {
                    check.AddManual(incoming, ms);
                }
            }
            nextPass += gap(rng);
        }
        check.AddAnswer(ms, in, out, open ? 1 : 0);
    }
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Cost {
    double wallMs;
    double cpuMs;  // this thread's CPU time: what the paint costs, whatever else runs
};

// Medians over the rounds.
template <typename Paint>
Cost Median(int rounds, Paint paint) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        const double cpu0 = ThreadCpuMs();
        t.start();
        paint();
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(ThreadCpuMs() - cpu0);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 51;

    const double startMb = ResidentMb();
    CountCheck check;
    Fill(check);
    const double filledMb = ResidentMb();

    TCountChart chart;
    chart.resize(860, 320);
    chart.SetCheck(&check);
    chart.show();
    QWidget empty;
    empty.resize(chart.size());
    empty.show();
    QApplication::processEvents();

    const Cost floor = Median(rounds, [&] { empty.repaint(); });
    chart.SetSpanMs(TCountChart::kLiveSpanMs);
    const Cost live = Median(rounds, [&] { chart.repaint(); });
    chart.SetSpanMs(0);
    const Cost whole = Median(rounds, [&] { chart.repaint(); });
    const double drawnMb = ResidentMb();

    std::printf("counting check of %d answers at %d ms (%.1f h), %lld presses, %zu marks\n\n",
                kAnswers, kPeriodMs, kAnswers * kPeriodMs / 3.6e6,
                check.ManualIn() + check.ManualOut(), check.Marks().size());
    std::printf("%-40s %9.1f MB\n", "resident growth, model filled", filledMb - startMb);
    std::printf("%-40s %9.1f MB   (limit 20)\n", "resident growth, filled and drawn",
                drawnMb - startMb);
    std::printf("\n%-40s %9s %9s %9s %9s\n", "one redraw 860 x 320, median of rounds", "wall ms",
                "ratio", "CPU ms", "ratio");
    const auto row = [&](const char* what, const Cost& c) {
        std::printf("%-40s %9.3f %9.1f %9.3f %9.1f\n", what, c.wallMs, c.wallMs / floor.wallMs,
                    c.cpuMs, c.cpuMs / floor.cpuMs);
    };
    row("floor: empty widget of the same size", floor);
    row("chart, live view (last 5 min)", live);
    row("chart, whole check (report picture)", whole);
    std::printf("(limit for one redraw: 4 ms)\n");
    return 0;
}
