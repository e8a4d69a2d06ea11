// A window program for run_sessionend_win.sh: a Qt Widgets window whose ending on SIGTERM (as the
// main window's "Выход" ending) writes the file named on the command line and leaves the event
// loop with exit code 3; any other end of the loop writes nothing and returns 0. It prints
// "shown" once its window is mapped, so the script knows when to end the session, and what
// happened after: "received", "last window closed", "exec returned N".
//   sessionend_window_win FILE
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "TerminationSignals.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: sessionend_window_win FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    TerminationSignals endings;
    QObject::connect(&endings, &TerminationSignals::Received, [&path](int signalNumber) {
        // Written inside WM_ENDSESSION's handling, before Windows ends the process.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(signalNumber == SIGTERM ? "SIGTERM\n" : "other\n");
        }
        QCoreApplication::exit(3);
        std::printf("received\n");
        std::fflush(stdout);
    });
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, [] {
        std::printf("last window closed\n");
        std::fflush(stdout);
    });
    QLabel window(QStringLiteral("session end"));
    window.show();
    QTimer::singleShot(0, [] {
        std::printf("shown\n");
        std::fflush(stdout);
    });
    const int rc = app.exec();
    std::printf("exec returned %d\n", rc);
    std::fflush(stdout);
    return rc;
}
