// Links the two windows of a run: sets the program-wide references and lets the polling window's
// close handler stop polling on the main window.
#pragma once

class TConfigUtilFrm;
class TCounterFrm;

void LinkWindows(TConfigUtilFrm* mainForm, TCounterFrm* counterForm);
// Clears the program-wide references (end of a run or of a test).
void UnlinkWindows();
