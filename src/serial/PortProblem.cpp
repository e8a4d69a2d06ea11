// Qt-free.
#include "PortProblem.h"

#include <optional>

#include "PortPlatform.h"

// Turns a failed opening into a port state and a text for the user. DiagnoseOpenFailure takes the
// first cause that fits: no path, a malformed name, refused line settings, then whatever
// PortPlatform finds out about the device, and last a general failure with the bare OS code.
// StateText gives the short word for the resulting state.
const char* StateText(PortState state) {
    switch (state) {
        case PortState::Closed:
            return "закрыт";
        case PortState::Open:
            return "открыт";
        case PortState::NoDevice:
            return "нет устройства";
        case PortState::NoAccess:
            return "нет доступа";
        case PortState::Busy:
            return "занято";
        case PortState::NotSerial:
            return "не порт";
        case PortState::BadName:
            return "неверное имя";
        case PortState::Refused:
            return "параметры не приняты";
        case PortState::Failed:
            break;
    }
    return "ошибка";
}

std::string DeviceNameProblem(const std::string& name) {
    // True for an empty name as well as for blanks alone, so front() and back() below have a
    // character to read.
    if (name.find_first_not_of(" \t") == std::string::npos) {
        return "имя устройства пустое";
    }
    for (const char c : name) {
        // Where char is signed, the UTF-8 bytes from 0x80 up are negative and would pass for
        // control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return "имя устройства содержит управляющие символы";
        }
    }
    if (name.front() == ' ' || name.back() == ' ' || name.front() == '\t' || name.back() == '\t') {
        return "имя устройства начинается или кончается пробелом";
    }
    return std::string();
}

PortProblem DiagnoseOpenFailure(const std::string& path, int osError, bool lineSettings) {
    if (path.empty()) {
        return {PortState::NoDevice,
                "этот порт не связан с устройством: выберите COM 1 … COM 8 в «Параметры связи»"};
    }
    if (const std::string bad = DeviceNameProblem(path); !bad.empty()) {
        return {PortState::BadName, bad};
    }
    // Comes before the device check: here the line settings are at fault, whatever state the
    // device is in.
    if (lineSettings) {
        return {PortState::Refused,
                "устройство не принимает эти параметры линии: выберите другие скорость, биты или "
                "управление потоком"};
    }
    if (std::optional<PortProblem> seen = PortPlatform::DiagnoseDevice(path, osError)) {
        return *seen;
    }
    return {PortState::Failed, "ошибка открытия (код " + std::to_string(osError) + ")"};
}
