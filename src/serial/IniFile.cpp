// Qt-free.
#include "IniFile.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#else
#include <sstream>
#endif

namespace {

// ---- integers ----

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::int32_t> ParseHex(const std::string& digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int d = HexDigit(c);
        if (d < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint64_t>(d);
        if (value > 0xFFFFFFFFull) {
            return std::nullopt;
        }
    }
    // All 32 bits are the number's bits: "$FFFFFFFF" is -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseDecimal(const std::string& text) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size()) {
        return std::nullopt;
    }
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > kLimit) {
            return std::nullopt;
        }
    }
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

enum class Kind { Other, Section, Entry };

struct Parsed {
    Kind kind = Kind::Other;
    std::string name;            // section or key name, trimmed
    std::size_t valueStart = 0;  // entries: offset in the line text where the value starts
};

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
        const std::size_t end = close == std::string::npos ? text.size() : close;
        p.kind = Kind::Section;
        p.name = Trim(text.substr(b + 1, end - b - 1));
        return p;
    }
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
    while (i < lines.size() && ParseLine(lines[i].text, false).kind != Kind::Section) {
        ++i;
    }
    return i;
}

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

#ifdef _WIN32
constexpr const char* kNativeEol = "\r\n";
#else
constexpr const char* kNativeEol = "\n";
#endif

// ---- files ----

enum class ReadStatus { Ok, Missing, Unreadable };

ReadStatus ReadWholeFile(const std::string& path, std::string& out) {
    out.clear();
#ifndef _WIN32
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return (errno == ENOENT || errno == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Unreadable;
    }
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(fd);
            out.clear();
            return ReadStatus::Unreadable;
        }
    }
    ::close(fd);
    return ReadStatus::Ok;
#else
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::u8path(path), ec)) {
        return ec ? ReadStatus::Unreadable : ReadStatus::Missing;
    }
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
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
#endif
}

#ifndef _WIN32
// The file a write really goes to: a symbolic link is followed, so the link stays a link.
std::string WriteTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr) {
            return resolved;
        }
    }
    return path;
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes `contents` to a new file beside `target` and renames it over `target`.
bool ReplaceFile(const std::string& target, const std::string& contents) {
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

    struct stat old {};
    const bool hadFile = ::stat(target.c_str(), &old) == 0;
    // A file the user made read-only stays unwritten, although the folder would allow a rename.
    if (hadFile && ::access(target.c_str(), W_OK) != 0) {
        return false;
    }

    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp =
            dir + "/." + base + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        // 0666 lets the umask decide the mode of a new file, as for any file the user creates.
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    if (hadFile) {
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
        if (ok && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Only the owner's own files can be given back their owner; the file stays ours.
        }
    }
    ok = ok && WriteAll(fd, contents) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tmp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable; failing to is no reason to report the write as failed.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}
#else
bool ReplaceFile(const std::string& target, const std::string& contents) {
    namespace fs = std::filesystem;
    const fs::path path = fs::u8path(target);
    fs::path tmp = path;
    tmp += ".tmp";
    std::error_code ec;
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
#endif

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(std::filesystem::u8path(path), ec);
    return ec ? path : abs.u8string();
}

}  // namespace

std::optional<std::int32_t> IniStrToInt(const std::string& text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return ParseHex(text.substr(2));
    }
    if (!text.empty() && text[0] == '$') {
        return ParseHex(text.substr(1));
    }
    return ParseDecimal(text);
}

TIniFile::TIniFile(std::string path) : path_(std::move(path)), fileName_(AbsolutePath(path_)) {}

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
    return Trim(lines[at].text.substr(p.valueStart));
}

std::string TIniFile::WithValue(const std::string& contents, const std::string& section,
                                const std::string& key, const std::string& value) {
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) ||
        HasLineBreak(value) || section.find(']') != std::string::npos ||
        key.find('=') != std::string::npos) {
        throw std::invalid_argument("settings file: unusable section, key or value");
    }
    std::vector<Line> lines = SplitLines(contents);
    std::string eol = kNativeEol;
    for (const Line& line : lines) {
        if (!line.eol.empty()) {
            eol = line.eol;
            break;
        }
    }
    const std::string entry = key + "=" + value;

    const std::size_t header = FindSection(lines, section);
    if (header == std::string::npos) {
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
    if (lines[last].eol.empty()) {
        lines[last].eol = eol;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1), Line{entry, eol});
    return JoinLines(lines);
}

std::optional<std::string> TIniFile::ReadValue(const std::string& section,
                                               const std::string& key) const {
    std::string contents;
    if (ReadWholeFile(path_, contents) != ReadStatus::Ok) {
        return std::nullopt;
    }
    return ValueIn(contents, section, key);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    const std::optional<std::string> value = ReadValue(section, key);
    return value ? *value : defaultValue;
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                                   std::int32_t defaultValue) const {
    const std::optional<std::string> value = ReadValue(section, key);
    if (!value) {
        return defaultValue;
    }
    const std::optional<std::int32_t> number = IniStrToInt(*value);
    return number ? *number : defaultValue;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    std::string contents;
    // A file that exists but cannot be read is not replaced: its contents would be lost.
    if (ReadWholeFile(path_, contents) == ReadStatus::Unreadable) {
        failWrite();
    }
    const std::string updated = WithValue(contents, section, key, value);
#ifndef _WIN32
    const std::string target = WriteTarget(path_);
#else
    const std::string& target = path_;
#endif
    if (!ReplaceFile(target, updated)) {
        failWrite();
    }
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key,
                            std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::failWrite() const {
    throw EIniFileException("Unable to write to " + fileName_);
}
