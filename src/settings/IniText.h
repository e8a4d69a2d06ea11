// Qt-free. The settings file's text rules applied to the file's bytes where they lie: one pass
// over the lines, no copy of the file, no line kept in memory.
//
// Lines end at "\n"; a "\r" right before it belongs to the ending ("\r\n"), any other "\r" is
// part of the line's text. The first line may begin with a UTF-8 byte order mark, which is not
// part of its content. Section and key names match without regard to ASCII letter case; names
// and values lose the blanks and tabs around them; the first matching section and the first
// matching key in it win; lines starting with ';' or '#' and lines without '=' are no entries.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// One change to a file's bytes: the `removed` bytes at `offset` give way to `inserted`.
struct IniEdit {
    std::size_t offset = 0;
    std::size_t removed = 0;
    std::string inserted;
};

// The trimmed value of a key, pointing into contents; nullopt when the section or key is missing.
std::optional<std::string_view> IniValueIn(std::string_view contents, std::string_view section,
                                           std::string_view key);

// The same in two steps, for several keys of one section: where its first header line starts,
// and the value of a key in the section whose header line starts there.
std::optional<std::size_t> IniSectionAt(std::string_view contents, std::string_view section);
std::optional<std::string_view> IniValueAt(std::string_view contents, std::size_t header,
                                           std::string_view key);

// The one change that sets a key: a present key gets its value replaced where it stands; a
// missing key goes after the section's last entry (or its header), a missing section to the end
// of the file after a blank line. New lines take the file's line ending (that of its first ended
// line, else `nativeEol`). A last line without an ending gets one before anything follows it:
// "\r\n" when its text ends in a lone "\r", so that "\r" stays part of the line as it was read,
// else the file's line ending. Every byte outside the key's line stays as it is.
// The names and the value must already be checked (IniNamesUsable).
IniEdit IniEditFor(std::string_view contents, std::string_view section, std::string_view key,
                   std::string_view value, std::string_view nativeEol);

// Whether a section, key and value can be written so that they read back as themselves: names
// not empty, without line breaks and without blanks around them, a key without '=' that does
// not start a comment or a section, a section name without ']', a value without line breaks.
bool IniNamesUsable(std::string_view section, std::string_view key, std::string_view value);
