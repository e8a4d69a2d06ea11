// Qt-free. A counter as shown on the digits: five characters, right-aligned, space-padded.
#pragma once

#include <string>

// Keeps the first five characters of a longer text; pads a shorter one with leading spaces.
std::string CounterText(const std::string& text);
