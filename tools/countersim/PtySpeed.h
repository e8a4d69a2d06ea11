// The line speed set on a terminal, in bit/s, any speed (14400 and 56000 are set as custom speeds,
// which the termios speed codes do not name). 0 when it cannot be read.
#pragma once

int TerminalBaud(int fd);
