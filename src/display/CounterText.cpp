// Qt-free.
#include "CounterText.h"

std::string CounterText(const std::string& text) { return text; }
