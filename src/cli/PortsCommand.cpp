/*
 * Prints one ResultRecord per serial device present and matches each device with the port names of
 * the settings. The settings are loaded first, since the slot lookup needs their names; if that
 * fails, nothing is listed. Records go to out and messages to err, so the output stays parseable.
 */
#include "PortsCommand.h"

#include <QFile>
#include <array>
#include <string>

#include "CliText.h"
#include "CommandRunner.h"
#include "ExitCodes.h"
#include "PresentPorts.h"
#include "ResultRecord.h"
#include "TrCore.h"

int ListPorts(const CliOptions& options, std::FILE* out, std::FILE* err) {
    std::string error;
    const std::optional<LoadedSettings> loaded = LoadSettings(options, error);
    if (!loaded) {
        std::fputs(MessageLine(error).c_str(), err);
        return kExitUsage;
    }
    std::array<QString, kDevicePortCount> names;
    for (int i = 0; i < kDevicePortCount; ++i) {
        names[i] = QFile::decodeName(QByteArray::fromStdString(loaded->settings.PortNames[i]));
    }
    const QList<PresentPort> ports = PresentPorts().List();
    // In the human form a missing value shows as "-"; JSON keeps it empty.
    const auto value = [&options](const QString& text) {
        // Only the human form gets the dash, so a JSON reader can test for an empty string.
        return text.isEmpty() && !options.json ? std::string("-") : text.toStdString();
    };
    bool first = true;
    for (const PresentPort& port : ports) {
        const int slot = PresentPorts::SlotOf(port.path, names);
        // SlotOf counts from 0 and is negative without a match: slot 0 shows as COM1.
        const QString slotName = slot < 0 ? QString() : QStringLiteral("COM%1").arg(slot + 1);
        const ResultRecord record = ResultRecord()
                                        .Text("path", value(port.path))
                                        .Text("by-id", value(port.byIdPath))
                                        .Text("description", value(port.description))
                                        .Text("manufacturer", value(port.manufacturer))
                                        .Text("serial", value(port.serialNumber))
                                        .Text("slot", value(slotName));
        if (options.json) {
            std::fputs(record.Json().c_str(), out);
        } else {
            // The blank line goes before each record but the first, so none trails the list.
            std::fputs(((first ? "" : "\n") + record.Human()).c_str(), out);
        }
        first = false;
    }
    // Finding no device is a valid result: the exit code stays kExitOk.
    if (ports.isEmpty()) {
        std::fprintf(err, "counterctl: %s\n",
                     TrCore("PortsCommand", "no serial devices found").c_str());
    }
    return kExitOk;
}
