// Qt-free. What a frame on the line means, in the words the traffic log shows: a request
// ("запрос: записать адрес 05") or a response ("ответ: счётчики вход 1280, выход 4096, код 1,
// дверь закрыта"), decoded by the same length tables and decoder the receiver uses. Texts are
// UTF-8; device text is turned into plain printable text, never markup.
#pragma once

#include <string>

#include "ByteString.h"

// The meaning of the bytes of one frame, start byte to CRC. Bytes after the frame are counted,
// a frame that is cut short, has a wrong CRC or an unknown code says so; "" for no bytes.
std::string FrameMeaning(const ByteString& frame);

// Code page 1251 text as UTF-8, every byte that does not print (control characters, 0x7F, the
// unassigned 0x98) written as \xNN.
std::string PrintableText(const ByteString& cp1251);

// Bytes as upper-case hexadecimal pairs separated by blanks ("1E FF 01").
std::string HexBytes(const ByteString& bytes);
