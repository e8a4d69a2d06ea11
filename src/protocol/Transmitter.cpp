// Qt-free.
#include "Transmitter.h"
