// Settings file and port opening of the main window.
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <array>
#include <optional>
#include <string>

#include "ErrorDisplay.h"
#include "IniFile.h"
#include "PortSettings.h"
#include "PortTypes.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TTrafficLogFrm.h"
#include "TrafficLog.h"

namespace {

const char* const kMainSection = kMainParameters;
const char* const kPortNamesSection = kPortNames;

// The file's name in the operating system's own terms (wide on Windows, UTF-8 bytes on Unix), so a
// folder named in any language is read and written alike.
TIniFile OpenSettings(const QString& path) {
    return TIniFile(QFileInfo(path).filesystemFilePath());
}

}  // namespace

// Reading never fails: a missing or unreadable file, section or key leaves the port's values
// (the rules are those of ReadPortSettings, shared with counterctl).
void TConfigUtilFrm::ReadParameters() {
    const TIniFile ini = OpenSettings(ConfigFilePath());
    TPortSettings settings;
    settings.Port = ComPort->Port();
    settings.BaudRate = ComPort->BaudRate();
    settings.DataBits = ComPort->DataBits();
    settings.ParityBits = ComPort->ParityBits();
    settings.StopBits = ComPort->StopBits();
    ReadPortSettings(ini, settings);

    ComPort->SetPort(settings.Port);
    ComPort->SetBaudRate(settings.BaudRate);
    ComPort->SetDataBits(settings.DataBits);
    ComPort->SetParityBits(settings.ParityBits);
    ComPort->SetStopBits(settings.StopBits);

    // Which device each of COM1..COM8 opens.
    std::array<QString, kDevicePortCount> names;
    for (int i = 0; i < kDevicePortCount; ++i) {
        names[i] = QFile::decodeName(QByteArray::fromStdString(settings.PortNames[i]));
    }
    ComPort->SetPortNames(names);
}

// One write of the file per key, in this order; a failing write raises EIniFileException and the
// keys after it stay unwritten. Then the "PORT NAMES" entries that differ from the file's, each
// written in place like any other key (an entry cleared in the dialog is written empty, which
// means the default); entries as in the file are not touched, so neither is the rest of the file.
void TConfigUtilFrm::SaveParameters() {
    TIniFile ini = OpenSettings(ConfigFilePath());
    ini.WriteInteger(kMainSection, "ComPort", ComPort->Port());
    ini.WriteInteger(kMainSection, "ComBaudRate", ComPort->BaudRate());
    ini.WriteInteger(kMainSection, "ComBits", ComPort->DataBits());
    ini.WriteInteger(kMainSection, "ComParity", ComPort->ParityBits());
    ini.WriteInteger(kMainSection, "ComStopbits", ComPort->StopBits());

    const std::array<QString, kDevicePortCount>& names = ComPort->PortNames();
    for (int i = 0; i < kDevicePortCount; ++i) {
        const std::string key = "COM" + std::to_string(i + 1);
        const std::string value = QFile::encodeName(names[static_cast<size_t>(i)]).toStdString();
        const std::optional<std::string> stored = ini.ReadValue(kPortNamesSection, key);
        if (stored.value_or(std::string()) != value) {
            ini.WriteString(kPortNamesSection, key, value);
        }
    }
}

// The program's own errors of the steps (the port's EComPort, a conversion, a settings error)
// become the connection-error message, without the error's text, and the port is left closed; a
// failure of that closing, and anything that is not the program's own error (std::bad_alloc, a
// programming error), goes on to the caller's guard and its default error box.
void TConfigUtilFrm::OpenPortOrShowConnectionError(const std::function<void()>& steps) {
    if (EndedBySignal()) {
        return;
    }
    try {
        steps();
        return;
    } catch (const Exception&) {
    }
    if (EndedBySignal()) {
        return;  // the signal came while a box of the steps was open: the port stays released
    }
    MessageBoxes::Show(
        this, QMessageBox::Critical, QStringLiteral("Ошибка связи"),
        QStringLiteral("Порт I/O недоступен.\r\nПроверьте установленные параметры соединения."));
    ComPort->SetPortOpen(false);
}

// The window appears whether the opening succeeds or not.
void TConfigUtilFrm::FormShow() {
    OpenPortOrShowConnectionError([this] { ComPort->SetPortOpen(true); });
}

// The traffic log's own section: its size now, its window's place when it is first opened.
void TConfigUtilFrm::readTrafficLogSettings() {
    trafficLogSettings_ = TrafficLogSettings::Read(OpenSettings(ConfigFilePath()));
    trafficLog_->SetLimit(trafficLogSettings_.MaxEntries > 0 ? trafficLogSettings_.MaxEntries
                                                             : TrafficLog::kDefaultLimit);
}

// Written only when the window was opened in this run, so the file of a run without it stays as
// it was.
void TConfigUtilFrm::saveTrafficLogSettings() {
    if (trafficLogFrm_ == nullptr) {
        return;
    }
    TIniFile ini = OpenSettings(ConfigFilePath());
    TrafficLogSettings::Write(ini, trafficLogFrm_->geometry(), trafficLog_->Limit());
}

// A settings file that cannot be written raises out of here: the caller shows the error and keeps
// the window open.
bool TConfigUtilFrm::FormClose() {
    SaveParameters();
    saveTrafficLogSettings();
    saveProfileSettings();
    return true;
}
