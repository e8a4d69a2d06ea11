// The process-wide settings of the program, made once before any window is built: by main() and
// by the test programs that build the windows.
#pragma once

// Registers the compiled-in pictures, maps the design's font families ("MS Sans Serif", "Arial")
// to Liberation Sans (Arial's metrics; the windows are laid out in pixels for them), sets the
// application icon and names the desktop entry. Needs the QApplication; calling it again changes
// nothing.
void SetUpApplication();
