// The main window's start with a given settings file, as main() makes it: the time until the
// window is shown (the file read at creation), the time of its close (the five keys written), and
// the process's peak memory. run.sh runs it with a small file and with a large one.
//   QT_QPA_PLATFORM=offscreen build/bin/bench_startup <config.ini>
// The settings file should point COM1 at a device that does not exist; the connection-error box
// that follows is recorded, not shown.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <cstdio>

#include "AppSetup.h"
#include "AppWindows.h"
#include "ErrorDisplay.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_startup <config.ini>\n");
        return 2;
    }
    SetUpApplication();
    int boxes = 0;
    MessageBoxes::SetInterceptor([&boxes](const MessageBoxes::Request&) { ++boxes; });

    QElapsedTimer timer;
    timer.start();
    {
        TConfigUtilFrm mainForm(nullptr, QString::fromLocal8Bit(argv[1]));
        TCounterFrm counterForm(&mainForm);
        LinkWindows(&mainForm, &counterForm);
        mainForm.show();
        while (mainForm.windowHandle() == nullptr || !mainForm.windowHandle()->isExposed()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        const qint64 shownMs = timer.elapsed();

        timer.restart();
        const bool closed = mainForm.close();
        const qint64 closeMs = timer.elapsed();
        UnlinkWindows();

        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        std::printf("shown_ms=%lld close_ms=%lld closed=%d peak_rss_kb=%ld boxes=%d\n",
                    static_cast<long long>(shownMs), static_cast<long long>(closeMs),
                    closed ? 1 : 0, usage.ru_maxrss, boxes);
    }
    MessageBoxes::SetInterceptor(nullptr);
    return 0;
}
