// Qt-free.
#include "IniFile.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "DigitScan.h"
#include "IniFileIo.h"

namespace {

// ---- integers ----

std::optional<std::int32_t> ParseHex(std::string_view digits) {
    // The limit passed here keeps the result within 32 bits, so the narrowing below loses nothing.
    const std::optional<std::uint64_t> value = ScanDigits(digits, 16, 0xFFFFFFFFull);
    if (!value) {
        return std::nullopt;
    }
    // All 32 bits are the number's bits: "$FFFFFFFF" is -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
}

// Takes one optional sign and scans the rest as a magnitude. "-2147483648" scans as 2147483648 and
// is negated to the smallest value; the same digits without the minus pass the scan but are
// refused by the range check below.
std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Up to 2^31, the magnitude of the smallest value.
    const std::optional<std::uint64_t> magnitude =
        ScanDigits(text, 10, std::uint64_t{std::numeric_limits<std::int32_t>::max()} + 1);
    if (!magnitude) {
        return std::nullopt;
    }
    // The sign is applied in 64 bits because 2147483648 does not fit a positive 32-bit integer.
    auto value = static_cast<std::int64_t>(*magnitude);
    if (negative) {
        value = -value;
    }
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// ---- lines ----

struct Line {
    std::string text;  // without its line ending
    std::string eol;   // "\n", "\r\n" or empty (last line without an ending)
};

// Cuts the contents so that JoinLines gives back the same bytes: each line keeps its own ending,
// even in a file that mixes them. "a\r\nb" becomes {"a", "\r\n"} and {"b", ""}. Empty contents
// give no lines, and a final line break adds no empty line after it.
std::vector<Line> SplitLines(const std::string& contents) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < contents.size()) {
        const std::size_t nl = contents.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back({contents.substr(start), std::string()});
            break;
        }
        Line line;
        // The nl > start test keeps nl - 1 from wrapping around when the contents begin with a
        // line break.
        if (nl > start && contents[nl - 1] == '\r') {
            line.text = contents.substr(start, nl - 1 - start);
            line.eol = "\r\n";
        } else {
            line.text = contents.substr(start, nl - start);
            line.eol = "\n";
        }
        lines.push_back(std::move(line));
        start = nl + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<Line>& lines) {
    std::string out;
    for (const Line& line : lines) {
        out += line.text;
        out += line.eol;
    }
    return out;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Strips spaces and tabs only; text made of nothing else gives an empty string.
std::string Trim(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsBlank(s[b])) {
        ++b;
    }
    while (e > b && IsBlank(s[e - 1])) {
        --e;
    }
    return s.substr(b, e - b);
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Letter case is ignored for A to Z only, without regard to the locale. Other bytes, such as those
// of UTF-8 letters, must match exactly.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// Other covers blank lines, comments and text without '='; edits carry such lines through
// unchanged.
enum class Kind { Other, Section, Entry };

struct Parsed {
    Kind kind = Kind::Other;
    std::string name;            // section or key name, trimmed
    std::size_t valueStart = 0;  // entries: offset in the line text where the value starts
};

// Classifies one line by its first character that is not blank. For "baud = 9600" the name is
// "baud" and valueStart is 7, where the 9 stands. The byte order mark is skipped by offset instead
// of being cut off, so valueStart stays valid in the line's stored text.
Parsed ParseLine(const std::string& rawText, bool firstLine) {
    std::string text = rawText;
    std::size_t skip = 0;
    // A UTF-8 byte order mark written by some editors is not part of the first line's content.
    if (firstLine && text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        skip = 3;
    }
    std::size_t b = skip;
    while (b < text.size() && IsBlank(text[b])) {
        ++b;
    }
    Parsed p;
    if (b == text.size() || text[b] == ';' || text[b] == '#') {
        return p;
    }
    if (text[b] == '[') {
        const std::size_t close = text.find(']', b + 1);
        // A header without its closing bracket still counts, with the rest of the line as its
        // name. Text after a closing bracket is ignored.
        const std::size_t end = close == std::string::npos ? text.size() : close;
        p.kind = Kind::Section;
        p.name = Trim(text.substr(b + 1, end - b - 1));
        return p;
    }
    // The first '=' splits the line, so a value may contain more of them.
    const std::size_t eq = text.find('=', b);
    if (eq == std::string::npos) {
        return p;
    }
    p.kind = Kind::Entry;
    p.name = Trim(text.substr(b, eq - b));
    std::size_t v = eq + 1;
    while (v < text.size() && IsBlank(text[v])) {
        ++v;
    }
    p.valueStart = v;
    return p;
}

// Index of the first header line of `section`, or npos.
std::size_t FindSection(const std::vector<Line>& lines, const std::string& section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Parsed p = ParseLine(lines[i].text, i == 0);
        if (p.kind == Kind::Section && SameName(p.name, section)) {
            return i;
        }
    }
    return std::string::npos;
}

// One past the last line of the section whose header is at `header`.
std::size_t SectionEnd(const std::vector<Line>& lines, std::size_t header) {
    std::size_t i = header + 1;
    // An index after the header is at least 1, so this is never the file's first line and needs no
    // check for a byte order mark.
    while (i < lines.size() && ParseLine(lines[i].text, false).kind != Kind::Section) {
        ++i;
    }
    return i;
}

// Returns the first match between header and end. Reading and writing both search through here, so
// with a duplicated key they work on the same line.
std::size_t FindKey(const std::vector<Line>& lines, std::size_t header, std::size_t end,
                    const std::string& key) {
    for (std::size_t i = header + 1; i < end; ++i) {
        const Parsed p = ParseLine(lines[i].text, false);
        if (p.kind == Kind::Entry && SameName(p.name, key)) {
            return i;
        }
    }
    return std::string::npos;
}

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

// The path as UTF-8 text for messages (u8string() gives std::u8string from C++20 on).
std::string Utf8Of(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Falls back to the path as given when it cannot be made absolute, so building the text for
// messages does not fail on that.
std::string AbsolutePath(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(path, ec);
    return Utf8Of(ec ? path : abs);
}

}  // namespace

// Chooses the base by prefix: "0x1F" and "$1F" both give 31, anything else is read as decimal.
std::optional<std::int32_t> IniStrToInt(const std::string& text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return ParseHex(std::string_view(text).substr(2));
    }
    if (!text.empty() && text[0] == '$') {
        return ParseHex(std::string_view(text).substr(1));
    }
    return ParseDecimal(text);
}

// fileName_ is built from path_, so path_ has to be declared before it in the class.
TIniFile::TIniFile(std::filesystem::path path)
    : path_(std::move(path)), fileName_(AbsolutePath(path_)) {}

// Works on contents already in memory. Only the first section of that name is searched, so a key
// found only in a later section of the same name counts as absent.
std::optional<std::string> TIniFile::ValueIn(const std::string& contents,
                                             const std::string& section, const std::string& key) {
    const std::vector<Line> lines = SplitLines(contents);
    const std::size_t header = FindSection(lines, section);
    if (header == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t at = FindKey(lines, header, SectionEnd(lines, header), key);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const Parsed p = ParseLine(lines[at].text, at == 0);
    // Everything after '=' belongs to the value, including a ';' further on: "a=5 ; x" gives "5 ;
    // x". An entry with nothing after '=' gives an empty string, not nullopt.
    return Trim(lines[at].text.substr(p.valueStart));
}

// Returns the contents with one entry changed or added, leaving the other lines' text as it was.
// Three cases follow: no such section, an existing key, and a new key in an existing section.
std::string TIniFile::WithValue(const std::string& contents, const std::string& section,
                                const std::string& key, const std::string& value) {
    // These characters would change how the line reads back: a line break would split it, ']'
    // would end the section name early and '=' would end the key early.
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) ||
        HasLineBreak(value) || section.find(']') != std::string::npos ||
        key.find('=') != std::string::npos) {
        throw std::invalid_argument("settings file: unusable section, key or value");
    }
    std::vector<Line> lines = SplitLines(contents);
    // Added lines use the first line ending found in the file; the platform's own serves only when
    // the file has none.
    std::string eol = IniFileIo::kNativeEol;
    for (const Line& line : lines) {
        if (!line.eol.empty()) {
            eol = line.eol;
            break;
        }
    }
    const std::string entry = key + "=" + value;

    const std::size_t header = FindSection(lines, section);
    if (header == std::string::npos) {
        // The new section is set off by one blank line unless the file is empty or already ends in
        // one. Adding y=2 in [B] to "[A]\nx=1" gives "[A]\nx=1\n\n[B]\ny=2\n".
        if (!lines.empty()) {
            if (lines.back().eol.empty()) {
                lines.back().eol = eol;
            }
            if (!Trim(lines.back().text).empty()) {
                lines.push_back({std::string(), eol});
            }
        }
        lines.push_back({"[" + section + "]", eol});
        lines.push_back({entry, eol});
        return JoinLines(lines);
    }

    const std::size_t end = SectionEnd(lines, header);
    const std::size_t at = FindKey(lines, header, end, key);
    if (at != std::string::npos) {
        const Parsed p = ParseLine(lines[at].text, at == 0);
        // Only the text from valueStart on is replaced, so the key's spelling and the spacing
        // around '=' survive: "Baud = 9600" set to 19200 becomes "Baud = 19200".
        lines[at].text = lines[at].text.substr(0, p.valueStart) + value;
        return JoinLines(lines);
    }

    // A new key goes after the section's last entry (or its header), before the blank lines and
    // comments that usually lead to the next section.
    std::size_t last = header;
    for (std::size_t i = header + 1; i < end; ++i) {
        if (ParseLine(lines[i].text, false).kind == Kind::Entry) {
            last = i;
        }
    }
    // Without an ending here, the new entry would run on in the same line as the one before it.
    if (lines[last].eol.empty()) {
        lines[last].eol = eol;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1), Line{entry, eol});
    return JoinLines(lines);
}

// Reads the file anew at each call, so a change made by another program is seen. A missing file,
// an unreadable one and an absent key all give nullopt.
std::optional<std::string> TIniFile::ReadValue(const std::string& section,
                                               const std::string& key) const {
    std::string contents;
    if (IniFileIo::ReadWholeFile(path_, contents) != IniFileIo::ReadStatus::Ok) {
        return std::nullopt;
    }
    return ValueIn(contents, section, key);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    const std::optional<std::string> value = ReadValue(section, key);
    // The default stands in only for an absent value; a key present with an empty value returns
    // the empty string.
    return value ? *value : defaultValue;
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                                   std::int32_t defaultValue) const {
    const std::optional<std::string> value = ReadValue(section, key);
    if (!value) {
        return defaultValue;
    }
    // Text that is no number, or one outside 32 bits, gives the default just as a missing key
    // does.
    const std::optional<std::int32_t> number = IniStrToInt(*value);
    return number ? *number : defaultValue;
}

// Rewrites the whole file for one value. A missing file counts as empty contents, so the first
// write creates it with just the section and entry. WithValue throws std::invalid_argument before
// the file is touched.
void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    std::string contents;
    // A file that exists but cannot be read is not replaced: its contents would be lost.
    if (IniFileIo::ReadWholeFile(path_, contents) == IniFileIo::ReadStatus::Unreadable) {
        failWrite();
    }
    const std::string updated = WithValue(contents, section, key, value);
    if (!IniFileIo::ReplaceFile(path_, updated)) {
        failWrite();
    }
}

// Stores plain decimal, which ReadInteger reads back over the full range, including the smallest
// value.
void TIniFile::WriteInteger(const std::string& section, const std::string& key,
                            std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

// Always leaves by exception; WriteString relies on that to stop before it replaces a file it
// could not read.
void TIniFile::failWrite() const {
    throw EIniFileException("Unable to write to " + fileName_);
}
