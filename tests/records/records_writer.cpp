// A writer process for the records tests: stores COUNT vehicles of 5 sensors and 15 checks into
// the database LOCATION, one transaction each. With --hold-at N it stops inside the transaction
// of the N-th vehicle, after its devices, prints "holding" and waits to be killed.
//     records_writer LOCATION COUNT [--hold-at N]
#include <unistd.h>
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "RecordSamples.h"
#include "RecordStore.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: records_writer LOCATION COUNT [--hold-at N]\n");
        return 2;
    }
    const int count = std::atoi(argv[2]);
    const int holdAt = argc >= 5 && std::strcmp(argv[3], "--hold-at") == 0 ? std::atoi(argv[4]) : 0;
    RecordStore store;
    if (!store.Open(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "%s\n", store.Error().toLocal8Bit().constData());
        return 1;
    }
    for (int i = 1; i <= count; ++i) {
        if (i == holdAt) {
            store.SetStepHook([](const char* step) {
                if (std::strcmp(step, "devices") == 0) {
                    std::printf("holding\n");
                    std::fflush(stdout);
                    for (;;) {
                        std::this_thread::sleep_for(std::chrono::seconds(1));
                    }
                }
            });
        }
        VehicleRecord v = SampleVehicle(i, 5, 3, QStringLiteral("W%1-%2").arg(::getpid()).arg(i));
        if (!store.Add(v)) {
            std::fprintf(stderr, "vehicle %d: %s\n", i, store.Error().toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
