/* The unit costs behind bench_wait_win's figures, under Wine: what one call into the server costs
 * (SetEvent on an event nobody waits for), and what it costs one thread to wake another that waits
 * in MsgWaitForMultipleObjectsEx: a second thread, woken by the first, wakes it back COUNT times
 * (half the ping-pong's round trip is one wake-up). The first thread is woken by an event it waits
 * for, by a message posted to its window, or by an APC; the second waits in WaitForSingleObject.
 * Prints the medians in microseconds.
 *   bench_wake_win COUNT */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "bench_common_win.h"

#define WM_PING (WM_APP + 2)

static HANDLE toHelper; /* auto-reset */
static HANDLE toMain;   /* auto-reset */
static HANDLE mainThread;
static HWND window;
static volatile LONG mode; /* 0 event, 1 message, 2 APC, 3 stop */

static VOID CALLBACK Apc(ULONG_PTR unused) {
    (void)unused;
}

static DWORD WINAPI Helper(void* unused) {
    (void)unused;
    for (;;) {
        WaitForSingleObject(toHelper, INFINITE);
        switch (mode) {
            case 0:
                SetEvent(toMain);
                break;
            case 1:
                PostMessageW(window, WM_PING, 0, 0);
                break;
            case 2:
                QueueUserAPC(Apc, mainThread, 0);
                break;
            default:
                return 0;
        }
    }
}

/* Waits as a GUI thread does until the helper's answer in the current mode came. */
static void WaitForHelper(void) {
    for (;;) {
        const DWORD handles = mode == 0 ? 1 : 0;
        const DWORD result = MsgWaitForMultipleObjectsEx(handles, &toMain, 2000, QS_ALLINPUT,
                                                         MWMO_ALERTABLE | MWMO_INPUTAVAILABLE);
        if (handles == 1 && result == WAIT_OBJECT_0) {
            return;
        }
        if (result == WAIT_IO_COMPLETION && mode == 2) {
            return;
        }
        if (result == WAIT_OBJECT_0 + handles) {
            int pinged = 0;
            MSG msg;
            while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_PING) {
                    pinged = 1;
                } else {
                    DispatchMessageW(&msg);
                }
            }
            if (pinged) {
                return;
            }
            continue;
        }
        fprintf(stderr, "bench_wake_win: no answer (%lu)\n", result);
        ExitProcess(1);
    }
}

static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcW(hwnd, message, w, l);
}

int main(int argc, char* argv[]) {
    const int count = argc == 2 ? atoi(argv[1]) : 0;
    if (count <= 0) {
        fprintf(stderr, "usage: bench_wake_win COUNT\n");
        return 2;
    }
    WNDCLASSW windowClass;
    memset(&windowClass, 0, sizeof windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.lpszClassName = L"bench_wake_win";
    RegisterClassW(&windowClass);
    window = CreateWindowExW(0, L"bench_wake_win", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
                             windowClass.hInstance, NULL);
    toHelper = CreateEventW(NULL, FALSE, FALSE, NULL);
    toMain = CreateEventW(NULL, FALSE, FALSE, NULL);
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread, 0,
                    FALSE, DUPLICATE_SAME_ACCESS);
    if (window == NULL || toHelper == NULL || toMain == NULL) {
        fprintf(stderr, "bench_wake_win: set-up failed (%lu)\n", GetLastError());
        return 1;
    }
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    const double toUs = 1e6 / (double)frequency.QuadPart;
    double* samples = (double*)calloc((size_t)count, sizeof(double));

    /* One server call: SetEvent on an event nobody waits for. */
    HANDLE idle = CreateEventW(NULL, TRUE, FALSE, NULL);
    for (int i = 0; i < count; ++i) {
        LARGE_INTEGER a, b;
        QueryPerformanceCounter(&a);
        SetEvent(idle);
        QueryPerformanceCounter(&b);
        samples[i] = (double)(b.QuadPart - a.QuadPart) * toUs;
    }
    qsort(samples, (size_t)count, sizeof(double), CompareDoubles);
    printf("server_call_us=%.1f", samples[count / 2]);

    HANDLE thread = CreateThread(NULL, 0, Helper, NULL, 0, NULL);
    static const char* const names[] = {"event", "message", "apc"};
    for (int m = 0; m < 3; ++m) {
        mode = m;
        for (int i = -20; i < count; ++i) {
            LARGE_INTEGER a, b;
            QueryPerformanceCounter(&a);
            SetEvent(toHelper);
            WaitForHelper();
            QueryPerformanceCounter(&b);
            if (i >= 0) {
                samples[i] = (double)(b.QuadPart - a.QuadPart) * toUs;
            }
        }
        qsort(samples, (size_t)count, sizeof(double), CompareDoubles);
        printf(" pingpong_%s_us=%.1f", names[m], samples[count / 2]);
    }
    printf("\n");
    fflush(stdout);
    mode = 3;
    SetEvent(toHelper);
    WaitForSingleObject(thread, 1000);
    free(samples);
    return 0;
}
