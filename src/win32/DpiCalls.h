#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The per-monitor dpi calls arrived with Windows 10 version 1607. Imported,
// they would keep the program from loading at all on Windows 7, 8 and 8.1,
// so they are looked up when the program runs; where one is missing, the
// system's one dpi stands in for the window's.
class DpiCalls {
public:
    // Finds a function of user32 by name, or gives nullptr.
    using LookUp = FARPROC (*)(const char* name);

    explicit DpiCalls(LookUp lookUp = inUser32);

    UINT forWindow(HWND window) const;
    BOOL adjustWindowRect(RECT* rect, DWORD style, DWORD exStyle, UINT dpi) const;
    int systemMetric(int index, UINT dpi) const;

    static FARPROC inUser32(const char* name);

private:
    UINT(WINAPI* getDpiForWindow_)(HWND) = nullptr;
    BOOL(WINAPI* adjustWindowRectExForDpi_)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
    int(WINAPI* getSystemMetricsForDpi_)(int, UINT) = nullptr;
};
