// The traffic log under load, in one run:
//  1. append cost per entry, log window closed, against the floor of the bare container append;
//  2. 10 000 entries/s for 10 s into the log with its window shown (offscreen): the event loop's
//     longest stall, against the same load with the window closed;
//  3. resident size with the 100 000 entries of step 2 against the empty log.
//
//   bench_trafficlog [SECONDS]      (default 10)
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <vector>

#include "AppSetup.h"
#include "Receiver.h"
#include "TTrafficLogFrm.h"
#include "TrafficLog.h"
#include "TrafficLogModel.h"

namespace {

// CPU time of this thread: what the work costs, whatever else the machine is running.
double ThreadCpuUs() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

constexpr int kRate = 10000;  // entries per second

ByteString Hex(const char* text) {
    return QByteArray::fromHex(text).toStdString();
}

// A busy line's rows: request, piece, accepted answer; every tenth exchange a description.
struct Traffic {
    ByteString request = Hex("11FF013E");
    ByteString answer = Hex("1EFF010005001000B1");
    ByteString info = Hex("1EFF2F00") + ByteString(35, 'x') + Hex("00");
    ReceiverRun accepted;
    int n = 0;

    Traffic() { accepted.Verdict = ReceiverVerdict::Accepted; }
    void Add(TrafficLog& log) {
        switch (n++ % 3) {
            case 0:
                log.AddRequest(request, QStringLiteral("опрос"));
                break;
            case 1:
                log.AddReceived((n / 3) % 10 == 0 ? info : answer);
                break;
            default:
                accepted.Buffer = (n / 3) % 10 == 0 ? info : answer;
                log.AddReceiverRun(accepted);
                break;
        }
    }
};

double ResidentMb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
                                   (1024.0 * 1024.0)
                             : 0;
}

double AppendNs(int count) {
    TrafficLog log;
    Traffic t;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        t.Add(log);
    }
    return static_cast<double>(clock.nsecsElapsed()) / count;
}

// The floor: the same entries appended to a bare container of the same kind.
double FloorNs(int count) {
    std::deque<TrafficLogEntry> entries;
    Traffic t;
    const QString cause = QStringLiteral("опрос");
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        if (entries.size() >= 100000) {
            entries.erase(entries.begin(), entries.begin() + 1000);
        }
        TrafficLogEntry& e = entries.emplace_back();
        e.WallMs = i;
        e.Event = TrafficEvent::Received;
        e.Bytes = (i % 3) == 0 ? t.request : t.answer;
        e.Text = cause;
    }
    return static_cast<double>(clock.nsecsElapsed()) / count;
}

// What one update of the shown window costs for a batch of entries (the model takes them in,
// the view paints), at several fillings of the log, as the median over `rounds` batches.
struct BatchCost {
    int filled;
    double usPerBatch;
};

std::vector<BatchCost> BatchCosts(int batch, int rounds) {
    std::vector<BatchCost> costs;
    TrafficLog log;
    TTrafficLogFrm frm(&log);
    frm.resize(1000, 600);
    frm.show();
    QCoreApplication::processEvents();
    Traffic t;
    for (int filled : {0, 50000, 99000, 200000}) {
        while (log.Count() + log.Dropped() < filled) {
            t.Add(log);
        }
        frm.Update();
        QCoreApplication::processEvents();
        std::vector<double> us;
        for (int r = 0; r < rounds; ++r) {
            for (int i = 0; i < batch; ++i) {
                t.Add(log);
            }
            const double start = ThreadCpuUs();
            frm.Update();
            frm.Table->viewport()->repaint();
            us.push_back(ThreadCpuUs() - start);
        }
        std::sort(us.begin(), us.end());
        costs.push_back({filled, us[us.size() / 2]});
    }
    return costs;
}

struct Stalls {
    double longestMs = 0;
    double p99Ms = 0;
    qint64 entries = 0;
};

// Entries at kRate from a 1 ms timer; the gaps between its ticks show how long the event loop
// was held up (painting, model updates) beyond the 1 ms asked for.
Stalls Load(TrafficLog& log, int seconds) {
    Traffic t;
    std::vector<double> gaps;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 added = 0;
    const qint64 total = static_cast<qint64>(kRate) * seconds;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        gaps.push_back(static_cast<double>(now - last) / 1e6);
        last = now;
        const qint64 due = std::min(total, now * kRate / 1000000000);
        while (added < due) {
            t.Add(log);
            ++added;
        }
        if (added >= total) {
            loop.quit();
        }
    });
    tick.start();
    loop.exec();
    std::sort(gaps.begin(), gaps.end());
    Stalls s;
    s.longestMs = gaps.empty() ? 0 : gaps.back();
    s.p99Ms = gaps.empty()
                  ? 0
                  : gaps[static_cast<std::size_t>(0.99 * static_cast<double>(gaps.size() - 1))];
    s.entries = added;
    return s;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    SetUpApplication();
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    const int count = 2000000;
    const double floorNs = FloorNs(count);
    const double appendNs = AppendNs(count);
    std::printf("%-52s %12s\n", "append, window closed (2 000 000 entries)", "ns/entry");
    std::printf("%-52s %12.1f\n", "floor: bare std::deque append of the same entry", floorNs);
    std::printf("%-52s %12.1f\n", "TrafficLog::Add*", appendNs);
    std::printf("%-52s %12.2f\n\n", "ratio log / floor", appendNs / floorNs);

    const int batch = kRate / 20;  // one update every 50 ms
    std::printf("%-52s %12s %12s\n", "window shown: one update, batch of 500 entries",
                "CPU us/batch", "us/entry");
    for (const BatchCost& c : BatchCosts(batch, 40)) {
        std::printf("%-52s %12.0f %12.2f\n",
                    ("  log already holding " + std::to_string(c.filled) + " entries").c_str(),
                    c.usPerBatch, c.usPerBatch / batch);
    }
    std::printf("\n");

    // The same load without and with the window.
    TrafficLog closedLog;
    const Stalls closed = Load(closedLog, seconds);

    TrafficLog log;
    TTrafficLogFrm frm(&log);
    frm.resize(1000, 600);
    frm.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const double emptyMb = ResidentMb();
    const Stalls open = Load(log, seconds);
    frm.Update();
    frm.repaint();
    QCoreApplication::processEvents();
    const double fullMb = ResidentMb();

    std::printf("%d entries/s for %d s, 1 ms timer     %14s %12s %10s\n", kRate, seconds,
                "longest gap ms", "p99 gap ms", "entries");
    std::printf("%-40s %14.2f %12.2f %10lld\n", "window closed (floor)", closed.longestMs,
                closed.p99Ms, static_cast<long long>(closed.entries));
    std::printf("%-40s %14.2f %12.2f %10lld\n", "window shown, following the end", open.longestMs,
                open.p99Ms, static_cast<long long>(open.entries));
    std::printf("\n%-40s %10s\n", "resident size", "MB");
    std::printf("%-40s %10.1f\n", "empty log, window shown", emptyMb);
    std::printf("%-40s %10.1f\n",
                ("log with " + std::to_string(log.Count()) + " entries, shown").c_str(), fullMb);
    std::printf("%-40s %10.1f\n", "growth", fullMb - emptyMb);
    std::printf("rows in the window: %d, dropped: %lld\n", frm.Model->rowCount(),
                static_cast<long long>(log.Dropped()));
    return 0;
}
