// Qt-free.
#include "PortProblem.h"

#include <optional>

#include "PortPlatform.h"
#include "TrCore.h"

// tr: PortProblem (the state words are translated where they are shown)
const char* StateText(PortState state) {
    // There is no default label: Failed breaks out to the return at the end, and a value outside
    // the enumerators lands there too, so the function has a result for every input.
    switch (state) {
        case PortState::Closed:
            return QT_TRANSLATE_NOOP("PortProblem", "закрыт");
        case PortState::Open:
            return QT_TRANSLATE_NOOP("PortProblem", "открыт");
        case PortState::NoDevice:
            return QT_TRANSLATE_NOOP("PortProblem", "нет устройства");
        case PortState::NoAccess:
            return QT_TRANSLATE_NOOP("PortProblem", "нет доступа");
        case PortState::Busy:
            return QT_TRANSLATE_NOOP("PortProblem", "занято");
        case PortState::NotSerial:
            return QT_TRANSLATE_NOOP("PortProblem", "не порт");
        case PortState::BadName:
            return QT_TRANSLATE_NOOP("PortProblem", "неверное имя");
        case PortState::Refused:
            return QT_TRANSLATE_NOOP("PortProblem", "параметры не приняты");
        case PortState::Failed:
            break;
    }
    return QT_TRANSLATE_NOOP("PortProblem", "ошибка");
}

std::string DeviceNameProblem(const std::string& name) {
    // The search returns npos for an empty name as well as for one of blanks only. Returning here
    // is what makes front() and back() valid further down.
    if (name.find_first_not_of(" \t") == std::string::npos) {
        return TrCore("PortProblem", "имя устройства пустое");
    }
    for (const char c : name) {
        // Where char is signed, the UTF-8 bytes of a Cyrillic name are negative and would pass the
        // test for being below 0x20. As unsigned values they start at 0x80 and are accepted.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return TrCore("PortProblem", "имя устройства содержит управляющие символы");
        }
    }
    if (name.front() == ' ' || name.back() == ' ' || name.front() == '\t' || name.back() == '\t') {
        return TrCore("PortProblem", "имя устройства начинается или кончается пробелом");
    }
    return std::string();
}

// The first cause that fits wins: an unlinked port, a bad name, refused settings, what the
// platform makes of the error, and last the bare error number.
PortProblem DiagnoseOpenFailure(const std::string& path, int osError, bool lineSettings) {
    // This has to come before DeviceNameProblem, which would report an empty path as a badly named
    // device instead of a port with no device behind it.
    if (path.empty()) {
        return {PortState::NoDevice,
                TrCore("PortProblem",
                       "этот порт не связан с устройством: выберите COM 1 … COM 8 в "
                       "«Параметры связи»")};
    }
    if (const std::string bad = DeviceNameProblem(path); !bad.empty()) {
        return {PortState::BadName, bad};
    }
    // With lineSettings set, osError is neither examined nor shown.
    if (lineSettings) {
        return {PortState::Refused,
                TrCore("PortProblem",
                       "устройство не принимает эти параметры линии: выберите другие скорость, "
                       "биты или управление потоком")};
    }
    // A code the platform does not recognise gives nullopt and falls through to the numbered text.
    // On Windows 5 becomes Busy, while 121 ends as "код 121".
    if (std::optional<PortProblem> seen = PortPlatform::DiagnoseDevice(path, osError)) {
        return *seen;
    }
    return {PortState::Failed,
            TextArgs(TrCore("PortProblem", "ошибка открытия (код %1)"), {std::to_string(osError)})};
}
