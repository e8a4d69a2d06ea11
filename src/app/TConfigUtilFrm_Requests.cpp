// Request buttons and polling mode of the main window.
#include "TConfigUtilFrm.h"

void TConfigUtilFrm::bt_pollClick() {}
void TConfigUtilFrm::rb_addr_readClick() {}
void TConfigUtilFrm::rb_addr_writeClick() {}
void TConfigUtilFrm::Button4Click() {}
void TConfigUtilFrm::Button5Click() {}
void TConfigUtilFrm::Button6Click() {}
void TConfigUtilFrm::rb_sensitivity_readClick() {}
void TConfigUtilFrm::rb_sensitivity_writeClick() {}
void TConfigUtilFrm::Button2Click() {}
void TConfigUtilFrm::PollingTimerTimer() {}
void TConfigUtilFrm::PollEnd() {}
