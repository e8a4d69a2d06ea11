// Qt-free.
#include "IniFile.h"
