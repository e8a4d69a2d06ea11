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
        ParseConfigUtilCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (commandLine.action != CommandLine::Action::Run) {
        return AnswerWithoutWindow(commandLine, std::cout, std::cerr);
    }

    QApplication app(argc, argv);
    SetUpApplication();
    // From here a signal waits for the first event loop (a box's or the main one) instead of
    // ending the process at once.
    TerminationSignals endings;

    // FormCreate runs inside the constructor; an empty path means the usual place.
    TConfigUtilFrm mainForm(nullptr, QFile::decodeName(commandLine.configPath.c_str()));
    TCounterFrm counterForm(&mainForm);  // hidden until polling starts
    LinkWindows(&mainForm, &counterForm);

    EndOnSignals(endings, &mainForm);

    mainForm.show();  // FormShow opens the port, or shows the connection-error box
    const int rc = RunUnlessEnded(app, mainForm);
    UnlinkWindows();
    return rc;
}
