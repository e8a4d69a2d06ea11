// The communication settings menu item of the main window.
#include "TConfigUtilFrm.h"

void TConfigUtilFrm::N4Click() {}
