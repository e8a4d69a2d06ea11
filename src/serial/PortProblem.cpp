// Qt-free.
#include "PortProblem.h"

#include <sys/stat.h>

#include <cerrno>

#include "PortHolder.h"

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
    if (name.find_first_not_of(" \t") == std::string::npos) {
        return "имя устройства пустое";
    }
    for (const char c : name) {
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
    if (lineSettings) {
        return {PortState::Refused,
                "устройство не принимает эти параметры линии: выберите другие скорость, биты или "
                "управление потоком"};
    }
#ifndef _WIN32
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    struct stat linkInfo {};
    const bool danglingLink = !exists && ::lstat(path.c_str(), &linkInfo) == 0;
    if (danglingLink) {
        return {PortState::NoDevice, "устройство не найдено: ссылка " + path +
                                         " никуда не указывает (адаптер не подключён?)"};
    }
    if (!exists || osError == ENOENT || osError == ENODEV || osError == ENXIO) {
        return {PortState::NoDevice, "устройство не найдено"};
    }
    if (!S_ISCHR(info.st_mode) || osError == ENOTTY) {
        return {PortState::NotSerial,
                "это не последовательный порт: " + path + " не символьное устройство терминала"};
    }
    if (osError == EACCES || osError == EPERM) {
        std::string group = DeviceGroup(path);
        if (group.empty() || group == "root") {
            group = "dialout";
        }
        return {PortState::NoAccess, "нет доступа: добавьте пользователя в группу " + group +
                                         " (sudo usermod -aG " + group + " $USER) и войдите снова"};
    }
    if (osError == EBUSY) {
        const DeviceHolder holder = FindDeviceHolder(path);
        if (holder.staleLock) {
            return {PortState::Busy, "устаревший файл блокировки " + holder.lockFile +
                                         " от завершённого процесса: удалите его"};
        }
        if (holder.pid != 0) {
            return {PortState::Busy, "занято процессом " + std::to_string(holder.pid) +
                                         (holder.name.empty() ? "" : " (" + holder.name + ")")};
        }
        return {PortState::Busy, "занято другой программой"};
    }
#else
    (void)path;
#endif
    return {PortState::Failed, "ошибка открытия (код " + std::to_string(osError) + ")"};
}
