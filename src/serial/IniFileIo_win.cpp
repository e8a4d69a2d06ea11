// Qt-free. Settings file access on Windows: standard streams on wide paths, so a folder name in
// any language works.
#include <fstream>
#include <sstream>
#include <system_error>

#include "IniFileIo.h"

namespace IniFileIo {

const char* const kNativeEol = "\r\n";

ReadStatus ReadWholeFile(const std::filesystem::path& path, std::string& out) {
    out.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return ec ? ReadStatus::Unreadable : ReadStatus::Missing;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ReadStatus::Unreadable;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        return ReadStatus::Unreadable;
    }
    out = ss.str();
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
