#pragma once

#include "DpiCalls.h"
#include "LiveRegion.h"
#include "OpenDialog.h"
#include "transfer.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

// The header block the capture fills and the repair writes; it lives for the
// whole run and starts out zero-filled and not complete.
extern transfer::HeaderBlock HeaderBuffer;

// The main window. Its controls are laid out from one table (Main.cpp), in
// pixels at 96 dpi, scaled to the window's dpi.
class TForm1 {
public:
    // dpi: the dpi calls of the system it runs on (a test passes ones made to
    // be missing).
    explicit TForm1(HINSTANCE instance, DpiCalls dpi = DpiCalls());
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND Handle() const { return window_; }

    void Button1Click();
    void Button2Click();

    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    HWND Button1 = nullptr;
    HWND Button2 = nullptr;
    HWND edSrcFile = nullptr;
    HWND edCorrFile = nullptr;
    HWND StatusBar1 = nullptr;
    TOpenDialog OpenDialog1;

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    void layOut(UINT dpi);
    void placeControls(UINT dpi);
    void loadIcons(UINT dpi);
    void centreOnWorkArea();
    void onCommand(int id, int code);
    void onActivate(bool active);
    LRESULT defaultButton() const;
    void showFileName(HWND box, const std::wstring& path);
    void showStatus(transfer::Status status);

    DpiCalls dpi_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    HFONT boxFont_ = nullptr;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    HWND lastFocus_ = nullptr;
    LiveRegion statusAnnouncer_;
};

// The window class's name and the caption.
inline constexpr wchar_t formClassName[] = L"Varnhelm";
