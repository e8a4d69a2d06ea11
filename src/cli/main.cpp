// counterctl: the passenger counter from the command line (see --help). QtCore and Qt Serial Port
// only, so it runs without a display.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CliOptions.h"
#include "CliText.h"
#include "CommandRunner.h"
#include "DeviceLink.h"
#include "ExitCodes.h"
#include "PortProblem.h"
#include "PortsCommand.h"
#include "ProfileFile.h"
#include "RecordsCommand.h"
#include "ResultRecord.h"
#include "SheetLoader.h"
#include "TComPort.h"
#include "TerminationSignals.h"
#include "TrCore.h"
#include "Translations.h"
#include "Version.h"

namespace {

int UsageError(const std::string& message, Command command) {
    std::fprintf(stderr, "%s%s\n", MessageLine(message).c_str(), UsageHint(command).c_str());
    return kExitUsage;
}

// What a failed opening says: the device, the step, the operating system's reason, and the
// window's own diagnosis with its remedy (who holds a busy device, the group that gives access).
std::string OpenFailure(const ResolvedPort& port, const QString& device, const EComPort& e) {
    const bool opening = e.Message().rfind(ComPortText::kOpen, 0) == 0;
    const std::string what = opening
                                 ? TrCore("counterctl", "cannot open %1: %2")
                                 : TrCore("counterctl", "cannot set the line settings of %1: %2");
    const PortProblem problem =
        DiagnoseOpenFailure(QFile::encodeName(device).toStdString(), e.Code(), !opening);
    return TextArgs(what, {port.label.toStdString(), e.Os().Reason()}) +
           (problem.reason.empty() ? std::string() : " (" + problem.reason + ")");
}

// The language of messages: --lang, else Language in the COUNTERCTL section of config.ini, else
// the locale (English unless it is Russian). The command line is read here without regard to
// its errors, which are reported once the language is known.
Language MessageLanguage(const CliOptions& options) {
    std::string ignored;
    const std::optional<LoadedSettings> loaded = LoadSettings(options, ignored);
    return ChooseLanguage(options.language, loaded ? loaded->language : std::nullopt,
                          CurrentLocaleEnvironment(), Language::English);
}

// The exit code of a command whose results went to standard output: rc, unless they could not
// be written there.
int OutputChecked(int rc) {
    OsError why;
    if (!FlushOutput(stdout, &why)) {
        std::fputs(MessageLine(OutputErrorText(why)).c_str(), stderr);
        return kExitOutput;
    }
    return rc;
}

}  // namespace

int main(int argc, char* argv[]) {
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    // records sheet draws a PDF (fonts, QPdfWriter): its module brings QtGui and makes a
    // QGuiApplication on the offscreen platform, which needs no display, in place of this one.
    // Every other command stays QtCore alone.
    SheetLoader sheet;
    std::optional<QString> sheetMissing;
    {
        const ParsedCommandLine first = ParseCliOptions(args);
        if (first.error.empty() && first.options.command == Command::Records &&
            first.options.sheet && !first.options.help) {
            QString why;
            if (sheet.Load(&why)) {
                app.reset();
                app.reset(sheet.MakeApplication(&argc, argv));
            } else {
                sheetMissing = why;
            }
        }
    }
    QCoreApplication::setApplicationName(QStringLiteral("counterctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CONFIGUTIL_VERSION));

    const Translations translations(MessageLanguage(ParseCliOptions(args).options));
    const ParsedCommandLine parsed = ParseCliOptions(args);
    const CliOptions& options = parsed.options;
    if (!parsed.error.empty()) {
        return UsageError(parsed.error, options.command);
    }
    if (options.version) {
        std::fputs(VersionText(CONFIGUTIL_VERSION).c_str(), stdout);
        return OutputChecked(kExitOk);
    }
    if (options.help || options.command == Command::Help) {
        std::fputs(options.helpFor == Command::None ? ProgramHelp().c_str()
                                                    : CommandHelp(options.helpFor).c_str(),
                   stdout);
        return OutputChecked(kExitOk);
    }

    std::string error;
    if (!LoadSettings(options, error)) {
        std::fputs(MessageLine(error).c_str(), stderr);
        return kExitUsage;
    }
    if (options.command == Command::Ports) {
        return OutputChecked(ListPorts(options, stdout, stderr));
    }
    if (options.command == Command::Records) {
        // The records alone: no port.
        const std::optional<LoadedSettings> loaded = LoadSettings(options, error);
        if (sheetMissing) {
            std::fputs(MessageLine(TextArgs(TrCore("counterctl",
                                                   "cannot write the sheet: its module is "
                                                   "missing (%1)"),
                                            {sheetMissing->toStdString()}))
                           .c_str(),
                       stderr);
            return kExitOutput;
        }
        return OutputChecked(RunRecords(options, loaded->path, stdout, stderr,
                                        options.sheet ? sheet.Writer() : SheetWriter()));
    }
    // A profile is read whole before the port is opened: nothing goes to a device from a file
    // that does not read completely.
    std::optional<DeviceProfile> profile;
    if (options.profile && options.command != Command::SaveProfile) {
        const ProfileRead read = ReadProfileFile(
            QFileInfo(QString::fromStdString(*options.profile)).filesystemFilePath());
        if (!read.profile) {
            std::fputs(MessageLine(TextArgs(TrCore("counterctl", "cannot use the profile %1: %2"),
                                            {*options.profile, ProfileErrorText(read.error)}))
                           .c_str(),
                       stderr);
            return kExitProfile;
        }
        profile = read.profile;
    }
    const std::optional<ResolvedPort> port = ResolvePort(options, error);
    if (!port) {
        std::fputs(MessageLine(error).c_str(), stderr);
        return kExitPort;
    }

    DeviceLink link;
    TerminationSignals interrupts;
    QObject::connect(&interrupts, &TerminationSignals::Received, &link, &DeviceLink::Interrupt);
    try {
        link.Open(port->settings);
    } catch (const EComPort& e) {
        std::fputs(MessageLine(OpenFailure(*port, link.DevicePath(), e)).c_str(), stderr);
        return kExitPort;
    }
    CommandRunner runner(options, link, stdout, stderr);
    if (profile) {
        runner.SetProfile(*profile);
    }
    try {
        return runner.Run(*port);
    } catch (const std::exception& e) {
        std::fputs(MessageLine(port->label.toStdString() + ": " + e.what()).c_str(), stderr);
        return kExitPort;
    }
}
