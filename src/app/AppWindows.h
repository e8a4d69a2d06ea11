// Links the two windows of a run: gives the main window the polling window and lets the polling
// window's close handler stop polling on the main window.
#pragma once

class QApplication;
class TConfigUtilFrm;
class TCounterFrm;
class TerminationSignals;

void LinkWindows(TConfigUtilFrm* mainForm, TCounterFrm* counterForm);
// Ends what EndOnSignals set up (end of a run or of a test).
void UnlinkWindows();

// SIGTERM, SIGINT and SIGHUP end the run as "Выход" does, without a box: the first one saves the
// settings (a failure is told on standard error), releases the port and leaves every event loop
// with EndBySignal's exit code. An exit() from inside Qt (the X server went away) still releases
// the port, until UnlinkWindows.
void EndOnSignals(TerminationSignals& endings, TConfigUtilFrm* mainForm);

// The event loop of a run, unless a signal has ended the run already: one that came while a box
// was open before the loop started (the connection-error box of the first show) ended that box's
// loop, and exit() does not reach a loop that starts later. Returns the exit code.
int RunUnlessEnded(QApplication& app, const TConfigUtilFrm& mainForm);
