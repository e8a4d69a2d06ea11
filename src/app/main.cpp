#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppSetup.h"
#include "AppWindows.h"
#include "CommandLine.h"
#include "TConfigUtilFrm.h"
#include "TCounterFrm.h"
#include "TerminationSignals.h"
#include "Translations.h"

int main(int argc, char* argv[]) {
    // --help, --version and a bad command line are answered before the GUI starts, so they work
    // without a display.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLine commandLine = ParseConfigUtilCommandLine(args);
    if (commandLine.action != CommandLine::Action::Run) {
        const QCoreApplication core(argc, argv);  // for the settings file's place; no display
        const Translations translations(
            TerminalLanguage(commandLine.language, commandLine.configPath));
        // Read again, so that an error is told in the language just chosen. Written through
        // stdio: <iostream> would build the standard streams and the C++ locale at every start,
        // the window's too.
        std::ostringstream out;
        std::ostringstream err;
        const int rc = AnswerWithoutWindow(ParseConfigUtilCommandLine(args), out, err);
        const std::string outText = out.str();
        const std::string errText = err.str();
        std::fwrite(outText.data(), 1, outText.size(), stdout);
        std::fwrite(errText.data(), 1, errText.size(), stderr);
        return rc;
    }

    QApplication app(argc, argv);
    SetUpApplication();
    const Translations translations(WindowLanguage(commandLine.language, commandLine.configPath));
    // From here a signal waits for the first event loop (a box's or the main one) instead of
    // ending the process at once.
    TerminationSignals endings;

    // FormCreate runs inside the constructor; an empty path means the usual place.
    TConfigUtilFrm mainForm(nullptr, QFile::decodeName(commandLine.configPath.c_str()));
    // The polling window is made when polling first starts.
    std::unique_ptr<TCounterFrm> counterForm;
    mainForm.SetCounterFormMaker([&mainForm, &counterForm] {
        counterForm = std::make_unique<TCounterFrm>(&mainForm);
        LinkWindows(&mainForm, counterForm.get());
        return counterForm.get();
    });

    EndOnSignals(endings, &mainForm);

    mainForm.show();  // FormShow opens the port, or shows the connection-error box
    const int rc = RunUnlessEnded(app, mainForm);
    UnlinkWindows();
    return rc;
}
