// The bus window's full scan 00..FE against countersim with a device at 05 and two at 11, in
// the real main window:
//   bench_bus DEVICE
// prints the scan's time against its floor, (255 - 2) time-outs plus the wire time of what the
// answering addresses put on the line (05: description and counters; 11: one garbled description
// answer), and the longest gap of a 5 ms timer while the scan runs (the window's responsiveness)
// against the same timer with the window idle.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "AppSetup.h"
#include "ErrorDisplay.h"
#include "LineTiming.h"
#include "TBusFrm.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"

namespace {

// The longest gap between the ticks of a 5 ms timer while `running` says so.
template <typename Running>
double LongestGapMs(Running running) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    double longest = 0;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, static_cast<double>(now - last) / 1e6);
        last = now;
        if (!running()) {
            loop.quit();
        }
    });
    tick.start();
    loop.exec();
    return longest;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    SetUpApplication();
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_bus DEVICE\n");
        return 1;
    }
    MessageBoxes::SetInterceptor([](const MessageBoxes::Request& r) {
        std::fprintf(stderr, "box: %s\n", r.text.toLocal8Bit().constData());
    });
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config.ini"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        return 1;
    }
    file.write("[PORT NAMES]\r\nCOM1=" + QFile::encodeName(QString::fromLocal8Bit(argv[1])) +
               "\r\n");
    file.close();
    TConfigUtilFrm window(nullptr, config);
    window.show();
    if (!window.ComPort->PortOpen()) {
        std::fprintf(stderr, "the port did not open\n");
        return 1;
    }
    window.BusItemClick();
    TBusFrm& bus = *window.BusWindow();

    QElapsedTimer idle;
    idle.start();
    const double idleGap = LongestGapMs([&] { return idle.elapsed() < 3000; });

    QElapsedTimer clock;
    clock.start();
    bus.ScanButton->click();
    const double scanGap = LongestGapMs([&] { return bus.Busy(); });
    const double tookMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;

    const TComPort& port = *window.ComPort;
    const int timeoutMs =
        BusScan::TimeoutMs(port.BaudRate(), port.DataBits(), port.ParityBits(), port.StopBits());
    const auto wire = [&](int bytes) {
        return WireTimeMs(bytes, port.BaudRate(), port.DataBits(), port.ParityBits(),
                          port.StopBits());
    };
    // 05: description request and answer, counters request and answer; 11: description request
    // and its garbled answer.
    const double wireMs = wire(4 + 40) + wire(4 + 9) + wire(4 + 40);
    const double floorMs = (255 - 2) * static_cast<double>(timeoutMs) + wireMs;
    std::printf("%-56s %12s\n", "bus window scan of 00..FE (05, 11 twice)", "ms");
    std::printf("%-56s %12d\n", "time-out per address (line speed)", timeoutMs);
    std::printf("%-56s %12.1f\n", "floor: 253 x time-out + the answers' wire time", floorMs);
    std::printf("%-56s %12.1f\n", "scan, button to end", tookMs);
    std::printf("%-56s %12.3f\n", "ratio (must be <= 1.1)", tookMs / floorMs);
    std::printf("%-56s %12d / %d\n", "found / addresses with several devices",
                bus.Scan().FoundCount(), bus.Scan().CollisionCount());
    std::printf("\n%-56s %12s\n", "longest gap of a 5 ms timer", "ms");
    std::printf("%-56s %12.2f\n", "window idle, 3 s (floor)", idleGap);
    std::printf("%-56s %12.2f\n", "during the scan (must be < 50)", scanGap);
    const bool ok = tookMs / floorMs <= 1.1 && scanGap < 50 && bus.Scan().FoundCount() == 1 &&
                    bus.Scan().CollisionCount() == 1;
    return ok ? 0 : 1;
}
