// Qt-free. The run time's text-to-integer conversion (StrToInt) used by the request fields.
//
// Accepted: leading blanks (' ' only), an optional '+' or '-', then either decimal digits or a
// hexadecimal number after "$", "0x" or "0X" (at least one digit after the prefix). Nothing may
// follow the digits, not even a blank. Decimal values must lie in the signed 32-bit range
// ("-2147483648" converts, "2147483648" does not). Hexadecimal values may use all 32 bits and wrap
// to a signed value as in the classic run time ("$FFFFFFFF" is -1, "$100000000" fails); a sign
// before the prefix negates that 32-bit value ("-$1A" is -26). A zero byte counts as any other
// foreign character. Texts are byte strings (ASCII, UTF-8 or code page 1251): only ASCII
// characters ever convert, so the encoding matters only for the quoted text in the message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The value of text, or nullopt when it is not a valid integer.
std::optional<std::int32_t> TryStrToInt(const std::string& text);

// The value of text; throws EConvertError "'<text>' is not a valid integer value" otherwise.
std::int32_t StrToInt(const std::string& text);
