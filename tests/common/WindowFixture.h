// The program's windows for a test (WindowSetup.h) with a pseudo-terminal pair of their own: COM1
// is the device the test gives, or the slave side of `pty` when none is given (Unix).
#pragma once

#include <QString>

#include "PtyPair.h"
#include "WindowSetup.h"

// Made before the windows (a base before WindowSetup), so COM1 can name its slave side, and
// closed after them.
struct WindowFixturePty {
    PtyPair pty{PtyPair::Slave::Untouched};
};

class WindowFixture : public WindowFixturePty, public WindowSetup {
public:
    explicit WindowFixture(Setup setup = Setup::Program, const QString& com1 = QString())
        : WindowSetup(setup, com1.isEmpty() && setup == Setup::Program ? pty.slavePath() : com1) {}
};
