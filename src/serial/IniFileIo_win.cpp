// Qt-free. Settings file access on Windows: standard streams on wide paths, so a folder name in
// any language works.
#include <cstdint>
#include <fstream>
#include <system_error>

#include "IniFileIo.h"

namespace IniFileIo {

const char* const kNativeEol = "\r\n";

ReadStatus ReadWholeFile(const std::filesystem::path& path, std::string& out, std::size_t room) {
    out.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return ec ? ReadStatus::Unreadable : ReadStatus::Missing;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ReadStatus::Unreadable;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec) {
        out.reserve(static_cast<std::size_t>(size) + room);
    }
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        out.append(buf, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        out.clear();
        return ReadStatus::Unreadable;
    }
    return ReadStatus::Ok;
}

bool ReplaceFile(const std::filesystem::path& path, const std::string& contents) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        out.close();
        if (!out) {
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace IniFileIo
