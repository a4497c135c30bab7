/*
 * Answers dpi questions through user32 functions looked up once, at construction. Each method
 * tests its own pointer and falls back to an older call, so one missing function does not disable
 * the others.
 */
#include "DpiCalls.h"

#include "SystemLibrary.h"

namespace {

template <typename Call>
void find(Call& call, DpiCalls::LookUp lookUp, const char* name)
{
    // A failed lookup stores null, which the methods test for.
    call = reinterpret_cast<Call>(reinterpret_cast<void*>(lookUp(name)));
}

UINT systemDpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

} // namespace

DpiCalls::DpiCalls(LookUp lookUp)
{
    find(getDpiForWindow_, lookUp, "GetDpiForWindow");
    find(adjustWindowRectExForDpi_, lookUp, "AdjustWindowRectExForDpi");
    find(getSystemMetricsForDpi_, lookUp, "GetSystemMetricsForDpi");
}

FARPROC DpiCalls::inUser32(const char* name)
{
    return functionIn<FARPROC>(GetModuleHandleW(L"user32.dll"), name);
}

UINT DpiCalls::forWindow(HWND window) const
{
    if (getDpiForWindow_) {
        // GetDpiForWindow returns 0 for an invalid window; the system's dpi is used then as well.
        if (const UINT dpi = getDpiForWindow_(window))
            return dpi;
    }
    return systemDpi();
}

BOOL DpiCalls::adjustWindowRect(RECT* rect, DWORD style, DWORD exStyle, UINT dpi) const
{
    if (adjustWindowRectExForDpi_)
        return adjustWindowRectExForDpi_(rect, style, FALSE, exStyle, dpi);
    // This fallback ignores dpi and measures the frame at the system's. FALSE in both calls means
    // a window without a menu bar.
    return AdjustWindowRectEx(rect, style, FALSE, exStyle);
}

int DpiCalls::systemMetric(int index, UINT dpi) const
{
    if (getSystemMetricsForDpi_)
        return getSystemMetricsForDpi_(index, dpi);
    return GetSystemMetrics(index);
}
