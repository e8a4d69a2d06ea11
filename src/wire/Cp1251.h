// Qt-free. Code page 1251, the device's text encoding, as Unicode: one table for the window, the
// traffic log, counterctl and the tests, so none depends on a converter being installed.
#pragma once

#include <string>

#include "ByteString.h"

// The character of one code page 1251 byte. 0x00..0x7F are ASCII; the one byte without a
// character, 0x98, gives U+0098 (as Windows and ICU decode it).
char32_t Cp1251ToUnicode(unsigned char byte);

// Code page 1251 text as UTF-8, byte for byte (a zero byte stays a zero byte).
std::string Cp1251ToUtf8(const ByteString& cp1251);

// Appends one character (up to U+FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
