// Files for the settings-file tests: a fresh folder per test whose name is not ASCII (so every
// path the tests use is one a user in any language may have), and whole-file reading and writing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "IniFile.h"

namespace fs = std::filesystem;

inline const char* const kMain = "MAIN PARAMETERS";

// UTF-8 text and paths (u8path() is deprecated, and u8string() gives std::u8string, from C++20 on).
inline fs::path Utf8Path(const std::string& text) {
#if __cplusplus >= 202002L
    return fs::path(std::u8string(text.begin(), text.end()));
#else
    return fs::u8path(text);
#endif
}
inline std::string Utf8(const fs::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

// <temp>/inifile-<random>/Настройки, removed with everything in it (read-only files included).
class TempDir {
public:
    TempDir() {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
            const fs::path candidate =
                fs::temp_directory_path() / ("inifile-" + std::to_string(random()));
            std::error_code ec;
            if (fs::create_directory(candidate, ec)) {
                root_ = candidate;
            }
        }
        path_ = root_ / Utf8Path("Настройки");
        fs::create_directory(path_);
    }
    ~TempDir() {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(root_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    fs::path file(const std::string& name) const { return path_ / Utf8Path(name); }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path_)) {
            names.push_back(Utf8(e.path().filename()));
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    const fs::path& path() const { return path_; }

private:
    fs::path root_;
    fs::path path_;
};

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const fs::path& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

// Writes the five line settings in their order, one write each, as the main window saves them.
inline void WriteFive(TIniFile& ini, int port, int baud, int bits, int parity, int stop) {
    ini.WriteInteger(kMain, "ComPort", port);
    ini.WriteInteger(kMain, "ComBaudRate", baud);
    ini.WriteInteger(kMain, "ComBits", bits);
    ini.WriteInteger(kMain, "ComParity", parity);
    ini.WriteInteger(kMain, "ComStopbits", stop);
}

// Writing a key must fail with "Unable to write to <shown path>".
// The failure carries the system's reason of the step that failed (empty: any reason).
inline void ExpectUnableToWrite(TIniFile& ini, const std::string& shownPath,
                                const std::string& reason = std::string()) {
    try {
        ini.WriteInteger(kMain, "ComPort", 4);
        ADD_FAILURE() << "the write succeeded";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + shownPath);
        EXPECT_FALSE(e.Os().Empty());
        if (!reason.empty()) {
            EXPECT_EQ(e.Os().Reason(), reason) << e.Os().Text();
        }
    }
}

// The line ending of a new file on this platform (test_inifile_unix.cpp, test_inifile_win.cpp).
extern const char* const kNewFileEol;
// The system's reasons for a refused write to a read-only file, into a "folder" that is a file,
// and into a missing folder (empty where the platform's wording is not pinned: any reason).
extern const char* const kReasonReadOnly;
extern const char* const kReasonNotAFolder;
extern const char* const kReasonNoFolder;
