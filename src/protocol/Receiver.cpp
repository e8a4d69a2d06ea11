// Qt-free.
#include "Receiver.h"
