/* What the plain Win32 benchmark programs share: sorting samples, the request from its hex text,
 * and the line as the program's port layer sets it (19200 baud, 8 data bits, no parity, 2 stop
 * bits, no flow control), so that every client measures the same line. */
#ifndef BENCH_COMMON_WIN_H
#define BENCH_COMMON_WIN_H

#include <stdio.h>
#include <string.h>
#include <windows.h>

static inline int CompareDoubles(const void* a, const void* b) {
    const double x = *(const double*)a;
    const double y = *(const double*)b;
    return (x > y) - (x < y);
}

/* The bytes of "11050140"; -1 on a character that is no hex digit. */
static inline int ParseHex(const char* text, unsigned char* out, int size) {
    int n = 0;
    while (text[0] != '\0' && text[1] != '\0' && n < size) {
        unsigned value = 0;
        if (sscanf(text, "%2x", &value) != 1) {
            return -1;
        }
        out[n++] = (unsigned char)value;
        text += 2;
    }
    return n;
}

/* The port's state with the line's settings put in (SetCommState applies it). */
static inline DCB LineSettings(HANDLE port) {
    DCB dcb;
    memset(&dcb, 0, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    GetCommState(port, &dcb);
    dcb.BaudRate = 19200;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = TWOSTOPBITS;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    return dcb;
}

#endif
