// Windows has none of these signals; the console and session endings reach the window as close
// events instead.
#include "TerminationSignals.h"

void TerminationSignals::install() {}
void TerminationSignals::uninstall() {}
void TerminationSignals::readSignal() {}
