/* The floor of the round trip on Windows: a plain Win32 client with no Qt and no event loop. It
 * opens the port, sets 19200 8N2, then COUNT times writes the request and reads until the whole
 * answer is there (blocking reads that return once bytes came and the line paused 1 ms, as the
 * program's port layer sets them). Each read asks for the bytes still missing, so it returns as
 * soon as they are there; with "chunk" it asks for 4096 like the port layer's waiting read (which
 * does not know the answer's length), so it returns only after the 1 ms pause; with "event" it
 * waits for EV_RXCHAR (WaitCommEvent) and then takes what waits (ClearCommError's count, reads that
 * return at once), which also needs no answer length.
 * Prints the median and the 99th percentile in microseconds.
 *   bench_client_win PORT COUNT REQUEST_HEX ANSWER_LENGTH [chunk|event]      (PORT: COM1) */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "bench_common_win.h"

int main(int argc, char* argv[]) {
    if (argc != 5 &&
        !(argc == 6 && (strcmp(argv[5], "chunk") == 0 || strcmp(argv[5], "event") == 0))) {
        fprintf(stderr,
                "usage: bench_client_win PORT COUNT REQUEST_HEX ANSWER_LENGTH [chunk|event]\n");
        return 2;
    }
    const int count = atoi(argv[2]);
    unsigned char request[64];
    const int requestLength = ParseHex(argv[3], request, (int)sizeof request);
    const int answerLength = atoi(argv[4]);
    const int chunked = argc == 6 && strcmp(argv[5], "chunk") == 0;
    const int byEvent = argc == 6 && strcmp(argv[5], "event") == 0;
    if (count <= 0 || requestLength <= 0 || answerLength <= 0 || answerLength > 256) {
        fprintf(stderr, "bench_client_win: bad arguments\n");
        return 2;
    }
    char path[64];
    snprintf(path, sizeof path, "\\\\.\\%s", argv[1]);
    HANDLE port = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (port == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "bench_client_win: cannot open %s (%lu)\n", path, GetLastError());
        return 1;
    }
    DCB dcb = LineSettings(port);
    COMMTIMEOUTS timeouts;
    memset(&timeouts, 0, sizeof timeouts);
    timeouts.ReadIntervalTimeout = 1;
    timeouts.ReadTotalTimeoutConstant = 1000;
    timeouts.WriteTotalTimeoutConstant = 1000;
    if (byEvent) {  // reads take what waits and return at once
        timeouts.ReadIntervalTimeout = MAXDWORD;
        timeouts.ReadTotalTimeoutConstant = 0;
    }
    if (!SetCommState(port, &dcb) || !SetCommTimeouts(port, &timeouts) ||
        (byEvent && !SetCommMask(port, EV_RXCHAR))) {
        fprintf(stderr, "bench_client_win: cannot set the line (%lu)\n", GetLastError());
        return 1;
    }
    PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR);

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    double* samples = (double*)calloc((size_t)count, sizeof(double));
    for (int i = 0; i < count; ++i) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        DWORD written = 0;
        if (!WriteFile(port, request, (DWORD)requestLength, &written, NULL) ||
            written != (DWORD)requestLength) {
            fprintf(stderr, "bench_client_win: write failed (%lu)\n", GetLastError());
            return 1;
        }
        static unsigned char answer[4096 + 256];
        int got = 0;
        while (got < answerLength) {
            DWORD n = 0;
            if (byEvent) {
                DWORD events = 0;
                COMSTAT status;
                DWORD errors = 0;
                ClearCommError(port, &errors, &status);
                if (status.cbInQue == 0 && !WaitCommEvent(port, &events, NULL)) {
                    fprintf(stderr, "bench_client_win: WaitCommEvent failed (%lu)\n",
                            GetLastError());
                    return 1;
                }
                if (!ReadFile(port, answer + got, (DWORD)(sizeof answer - (size_t)got), &n, NULL)) {
                    fprintf(stderr, "bench_client_win: read failed (%lu)\n", GetLastError());
                    return 1;
                }
                got += (int)n;
                continue;
            }
            const DWORD want = chunked ? 4096 : (DWORD)(answerLength - got);
            if (!ReadFile(port, answer + got, want, &n, NULL)) {
                fprintf(stderr, "bench_client_win: read failed (%lu)\n", GetLastError());
                return 1;
            }
            if (n == 0) {
                fprintf(stderr, "bench_client_win: no answer after %d bytes\n", got);
                return 1;
            }
            got += (int)n;
        }
        QueryPerformanceCounter(&end);
        samples[i] = (double)(end.QuadPart - start.QuadPart) * 1e6 / (double)frequency.QuadPart;
    }
    CloseHandle(port);
    qsort(samples, (size_t)count, sizeof(double), CompareDoubles);
    printf("median_us=%.0f p99_us=%.0f\n", samples[count / 2],
           samples[(int)(0.99 * (double)(count - 1))]);
    free(samples);
    return 0;
}
