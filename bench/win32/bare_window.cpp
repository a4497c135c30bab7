// The least a window with the program's controls and fonts can cost on
// Windows: the same controls, placed by hand at 96 dpi, with no table, icon,
// dialog or file logic; "MS Sans Serif" for the captions and Tahoma for the
// boxes, as the program has them. With --load-dialogs it also loads the common dialog
// DLL at start, which the program itself puts off until its first dialog.
#include <windows.h>
#include <commctrl.h>

#include <cwchar>

namespace {

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show)
{
    if (std::wcsstr(commandLine, L"--load-dialogs"))
        LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"Bare";
    RegisterClassExW(&windowClass);
    RECT frame{0, 0, 343, 80};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const HWND window = CreateWindowExW(0, L"Bare", L"Bare", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                        instance, nullptr);
    LOGFONTW face{};
    face.lfHeight = -11;
    std::wcscpy(face.lfFaceName, L"MS Sans Serif");
    const HFONT font = CreateFontIndirectW(&face);
    std::wcscpy(face.lfFaceName, L"Tahoma");
    const HFONT boxFont = CreateFontIndirectW(&face);
    const struct {
        const wchar_t* className;
        DWORD style;
        DWORD exStyle;
        int x, y, width, height;
        const wchar_t* text;
    } controls[] = {
        {WC_BUTTONW, WS_TABSTOP, 0, 224, 8, 113, 22, L"Select Source File..."},
        {WC_BUTTONW, WS_TABSTOP, 0, 224, 32, 113, 22, L"Open Corrupted File..."},
        {WC_STATICW, 0, 0, 3, 11, 56, 13, L"Source File:"},
        {WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 72, 8, 145, 21, L""},
        {WC_STATICW, 0, 0, 3, 35, 68, 13, L"Corrupted File:"},
        {WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 72, 32, 145, 21, L""},
        {STATUSCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE, 0, 0, 61, 343, 19, L""},
    };
    for (const auto& c : controls) {
        const HWND control = CreateWindowExW(c.exStyle, c.className, c.text, WS_CHILD | WS_VISIBLE | c.style, c.x, c.y,
                                             c.width, c.height, window, nullptr, instance, nullptr);
        const bool box = std::wcscmp(c.className, WC_EDITW) == 0;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(box ? boxFont : font), FALSE);
    }
    ShowWindow(window, show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    DeleteObject(boxFont);
    return 0;
}
