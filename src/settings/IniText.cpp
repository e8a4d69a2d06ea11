// Qt-free.
#include "IniText.h"

#include <cstring>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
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

bool SameName(std::string_view a, std::string_view b) {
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

// One line of the file: its text is [begin, textEnd), its ending [textEnd, end).
struct LineSpan {
    std::size_t begin = 0;
    std::size_t textEnd = 0;
    std::size_t end = 0;
    bool Ended() const { return end > textEnd; }
};

// Walks the lines of the contents front to back, from the line starting at `from`.
class LineCursor {
public:
    explicit LineCursor(std::string_view contents, std::size_t from = 0)
        : s_(contents), pos_(from) {}

    bool Next(LineSpan& line) {
        if (pos_ >= s_.size()) {
            return false;
        }
        line.begin = pos_;
        const void* nl = std::memchr(s_.data() + pos_, '\n', s_.size() - pos_);
        if (nl == nullptr) {
            line.textEnd = line.end = s_.size();
        } else {
            const auto at = static_cast<std::size_t>(static_cast<const char*>(nl) - s_.data());
            line.textEnd = (at > pos_ && s_[at - 1] == '\r') ? at - 1 : at;
            line.end = at + 1;
        }
        pos_ = line.end;
        return true;
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

enum class Kind { Other, Section, Entry };

struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;       // section or key name, trimmed
    std::size_t valueStart = 0;  // entries: offset in the line's text where the value starts
};

Parsed ParseLine(std::string_view text, bool firstLine) {
    std::size_t b = 0;
    // A UTF-8 byte order mark written by some editors is not part of the first line's content.
    if (firstLine && text.substr(0, 3) == "\xEF\xBB\xBF") {
        b = 3;
    }
    while (b < text.size() && IsBlank(text[b])) {
        ++b;
    }
    Parsed p;
    if (b == text.size() || text[b] == ';' || text[b] == '#') {
        return p;
    }
    if (text[b] == '[') {
        const std::size_t close = text.find(']', b + 1);
        const std::size_t end = close == std::string_view::npos ? text.size() : close;
        p.kind = Kind::Section;
        p.name = Trim(text.substr(b + 1, end - b - 1));
        return p;
    }
    const std::size_t eq = text.find('=', b);
    if (eq == std::string_view::npos) {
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

// Whether the line can be a section header: '[' after the blanks (and a first line's mark).
bool MayBeHeader(std::string_view text, bool firstLine) {
    std::size_t b = firstLine && text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (b < text.size() && IsBlank(text[b])) {
        ++b;
    }
    return b < text.size() && text[b] == '[';
}

// Where a key stands in a section: its line, or the section's last entry to add it after.
struct KeyPlace {
    bool sectionFound = false;
    bool keyFound = false;
    LineSpan keyLine;        // when keyFound
    std::size_t valueStart;  // when keyFound: offset in the key line's text
    LineSpan lastLine;       // the section's last entry, or its header when it has none
};

// The header line of the first section of that name.
std::optional<LineSpan> FindSection(std::string_view contents, std::string_view section) {
    LineCursor cursor(contents);
    LineSpan line;
    while (cursor.Next(line)) {
        const std::string_view text = contents.substr(line.begin, line.textEnd - line.begin);
        // Only headers matter here; most lines are passed over at their first bytes.
        if (!MayBeHeader(text, line.begin == 0)) {
            continue;
        }
        const Parsed p = ParseLine(text, line.begin == 0);
        if (p.kind == Kind::Section && SameName(p.name, section)) {
            return line;
        }
    }
    return std::nullopt;
}

// The first matching key in the section whose header line starts at `header`.
KeyPlace FindKeyIn(std::string_view contents, std::size_t header, std::string_view key) {
    KeyPlace place{};
    LineCursor cursor(contents, header);
    if (!cursor.Next(place.lastLine)) {
        return place;
    }
    place.sectionFound = true;
    LineSpan line;
    while (cursor.Next(line)) {
        const Parsed p =
            ParseLine(contents.substr(line.begin, line.textEnd - line.begin), line.begin == 0);
        if (p.kind == Kind::Section) {
            break;  // the end of the section
        }
        if (p.kind == Kind::Entry) {
            if (SameName(p.name, key)) {
                place.keyFound = true;
                place.keyLine = line;
                place.valueStart = p.valueStart;
                break;
            }
            place.lastLine = line;
        }
    }
    return place;
}

KeyPlace FindKey(std::string_view contents, std::string_view section, std::string_view key) {
    const std::optional<LineSpan> header = FindSection(contents, section);
    return header ? FindKeyIn(contents, header->begin, key) : KeyPlace{};
}

std::optional<std::string_view> ValueOf(std::string_view contents, const KeyPlace& place) {
    if (!place.keyFound) {
        return std::nullopt;
    }
    const LineSpan& line = place.keyLine;
    return Trim(contents.substr(line.begin + place.valueStart,
                                line.textEnd - line.begin - place.valueStart));
}

// The file's line ending: that of its first ended line.
std::string_view FileEol(std::string_view contents, std::string_view nativeEol) {
    const std::size_t nl = contents.find('\n');
    if (nl == std::string_view::npos) {
        return nativeEol;
    }
    return (nl > 0 && contents[nl - 1] == '\r') ? std::string_view("\r\n") : "\n";
}

// The ending that closes a last line without one. A lone "\r" at its end followed by "\n" would
// become a "\r\n" ending and leave the line's text; after "\r\n" it stays text.
std::string_view EndingAfter(std::string_view contents, const LineSpan& line,
                             std::string_view eol) {
    if (line.textEnd > line.begin && contents[line.textEnd - 1] == '\r') {
        return "\r\n";
    }
    return eol;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

bool Trimmed(std::string_view s) {
    return Trim(s).size() == s.size();
}

}  // namespace

std::optional<std::string_view> IniValueIn(std::string_view contents, std::string_view section,
                                           std::string_view key) {
    return ValueOf(contents, FindKey(contents, section, key));
}

std::optional<std::size_t> IniSectionAt(std::string_view contents, std::string_view section) {
    const std::optional<LineSpan> header = FindSection(contents, section);
    return header ? std::optional<std::size_t>(header->begin) : std::nullopt;
}

std::optional<std::string_view> IniValueAt(std::string_view contents, std::size_t header,
                                           std::string_view key) {
    return ValueOf(contents, FindKeyIn(contents, header, key));
}

IniEdit IniEditFor(std::string_view contents, std::string_view section, std::string_view key,
                   std::string_view value, std::string_view nativeEol) {
    const std::string_view eol = FileEol(contents, nativeEol);
    const KeyPlace place = FindKey(contents, section, key);
    IniEdit edit;
    if (place.keyFound) {
        const LineSpan& line = place.keyLine;
        edit.offset = line.begin + place.valueStart;
        edit.removed = line.textEnd - edit.offset;
        edit.inserted = value;
        return edit;
    }

    std::string entry;
    entry.reserve(key.size() + value.size() + 3);
    entry.append(key).append("=").append(value).append(eol);

    if (place.sectionFound) {
        // After the section's last entry, before the blank lines and comments that usually lead
        // to the next section.
        const LineSpan& last = place.lastLine;
        edit.offset = last.end;
        if (!last.Ended()) {
            edit.inserted = EndingAfter(contents, last, eol);
        }
        edit.inserted += entry;
        return edit;
    }

    // A new section at the end of the file, after a blank line unless the file ends with one.
    // Only the last line matters, so the walk starts at the line ending before it.
    edit.offset = contents.size();
    const std::size_t lastNl =
        contents.size() < 2 ? std::string_view::npos : contents.rfind('\n', contents.size() - 2);
    const std::size_t from = lastNl == std::string_view::npos ? 0 : lastNl + 1;
    LineCursor tail(contents.substr(from));
    LineSpan last;
    if (tail.Next(last)) {
        last.begin += from;
        last.textEnd += from;
        last.end += from;
        if (!last.Ended()) {
            edit.inserted = EndingAfter(contents, last, eol);
        }
        if (!Trim(contents.substr(last.begin, last.textEnd - last.begin)).empty()) {
            edit.inserted += eol;
        }
    }
    edit.inserted.append("[").append(section).append("]").append(eol);
    edit.inserted += entry;
    return edit;
}

bool IniNamesUsable(std::string_view section, std::string_view key, std::string_view value) {
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) ||
        HasLineBreak(value)) {
        return false;
    }
    if (!Trimmed(section) || !Trimmed(key) || !Trimmed(value)) {
        return false;
    }
    if (section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos) {
        return false;
    }
    return key[0] != ';' && key[0] != '#' && key[0] != '[';
}
