// Qt-free.
#include "PortSettings.h"

namespace {

// An integer setting cut to its low 8 bits (-1 gives 255, 264 gives 8).
std::uint8_t ReadOrdinal(const TIniFile& ini, const char* key, std::uint8_t current) {
    return static_cast<std::uint8_t>(ini.ReadInteger(kMainParameters, key, current) & 0xFF);
}

// A line setting is taken only when it names a member of its enumeration.
template <typename T>
void ReadSetting(const TIniFile& ini, const char* key, T& setting) {
    // The check sees the value after the cut: 264 becomes 8 and is taken as br19200, while 13 lies
    // past the last baud rate and leaves the setting alone.
    const auto value = static_cast<T>(ReadOrdinal(ini, key, setting));
    if (IsValid(value)) {
        setting = value;
    }
}

}  // namespace

void WritePortSettings(TIniFile& ini, const TPortSettings& settings) {
    ini.WriteInteger(kMainParameters, "ComPort", settings.Port);
    ini.WriteInteger(kMainParameters, "ComBaudRate", settings.BaudRate);
    ini.WriteInteger(kMainParameters, "ComBits", settings.DataBits);
    ini.WriteInteger(kMainParameters, "ComParity", settings.ParityBits);
    ini.WriteInteger(kMainParameters, "ComStopbits", settings.StopBits);
    for (int i = 0; i < kDevicePortCount; ++i) {
        const std::string key = "COM" + std::to_string(i + 1);
        const std::string& value = settings.PortNames[static_cast<std::size_t>(i)];
        // A missing entry compares as empty, so an empty name adds no key to the file, but it does
        // overwrite a name stored there.
        if (ini.ReadValue(kPortNames, key).value_or(std::string()) != value) {
            ini.WriteString(kPortNames, key, value);
        }
    }
}

void ReadPortSettings(const TIniFile& ini, TPortSettings& settings) {
    // The port skips the range check and can end up anywhere from 0 to 255, so compare it with
    // kDevicePortCount before using it as an index into PortNames.
    settings.Port = static_cast<TPortType>(ReadOrdinal(ini, "ComPort", settings.Port));
    ReadSetting(ini, "ComBaudRate", settings.BaudRate);
    ReadSetting(ini, "ComBits", settings.DataBits);
    ReadSetting(ini, "ComParity", settings.ParityBits);
    ReadSetting(ini, "ComStopbits", settings.StopBits);
    for (int i = 0; i < kDevicePortCount; ++i) {
        // Keys count from 1 and the array from 0: COM1 belongs to PortNames[0].
        const std::string key = "COM" + std::to_string(i + 1);
        settings.PortNames[i] = ini.ReadString(kPortNames, key, std::string());
    }
}
