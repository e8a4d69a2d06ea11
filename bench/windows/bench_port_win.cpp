// The program's own round trip on Windows: TComPort as the window uses it (the request written
// with WriteBytes, the answer taken in OnRxChar handlers from the event loop), COUNT times.
// Prints the median and the 99th percentile in microseconds; with --request, the request's bytes
// in hex and the answer's length (for the plain client, so both send the same frame).
//   bench_port_win PORT COUNT        (PORT: COM1)
//   bench_port_win --request
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "Frame.h"
#include "Requests.h"
#include "TComPort.h"

namespace {

constexpr std::uint8_t kAddress = 5;

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const ByteString request = ReadCounters(kAddress, false);
    const std::size_t answerLength = LengthsOf(CmdReadCounters).Response;
    if (argc == 2 && QByteArray(argv[1]) == "--request") {
        std::printf("%s %zu\n", QByteArray::fromStdString(request).toHex().constData(),
                    answerLength);
        return 0;
    }
    if (argc != 3 || std::atoi(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: bench_port_win PORT COUNT | --request\n");
        return 2;
    }
    const int count = std::atoi(argv[2]);
    TComPort port;
    std::array<QString, kDevicePortCount> names;
    names[0] = QString::fromLocal8Bit(argv[1]);
    port.SetPortNames(names);
    port.SetPort(COM1);
    try {
        port.SetPortOpen(true);
    } catch (const EComPort& e) {
        std::fprintf(stderr, "bench_port_win: %s\n", e.Message().c_str());
        return 1;
    }

    ByteString answer;
    QEventLoop loop;
    QObject::connect(&port, &TComPort::OnRxChar, &loop, [&](int) {
        ByteString piece;
        port.ReadBytes(piece, int(answerLength - answer.size()));
        answer += piece;
        if (answer.size() >= answerLength) {
            loop.quit();
        }
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] { loop.exit(1); });

    std::vector<double> samples;
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    for (int i = 0; i < count; ++i) {
        answer.clear();
        LARGE_INTEGER start, end;
        ::QueryPerformanceCounter(&start);
        port.WriteBytes(request);
        limit.start(1000);
        if (loop.exec() != 0) {
            std::fprintf(stderr, "bench_port_win: no whole answer (%zu bytes)\n", answer.size());
            return 1;
        }
        ::QueryPerformanceCounter(&end);
        limit.stop();
        samples.push_back(double(end.QuadPart - start.QuadPart) * 1e6 / double(frequency.QuadPart));
    }
    port.SetPortOpen(false);
    std::sort(samples.begin(), samples.end());
    std::printf("median_us=%.0f p99_us=%.0f\n", samples[samples.size() / 2],
                samples[std::size_t(0.99 * double(samples.size() - 1))]);
    return 0;
}
