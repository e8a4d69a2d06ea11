// Qt-free.
#include "Requests.h"
