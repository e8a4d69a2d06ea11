// Fuzzes writing one key into a settings file of arbitrary bytes, and checks the result against
// the model: every byte outside the key's line kept, the value read back, no other key's value
// changed, no temporary file left.
//
// Input: a key byte (one of the program's keys), a flags byte, the value, then the file's bytes.
// Flags: bit 0 the section name in lower case, bit 1 the key in upper case, bit 2 a raw value
// (a length byte and that many bytes) instead of a 32-bit number, bit 7 no file at all.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzDir.h"
#include "IniFile.h"
#include "SettingsModel.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

// Whether the value can be written to read back as itself.
bool UsableValue(const std::string& v) {
    if (v.find_first_of("\r\n") != std::string::npos) {
        return false;
    }
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return v.empty() || (!blank(v.front()) && !blank(v.back()));
}

std::size_t CommonPrefix(const std::string& a, const std::string& b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) {
        ++n;
    }
    return n;
}

std::size_t CommonSuffix(const std::string& a, const std::string& b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[a.size() - 1 - n] == b[b.size() - 1 - n]) {
        ++n;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::vector<model::Key>& keys = model::ProgramKeys();
    const model::Key& k = keys[data[0] % keys.size()];
    const std::uint8_t flags = data[1];
    std::size_t i = 2;
    std::string value;
    if (flags & 4) {
        std::size_t n = 0;
        if (i < size) {
            n = data[i++];
        }
        const std::size_t take = std::min(n, size - i);
        value.assign(reinterpret_cast<const char*>(data + i), take);
        i += take;
    } else {
        std::uint32_t bits = 0;
        for (int b = 0; b < 4; ++b) {
            bits = (bits << 8) | (i < size ? data[i++] : 0u);
        }
        value = std::to_string(static_cast<std::int32_t>(bits));
    }
    const bool noFile = (flags & 0x80) != 0;
    const std::string old =
        noFile ? std::string() : std::string(reinterpret_cast<const char*>(data + i), size - i);
    const std::string section = (flags & 1) ? model::Lower(k.section) : std::string(k.section);
    const std::string key = (flags & 2) ? Upper(k.key) : std::string(k.key);

    FuzzDir& dir = FuzzDir::Get();
    const std::string path = dir.File("config.ini");
    std::remove(path.c_str());
    if (!noFile) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(old.data(), static_cast<std::streamsize>(old.size()));
    }
    const std::vector<std::string> only{"config.ini"};

    TIniFile ini(path);
    if (!UsableValue(value)) {
        bool refused = false;
        try {
            ini.WriteString(section, key, value);
        } catch (const std::invalid_argument&) {
            refused = true;
        }
        model::Check(refused, "a value that cannot read back was written");
        model::Check(dir.Entries() == (noFile ? std::vector<std::string>{} : only),
                     "a refused write touched the folder");
        model::Check(noFile || ReadFile(path) == old, "a refused write changed the file");
        return 0;
    }

    ini.WriteString(section, key, value);
    model::Check(dir.Entries() == only, "a temporary file was left, or the file is missing");
    const std::string now = ReadFile(path);

    // Every byte outside the key's line stays where it was.
    if (const std::optional<model::Line> line = model::KeyLine(old, section, key)) {
        const std::size_t tail = old.size() - line->textEnd;
        model::Check(now.size() >= line->begin + tail, "file shorter than the kept bytes");
        model::Check(now.compare(0, line->begin, old, 0, line->begin) == 0,
                     "bytes before the key's line changed");
        model::Check(now.compare(now.size() - tail, tail, old, line->textEnd, tail) == 0,
                     "bytes after the key's line changed");
    } else {
        model::Check(now.size() > old.size(), "a new key added nothing");
        model::Check(CommonPrefix(old, now) + CommonSuffix(old, now) >= old.size(),
                     "the old bytes are not all kept around one inserted run");
    }

    // The value reads back; no other key's value changed, and no other key appeared.
    model::Values expected = model::ReadAll(old);
    expected[{model::Lower(k.section), model::Lower(k.key)}] = value;
    model::Check(model::ReadAll(now) == expected, "another key's value changed");
    model::Check(TIniFile(path).ReadString(k.section, k.key, "<none>") == value,
                 "the written value does not read back");
    return 0;
}
