// Qt-free.
#include "IntConvert.h"
