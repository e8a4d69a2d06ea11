// Transmission, answer time-out and the receiver of the main window.
#include "TConfigUtilFrm.h"

void TConfigUtilFrm::WriteToPort() {}
void TConfigUtilFrm::ComPortTxEmpty() {}
void TConfigUtilFrm::ComPortRxChar(int) {}
void TConfigUtilFrm::Read_Incoming_Packets() {}
void TConfigUtilFrm::TimerAnswerTimer() {}
