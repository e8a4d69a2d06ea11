// Counter presentation on the main window.
#include "TConfigUtilFrm.h"

void TConfigUtilFrm::SetCounter(std::uint8_t, const std::string&, std::int32_t) {}
