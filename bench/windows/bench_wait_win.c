/* Ways of waiting for a serial answer on Windows, measured against one another (under Wine in
 * bench/windows/wait.sh): each writes the request COUNT times and takes the answer, and the
 * variants differ in how the bytes reach the thread that wrote the request. Every variant but
 * "sync" and "spin" has that thread wait in MsgWaitForMultipleObjectsEx with a message queue of its
 * own (a message-only window), as a GUI thread under Qt's Windows event dispatcher does, and can
 * write while a read is waiting.
 *   sync            one synchronous handle, write, then blocking reads of the bytes still missing
 *                   (bench_client_win's way: the floor)
 *   ovl-wait        overlapped handle, write, exact-length overlapped read, WaitForSingleObject on
 *                   its event (what overlapped I/O alone costs)
 *   ovl-msg         the same, waiting in MsgWaitForMultipleObjectsEx
 *   ovl-pool        the same read, its event watched by RegisterWaitForSingleObject whose callback
 *                   posts a message to the window (the hops of QWinEventNotifier)
 *   comm-msg        overlapped WaitCommEvent(EV_RXCHAR) waited in MsgWaitForMultipleObjectsEx, then
 *                   reads of what waits (they return at once)
 *   thr-ovl-event   a reader thread on the overlapped handle (exact-length reads ended with
 *                   GetOverlappedResult(TRUE)) sets an event the writing thread waits for
 *   thr-sync-event  a reader thread in blocking exact-length reads on a synchronous handle sets an
 *                   event
 *   thr-sync-post   the same reader posts a message to the window instead
 *   thr-any-event   a reader thread on a synchronous handle that knows no answer length: a blocking
 *                   read of one byte, then a read of what ClearCommError counts; sets an event
 *   thr-any-post    the same reader posts a message
 *   thr-sync-apc    the exact-length reader queues an APC to the writing thread, which waits
 *                   alertable with no handle (as Qt 6's dispatcher waits: messages and APCs only)
 *   thr-any-apc     the reader without answer length queues an APC
 *   spin            synchronous handle; after the write the thread polls its message queue and
 *                   ClearCommError until the answer is there (busy: for comparison only)
 * Prints the median and the 99th percentile in microseconds, the process's CPU time per round trip
 * and, for the reader threads, the median time from the end of the reader's read to the answer
 * taken by the writing thread (the hand-over; 0 for the others).
 *   bench_wait_win PORT COUNT REQUEST_HEX ANSWER_LENGTH VARIANT      (PORT: COM1) */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "bench_common_win.h"

#define WM_ANSWER (WM_APP + 1)

enum Variant {
    kSync,
    kOvlWait,
    kOvlMsg,
    kOvlPool,
    kCommMsg,
    kThrOvlEvent,
    kThrSyncEvent,
    kThrSyncPost,
    kThrAnyEvent,
    kThrAnyPost,
    kThrSyncApc,
    kThrAnyApc,
    kSpin,
    kVariantCount
};

static const char* const kVariantNames[kVariantCount] = {
    "sync",          "ovl-wait",       "ovl-msg",       "ovl-pool",      "comm-msg",
    "thr-ovl-event", "thr-sync-event", "thr-sync-post", "thr-any-event", "thr-any-post",
    "thr-sync-apc",  "thr-any-apc",    "spin"};

static enum Variant variant;
static HANDLE port = INVALID_HANDLE_VALUE;
static HWND window;
static int answerLength;

/* Bytes a reader thread took and the writing thread has not yet. */
static CRITICAL_SECTION lock;
static unsigned char taken[8192];
static int takenCount;
static HANDLE answerEvent; /* auto-reset: set by the reader thread or the pool callback */
static HANDLE readEvent;   /* manual-reset: the overlapped read's */
static HANDLE writeEvent;  /* manual-reset: the overlapped write's */
static volatile LONG readerFailed;
static HANDLE mainThread;
static volatile LONGLONG readDoneAt; /* the reader thread's last read returned (QPC) */

static void Fail(const char* what) {
    fprintf(stderr, "bench_wait_win %s: %s failed (%lu)\n", kVariantNames[variant], what,
            GetLastError());
    ExitProcess(1);
}

static int Overlapped(void) {
    return variant == kOvlWait || variant == kOvlMsg || variant == kOvlPool ||
           variant == kCommMsg || variant == kThrOvlEvent;
}

static void Keep(const unsigned char* bytes, DWORD count) {
    EnterCriticalSection(&lock);
    if (takenCount + (int)count <= (int)sizeof taken) {
        memcpy(taken + takenCount, bytes, count);
        takenCount += (int)count;
    }
    LeaveCriticalSection(&lock);
}

static int TakenCount(void) {
    EnterCriticalSection(&lock);
    const int n = takenCount;
    LeaveCriticalSection(&lock);
    return n;
}

static VOID CALLBACK AnswerApc(ULONG_PTR unused) {
    (void)unused;
}

static void Hand(void) {
    if (variant == kThrSyncApc || variant == kThrAnyApc) {
        if (!QueueUserAPC(AnswerApc, mainThread, 0)) {
            Fail("QueueUserAPC");
        }
    } else if (variant == kThrSyncPost || variant == kThrAnyPost) {
        if (!PostMessageW(window, WM_ANSWER, 0, 0)) {
            Fail("PostMessage");
        }
    } else if (!SetEvent(answerEvent)) {
        Fail("SetEvent");
    }
}

/* Reads in one overlapped ReadFile of count bytes, waited for here. */
static DWORD ReadOverlappedBlocking(unsigned char* into, DWORD count) {
    OVERLAPPED ov;
    memset(&ov, 0, sizeof ov);
    ov.hEvent = readEvent;
    ResetEvent(readEvent);
    DWORD n = 0;
    if (!ReadFile(port, into, count, &n, &ov)) {
        if (GetLastError() != ERROR_IO_PENDING || !GetOverlappedResult(port, &ov, &n, TRUE)) {
            return 0;
        }
    }
    return n;
}

static DWORD WINAPI Reader(void* unused) {
    (void)unused;
    unsigned char buffer[4096];
    for (;;) {
        DWORD n = 0;
        if (variant == kThrOvlEvent) {
            n = ReadOverlappedBlocking(buffer, (DWORD)answerLength);
        } else if (variant == kThrSyncEvent || variant == kThrSyncPost || variant == kThrSyncApc) {
            if (!ReadFile(port, buffer, (DWORD)answerLength, &n, NULL)) {
                n = 0;
            }
        } else {
            /* No answer length: one byte, waited for, then what the driver holds. */
            if (ReadFile(port, buffer, 1, &n, NULL) && n == 1) {
                DWORD errors = 0;
                COMSTAT status;
                DWORD more = 0;
                if (ClearCommError(port, &errors, &status) && status.cbInQue > 0) {
                    const DWORD want =
                        status.cbInQue < sizeof buffer - 1 ? status.cbInQue : sizeof buffer - 1;
                    if (!ReadFile(port, buffer + 1, want, &more, NULL)) {
                        more = 0;
                    }
                }
                n += more;
            }
        }
        if (n == 0) {
            InterlockedExchange(&readerFailed, 1);
            Hand();
            return 1;
        }
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        readDoneAt = now.QuadPart;
        Keep(buffer, n);
        Hand();
    }
}

static VOID CALLBACK PoolCallback(void* unused, BOOLEAN timedOut) {
    (void)unused;
    (void)timedOut;
    PostMessageW(window, WM_ANSWER, 0, 0);
}

static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcW(hwnd, message, w, l);
}

/* Waits in MsgWaitForMultipleObjectsEx for the handle (or none) or a message; returns 1 when the
 * handle fired or a WM_ANSWER came, 0 for other messages (dispatched). */
static int WaitLikeGuiThread(HANDLE handle) {
    const DWORD handles = handle != NULL ? 1 : 0;
    const DWORD result = MsgWaitForMultipleObjectsEx(handles, &handle, 2000, QS_ALLINPUT,
                                                     MWMO_ALERTABLE | MWMO_INPUTAVAILABLE);
    if (handles == 1 && result == WAIT_OBJECT_0) {
        return 1;
    }
    if (result == WAIT_OBJECT_0 + handles) {
        int answered = 0;
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_ANSWER) {
                answered = 1;
            } else {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        return answered;
    }
    if (result == WAIT_IO_COMPLETION) {
        return 0;
    }
    Fail("waiting for the answer (time-out or error)");
    return 0;
}

static void Write(const unsigned char* request, int length) {
    DWORD written = 0;
    if (!Overlapped()) {
        if (!WriteFile(port, request, (DWORD)length, &written, NULL) || written != (DWORD)length) {
            Fail("WriteFile");
        }
        return;
    }
    OVERLAPPED ov;
    memset(&ov, 0, sizeof ov);
    ov.hEvent = writeEvent;
    ResetEvent(writeEvent);
    if (!WriteFile(port, request, (DWORD)length, &written, &ov)) {
        if (GetLastError() != ERROR_IO_PENDING ||
            WaitForSingleObject(writeEvent, 1000) != WAIT_OBJECT_0 ||
            !GetOverlappedResult(port, &ov, &written, TRUE)) {
            Fail("overlapped WriteFile");
        }
    }
    if (written != (DWORD)length) {
        Fail("WriteFile (short)");
    }
}

/* One round trip after the write: returns once answerLength bytes are in. */
static void TakeAnswer(void) {
    static unsigned char answer[8192];
    int got = 0;
    switch (variant) {
        case kSync:
            while (got < answerLength) {
                DWORD n = 0;
                if (!ReadFile(port, answer + got, (DWORD)(answerLength - got), &n, NULL) ||
                    n == 0) {
                    Fail("ReadFile");
                }
                got += (int)n;
            }
            return;
        case kOvlWait:
        case kOvlMsg:
        case kOvlPool:
            while (got < answerLength) {
                OVERLAPPED ov;
                memset(&ov, 0, sizeof ov);
                ov.hEvent = readEvent;
                ResetEvent(readEvent);
                DWORD n = 0;
                if (!ReadFile(port, answer + got, (DWORD)(answerLength - got), &n, &ov)) {
                    if (GetLastError() != ERROR_IO_PENDING) {
                        Fail("overlapped ReadFile");
                    }
                    if (variant == kOvlWait) {
                        if (WaitForSingleObject(readEvent, 2000) != WAIT_OBJECT_0) {
                            Fail("waiting for the read");
                        }
                    } else if (variant == kOvlMsg) {
                        while (!WaitLikeGuiThread(readEvent)) {
                        }
                    } else {
                        HANDLE wait = NULL;
                        if (!RegisterWaitForSingleObject(&wait, readEvent, PoolCallback, NULL,
                                                         INFINITE, WT_EXECUTEONLYONCE)) {
                            Fail("RegisterWaitForSingleObject");
                        }
                        while (!WaitLikeGuiThread(NULL)) {
                        }
                        UnregisterWaitEx(wait, NULL);
                    }
                    if (!GetOverlappedResult(port, &ov, &n, FALSE)) {
                        Fail("GetOverlappedResult");
                    }
                }
                got += (int)n;
            }
            return;
        case kCommMsg:
            while (got < answerLength) {
                DWORD errors = 0;
                COMSTAT status;
                if (!ClearCommError(port, &errors, &status)) {
                    Fail("ClearCommError");
                }
                if (status.cbInQue == 0) {
                    OVERLAPPED ov;
                    memset(&ov, 0, sizeof ov);
                    ov.hEvent = readEvent;
                    ResetEvent(readEvent);
                    DWORD events = 0;
                    DWORD n = 0;
                    if (!WaitCommEvent(port, &events, &ov)) {
                        if (GetLastError() != ERROR_IO_PENDING) {
                            Fail("WaitCommEvent");
                        }
                        while (!WaitLikeGuiThread(readEvent)) {
                        }
                        GetOverlappedResult(port, &ov, &n, FALSE);
                    }
                    continue;
                }
                DWORD n = 0;
                if (!ReadFile(port, answer + got, status.cbInQue, &n, NULL)) {
                    OVERLAPPED ov;
                    memset(&ov, 0, sizeof ov);
                    ov.hEvent = readEvent;
                    ResetEvent(readEvent);
                    if (!ReadFile(port, answer + got, status.cbInQue, &n, &ov) &&
                        (GetLastError() != ERROR_IO_PENDING ||
                         !GetOverlappedResult(port, &ov, &n, TRUE))) {
                        Fail("ReadFile of what waits");
                    }
                }
                got += (int)n;
            }
            return;
        case kThrOvlEvent:
        case kThrSyncEvent:
        case kThrAnyEvent:
        case kThrSyncPost:
        case kThrAnyPost:
        case kThrSyncApc:
        case kThrAnyApc: {
            const HANDLE wait =
                (variant == kThrOvlEvent || variant == kThrSyncEvent || variant == kThrAnyEvent)
                    ? answerEvent
                    : NULL;
            while (TakenCount() < answerLength) {
                WaitLikeGuiThread(wait);
                if (readerFailed) {
                    Fail("the reader thread's read");
                }
            }
            EnterCriticalSection(&lock);
            takenCount -= answerLength;
            memmove(taken, taken + answerLength, (size_t)takenCount);
            LeaveCriticalSection(&lock);
            return;
        }
        case kSpin:
            for (;;) {
                MSG msg;
                while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
                    DispatchMessageW(&msg);
                }
                DWORD errors = 0;
                COMSTAT status;
                if (!ClearCommError(port, &errors, &status)) {
                    Fail("ClearCommError");
                }
                if ((int)status.cbInQue >= answerLength - got) {
                    break;
                }
            }
            while (got < answerLength) {
                DWORD n = 0;
                if (!ReadFile(port, answer + got, (DWORD)(answerLength - got), &n, NULL) ||
                    n == 0) {
                    Fail("ReadFile");
                }
                got += (int)n;
            }
            return;
        case kVariantCount:
            break;
    }
}

static double CpuMicroseconds(void) {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    ULARGE_INTEGER k, u;
    k.LowPart = kernel.dwLowDateTime;
    k.HighPart = kernel.dwHighDateTime;
    u.LowPart = user.dwLowDateTime;
    u.HighPart = user.dwHighDateTime;
    return (double)(k.QuadPart + u.QuadPart) / 10.0;
}

int main(int argc, char* argv[]) {
    if (argc != 6) {
        fprintf(stderr, "usage: bench_wait_win PORT COUNT REQUEST_HEX ANSWER_LENGTH VARIANT\n");
        return 2;
    }
    variant = kVariantCount;
    for (int v = 0; v < kVariantCount; ++v) {
        if (strcmp(argv[5], kVariantNames[v]) == 0) {
            variant = (enum Variant)v;
        }
    }
    const int count = atoi(argv[2]);
    unsigned char request[64];
    const int requestLength = ParseHex(argv[3], request, (int)sizeof request);
    answerLength = atoi(argv[4]);
    if (variant == kVariantCount || count <= 0 || requestLength <= 0 || answerLength <= 0 ||
        answerLength > 256) {
        fprintf(stderr, "bench_wait_win: bad arguments\n");
        return 2;
    }
    InitializeCriticalSection(&lock);
    answerEvent = CreateEventW(NULL, FALSE, FALSE, NULL);
    readEvent = CreateEventW(NULL, TRUE, FALSE, NULL);
    writeEvent = CreateEventW(NULL, TRUE, FALSE, NULL);

    WNDCLASSW windowClass;
    memset(&windowClass, 0, sizeof windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.lpszClassName = L"bench_wait_win";
    RegisterClassW(&windowClass);
    window = CreateWindowExW(0, L"bench_wait_win", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
                             windowClass.hInstance, NULL);
    if (window == NULL) {
        Fail("CreateWindowEx");
    }

    char path[64];
    snprintf(path, sizeof path, "\\\\.\\%s", argv[1]);
    port = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                       Overlapped() ? FILE_FLAG_OVERLAPPED : 0, NULL);
    if (port == INVALID_HANDLE_VALUE) {
        Fail("CreateFile");
    }
    DCB dcb = LineSettings(port);
    COMMTIMEOUTS timeouts;
    memset(&timeouts, 0, sizeof timeouts);
    if (variant == kSync || variant == kOvlWait || variant == kOvlMsg || variant == kOvlPool ||
        variant == kSpin) {
        /* As bench_client_win: exact-length reads end when the bytes are there. */
        timeouts.ReadIntervalTimeout = 1;
        timeouts.ReadTotalTimeoutConstant = 1000;
    } else if (variant == kCommMsg) {
        timeouts.ReadIntervalTimeout = MAXDWORD; /* reads take what waits, at once */
    }
    /* The reader threads: no time-out at all, a read waits until its bytes are there. */
    timeouts.WriteTotalTimeoutConstant = 1000;
    if (!SetCommState(port, &dcb) || !SetCommTimeouts(port, &timeouts) ||
        (variant == kCommMsg && !SetCommMask(port, EV_RXCHAR))) {
        Fail("setting the line");
    }
    PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR);

    if (variant >= kThrOvlEvent && variant <= kThrAnyApc) {
        if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(),
                             &mainThread, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
            Fail("DuplicateHandle");
        }
        HANDLE thread = CreateThread(NULL, 0, Reader, NULL, 0, NULL);
        if (thread == NULL) {
            Fail("CreateThread");
        }
        CloseHandle(thread);
        Sleep(20); /* the reader is in its read before the first request */
    }

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    const int warmUp = 10;
    double* samples = (double*)calloc((size_t)count, sizeof(double));
    /* Reader threads: from the end of the read that completed the answer to the answer taken. */
    double* handSamples = (double*)calloc((size_t)count, sizeof(double));
    double cpuStart = 0;
    for (int i = -warmUp; i < count; ++i) {
        if (i == 0) {
            cpuStart = CpuMicroseconds();
        }
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        Write(request, requestLength);
        TakeAnswer();
        QueryPerformanceCounter(&end);
        if (i >= 0) {
            const double toUs = 1e6 / (double)frequency.QuadPart;
            samples[i] = (double)(end.QuadPart - start.QuadPart) * toUs;
            handSamples[i] = readDoneAt != 0 ? (double)(end.QuadPart - readDoneAt) * toUs : 0;
        }
    }
    const double cpuPerTrip = (CpuMicroseconds() - cpuStart) / count;
    qsort(samples, (size_t)count, sizeof(double), CompareDoubles);
    qsort(handSamples, (size_t)count, sizeof(double), CompareDoubles);
    printf("median_us=%.0f p99_us=%.0f cpu_us=%.0f hand_us=%.0f\n", samples[count / 2],
           samples[(int)(0.99 * (double)(count - 1))], cpuPerTrip, handSamples[count / 2]);
    fflush(stdout);
    free(samples);
    free(handSamples);
    /* A reader thread may be in a read that never ends: leave without waiting for it. */
    ExitProcess(0);
}
