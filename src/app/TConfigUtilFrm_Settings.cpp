// Settings file and port opening of the main window.
#include "TConfigUtilFrm.h"

void TConfigUtilFrm::ReadParameters() {}
void TConfigUtilFrm::SaveParameters() {}
void TConfigUtilFrm::FormShow() {}

bool TConfigUtilFrm::FormClose() {
    SaveParameters();
    return true;
}
