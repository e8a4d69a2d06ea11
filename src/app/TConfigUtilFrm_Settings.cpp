// Settings file and port opening of the main window.
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "ComPortSettings.h"
#include "ErrorDisplay.h"
#include "IniFile.h"
#include "PortSettings.h"
#include "PortTypes.h"
#include "TComPort.h"
#include "TConfigUtilFrm.h"
#include "TTrafficLogFrm.h"
#include "TrafficLog.h"

namespace {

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
    // A file that is there but cannot be read (no rights, a pipe, a device, a folder, far too
    // large) is said once on standard error; the window starts with the port's values.
    OsError why;
    if (ini.Status(&why) == IniFileIo::ReadStatus::Unreadable) {
        std::fprintf(stderr, "configutil: settings not read from %s: %s\n",
                     ConfigFilePath().toLocal8Bit().constData(), why.Reason().c_str());
    }
    TPortSettings settings = PortSettingsOf(*ComPort);
    ReadPortSettings(ini, settings);
    ApplyPortSettings(*ComPort, settings);
}

// One write of the file per key, in the order of WritePortSettings (shared with counterctl's
// reading rules); a failing write raises EIniFileException and the keys after it stay unwritten.
void TConfigUtilFrm::SaveParameters() {
    TIniFile ini = OpenSettings(ConfigFilePath());
    WritePortSettings(ini, PortSettingsOf(*ComPort));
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
    MessageBoxes::Show(this, QMessageBox::Critical, tr("Ошибка связи"),
                       tr("Порт I/O недоступен.\r\nПроверьте установленные параметры соединения."));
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
    saveBusMemory();
    return true;
}

void TConfigUtilFrm::readBusMemory() {
    busMemory_ = ReadBusMemory(OpenSettings(ConfigFilePath()));
    busMemoryRead_ = busMemory_;
}

// Written only when it changed in this run, so the file of a run without the bus window stays as
// it was.
void TConfigUtilFrm::saveBusMemory() {
    if (busMemory_ == busMemoryRead_) {
        return;
    }
    TIniFile ini = OpenSettings(ConfigFilePath());
    WriteBusMemory(ini, busMemory_);
    busMemoryRead_ = busMemory_;
}
