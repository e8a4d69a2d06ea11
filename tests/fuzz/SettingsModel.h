// A plain model of the settings file's rules for the fuzzers: every line copied out, every
// value looked up by name in a map. Slow and obvious on purpose; it shares no code with the
// program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace model {

inline void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "settings invariant broken: %s\n", what);
        std::abort();
    }
}

// The keys the program reads, with their sections.
struct Key {
    const char* section;
    const char* key;
    bool integer;
};
inline const std::vector<Key>& ProgramKeys() {
    static const std::vector<Key> keys = {
        {"MAIN PARAMETERS", "ComPort", true},
        {"MAIN PARAMETERS", "ComBaudRate", true},
        {"MAIN PARAMETERS", "ComBits", true},
        {"MAIN PARAMETERS", "ComParity", true},
        {"MAIN PARAMETERS", "ComStopbits", true},
        {"PORT NAMES", "COM1", false},
        {"PORT NAMES", "COM2", false},
        {"PORT NAMES", "COM3", false},
        {"PORT NAMES", "COM4", false},
        {"PORT NAMES", "COM5", false},
        {"PORT NAMES", "COM6", false},
        {"PORT NAMES", "COM7", false},
        {"PORT NAMES", "COM8", false},
    };
    return keys;
}

inline std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return s;
}

inline std::string Trim(const std::string& s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && blank(s[b])) {
        ++b;
    }
    while (e > b && blank(s[e - 1])) {
        --e;
    }
    return s.substr(b, e - b);
}

// One line: its first byte's offset, its text (without the ending) and the offset past the text.
struct Line {
    std::size_t begin;
    std::string text;
    std::size_t textEnd;
};

inline std::vector<Line> Lines(const std::string& contents) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < contents.size()) {
        std::size_t end = begin;
        while (end < contents.size() && contents[end] != '\n') {
            ++end;
        }
        std::size_t textEnd = end;
        if (end < contents.size() && end > begin && contents[end - 1] == '\r') {
            --textEnd;  // "\r\n" is an ending; a "\r" not followed by "\n" is text
        }
        lines.push_back({begin, contents.substr(begin, textEnd - begin), textEnd});
        begin = end < contents.size() ? end + 1 : end;
    }
    return lines;
}

// (lower-case section, lower-case key) -> value: first section of a name, first key in it.
using Values = std::map<std::pair<std::string, std::string>, std::string>;

struct Entry {
    std::string section;  // lower case; empty and `inSection` false before any section
    bool inSection;
    bool counts;  // in the first section of its name
    std::string key;
    std::string value;
};

// Classifies one line: 0 other, 1 section (name in `name`), 2 entry (key, value).
inline int Classify(std::string text, bool first, std::string& name, std::string& value) {
    if (first && text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text.erase(0, 3);
    }
    const std::string t = Trim(text);
    if (t.empty() || t[0] == ';' || t[0] == '#') {
        return 0;
    }
    if (t[0] == '[') {
        const std::size_t close = t.find(']');
        name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return 1;
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string::npos) {
        return 0;
    }
    name = Trim(t.substr(0, eq));
    value = Trim(t.substr(eq + 1));
    return 2;
}

inline Values ReadAll(const std::string& contents) {
    Values values;
    std::set<std::string> seen;
    std::string section;
    bool inSection = false;
    bool counts = false;
    const std::vector<Line> lines = Lines(contents);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string name;
        std::string value;
        const int kind = Classify(lines[i].text, i == 0, name, value);
        if (kind == 1) {
            section = Lower(name);
            inSection = true;
            counts = seen.insert(section).second;
        } else if (kind == 2 && inSection && counts) {
            values.emplace(std::make_pair(section, Lower(name)), value);  // first key wins
        }
    }
    return values;
}

// The line of a key as the program finds it, or nullopt.
inline std::optional<Line> KeyLine(const std::string& contents, const std::string& section,
                                   const std::string& key) {
    const std::vector<Line> lines = Lines(contents);
    bool in = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string name;
        std::string value;
        const int kind = Classify(lines[i].text, i == 0, name, value);
        if (kind == 1) {
            if (in) {
                return std::nullopt;
            }
            in = Lower(name) == Lower(section);
        } else if (kind == 2 && in && Lower(name) == Lower(key)) {
            return lines[i];
        }
    }
    return std::nullopt;
}

// The settings file's integer rule, worked out digit by digit on a wide number.
inline std::optional<std::int32_t> Integer(const std::string& text) {
    std::string digits;
    bool hex = false;
    bool negative = false;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        hex = true;
        digits = text.substr(2);
    } else if (!text.empty() && text[0] == '$') {
        hex = true;
        digits = text.substr(1);
    } else {
        digits = text;
        if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
            negative = digits[0] == '-';
            digits.erase(0, 1);
        }
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    const std::string allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
    if (digits.find_first_not_of(allowed) != std::string::npos) {
        return std::nullopt;
    }
    const std::size_t nonzero = digits.find_first_not_of('0');
    const std::string significant = nonzero == std::string::npos ? "" : digits.substr(nonzero);
    if (significant.size() > (hex ? 8u : 10u)) {
        return std::nullopt;
    }
    long long magnitude =
        std::stoll(significant.empty() ? "0" : significant, nullptr, hex ? 16 : 10);
    if (hex) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    }
    const long long v = negative ? -magnitude : magnitude;
    if (v < -2147483648LL || v > 2147483647LL) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(v);
}

}  // namespace model
