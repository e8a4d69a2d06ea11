// The kernel's termios2 (its own header, which cannot be included beside <termios.h>): its
// c_ospeed holds the speed as a number for the standard speed codes and for custom ones.
#include "PtySpeed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

int TerminalBaud(int fd) {
    struct termios2 t {};
    if (::ioctl(fd, TCGETS2, &t) != 0) {
        return 0;
    }
    return static_cast<int>(t.c_ospeed);
}
