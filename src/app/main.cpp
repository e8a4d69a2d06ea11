#include <QApplication>
#include <QFile>
#include <iostream>
#include <string>
#include <vector>

#include "AppSetup.h"
#include "AppWindows.h"
#include "CommandLine.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"
#include "TerminationSignals.h"

int main(int argc, char* argv[]) {
    // --help, --version and a bad command line are answered before the GUI starts, so they work
    // without a display.
    const CommandLine commandLine =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (commandLine.action != CommandLine::Action::Run) {
        return AnswerWithoutWindow(commandLine, std::cout, std::cerr);
    }

    QApplication app(argc, argv);
    SetUpApplication();

    // FormCreate runs inside the constructor; an empty path means the usual place.
    TConfigUtilFrm mainForm(nullptr, QFile::decodeName(commandLine.configPath.c_str()));
    TCounterFrm counterForm(&mainForm);  // hidden until polling starts
    LinkWindows(&mainForm, &counterForm);

    // SIGTERM, SIGINT and SIGHUP end the program as "Выход" does, without a box: the settings are
    // saved (or the failure is told on standard error), the port and its lock are released.
    TerminationSignals endings;
    bool ending = false;
    QObject::connect(&endings, &TerminationSignals::Received, &mainForm, [&mainForm, &ending] {
        if (!ending) {
            ending = true;
            QCoreApplication::exit(mainForm.EndBySignal());
        }
    });
    // Qt's X11 platform ends the process with exit() when the X server goes away.
    TerminationSignals::SetAtExit([&mainForm] { mainForm.ReleasePortAtExit(); });

    mainForm.show();  // FormShow opens the port
    const int rc = app.exec();
    TerminationSignals::SetAtExit(nullptr);
    UnlinkWindows();
    return rc;
}
