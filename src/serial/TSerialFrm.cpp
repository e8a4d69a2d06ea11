#include "TSerialFrm.h"
