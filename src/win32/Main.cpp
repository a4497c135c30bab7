#include "Main.h"

#include "NamePart.h"
#include "SystemLibrary.h"
#include "WidePath.h"

#include <commctrl.h>

#include <iterator>

transfer::HeaderBlock HeaderBuffer;

namespace {

// The form description: each control's field, class, style, place and size in
// pixels at 96 dpi, and caption, in the order they are made. That order is
// the tab order, and it puts each label just before its box, which is where a
// screen reader looks for the box's name.
struct FormControl {
    HWND TForm1::*field;
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
    int id;
    RECT place; // left, top, width, height
    const wchar_t* text;
};

constexpr DWORD child = WS_CHILD | WS_VISIBLE;
constexpr DWORD button = child | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD label = child | SS_LEFTNOWORDWRAP | SS_NOPREFIX;
constexpr DWORD edit = child | WS_TABSTOP | ES_AUTOHSCROLL;
// The bar stays where the table puts it rather than sizing itself to its font.
constexpr DWORD statusBar = child | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;

// IDOK and IDCANCEL (1 and 2) are left alone: Enter and Escape send them.
const FormControl controls[] = {
    {&TForm1::Button1, WC_BUTTONW, button, 0, 101, {224, 8, 113, 22}, L"Select Source File..."},
    {&TForm1::Button2, WC_BUTTONW, button, 0, 102, {224, 32, 113, 22}, L"Open Corrupted File..."},
    {&TForm1::Label1, WC_STATICW, label, 0, 103, {3, 11, 56, 13}, L"Source File:"},
    {&TForm1::edSrcFile, WC_EDITW, edit, WS_EX_CLIENTEDGE, 104, {72, 8, 145, 21}, L""},
    {&TForm1::Label2, WC_STATICW, label, 0, 105, {3, 35, 68, 13}, L"Corrupted File:"},
    {&TForm1::edCorrFile, WC_EDITW, edit, WS_EX_CLIENTEDGE, 106, {72, 32, 145, 21}, L""},
    {&TForm1::StatusBar1, STATUSCLASSNAMEW, statusBar, 0, 107, {0, 61, 343, 19}, L""},
};

constexpr SIZE clientSize{343, 80};
constexpr int fontHeight = 11;
constexpr DWORD frameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD frameExStyle = 0;

int scaled(int pixels, UINT dpi)
{
    return MulDiv(pixels, static_cast<int>(dpi), 96);
}

HFONT createFont(const wchar_t* face, int height)
{
    LOGFONTW font{};
    font.lfHeight = -height;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    wcscpy_s(font.lfFaceName, face);
    return CreateFontIndirectW(&font);
}

// MS Sans Serif is a bitmap face, sharp only at its own size: 96 dpi. At any
// other dpi Tahoma, the scalable face Windows itself puts in its place.
HFONT createFormFont(UINT dpi, int height)
{
    return createFont(dpi == 96 ? L"MS Sans Serif" : L"Tahoma", height);
}

// The boxes show whatever name the dialog returns, in any script. A bitmap
// face holds only its code page's characters and Windows links it to no
// other face; Tahoma is linked to the system's faces for the other scripts.
HFONT createBoxFont(UINT dpi)
{
    return createFont(L"Tahoma", scaled(fontHeight, dpi));
}

bool isBox(const FormControl& control)
{
    return lstrcmpW(control.className, WC_EDITW) == 0;
}

// The room a caption has: a label's whole width, a button's inside its edges.
bool captionFits(HWND control, HFONT font, UINT dpi)
{
    wchar_t className[16]{};
    GetClassNameW(control, className, static_cast<int>(std::size(className)));
    const bool isButton = lstrcmpiW(className, WC_BUTTONW) == 0;
    const bool isLabel = lstrcmpiW(className, WC_STATICW) == 0;
    if (!isButton && !isLabel)
        return true;

    wchar_t text[64]{};
    const int length = GetWindowTextW(control, text, static_cast<int>(std::size(text)));
    RECT room{};
    GetClientRect(control, &room);
    int width = room.right - room.left;
    if (isButton)
        width -= 2 * scaled(3, dpi);

    const HDC context = GetDC(control);
    const HGDIOBJ previous = SelectObject(context, font);
    SIZE extent{};
    GetTextExtentPoint32W(context, text, length, &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return extent.cx <= width && metrics.tmHeight <= room.bottom - room.top;
}

// The program's icon at a size: drawn down from the next larger one where
// MAINICON lacks that size, which is sharper than drawing a smaller one up.
// LoadIconWithScaleDown is in version 6 of the common controls only.
HICON loadProgramIcon(HINSTANCE instance, int width, int height)
{
    using LoadIconWithScaleDownCall = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
    static const auto scaleDown =
        functionIn<LoadIconWithScaleDownCall>(GetModuleHandleW(L"comctl32.dll"), "LoadIconWithScaleDown");
    HICON icon = nullptr;
    if (scaleDown && SUCCEEDED(scaleDown(instance, L"MAINICON", width, height, &icon)))
        return icon;
    return static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, width, height, 0));
}

} // namespace

TForm1::TForm1(HINSTANCE instance, DpiCalls dpi)
    : dpi_(dpi)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = formClassName;
    // A second form in one process finds the class already there.
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return;

    CreateWindowExW(frameExStyle, formClassName, L"Varnhelm", frameStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    clientSize.cx, clientSize.cy, nullptr, nullptr, instance, this);
    if (!window_)
        return;
    // Without a sizing frame the system menu's Size and Maximize are only
    // greyed; a fixed window has no use for them, nor for Minimize/Restore.
    const HMENU systemMenu = GetSystemMenu(window_, FALSE);
    for (const UINT command : {SC_SIZE, SC_MAXIMIZE, SC_MINIMIZE, SC_RESTORE})
        DeleteMenu(systemMenu, command, MF_BYCOMMAND);
    createControls();
    const UINT windowDpi = dpi_.forWindow(window_);
    layOut(windowDpi);
    loadIcons(windowDpi);
    centreOnWorkArea();
    lastFocus_ = Button1;
}

TForm1::~TForm1()
{
    if (window_)
        DestroyWindow(window_);
    for (const HFONT font : {font_, boxFont_})
        if (font)
            DeleteObject(font);
    for (const HICON icon : {bigIcon_, smallIcon_})
        if (icon)
            DestroyIcon(icon);
}

LRESULT CALLBACK TForm1::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    return form->handleMessage(message, wParam, lParam);
}

LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case DM_GETDEFID:
        return defaultButton();
    case WM_ACTIVATE:
        onActivate(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_DPICHANGED: {
        const UINT dpi = HIWORD(wParam);
        placeControls(dpi);
        loadIcons(dpi);
        // The system's rectangle for the new dpi, in one move, as documented.
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SYSCOLORCHANGE:
        // Common controls follow a change of colours, high contrast
        // included, only when told.
        SendMessageW(StatusBar1, WM_SYSCOLORCHANGE, 0, 0);
        return 0;
    case WM_DESTROY:
        statusAnnouncer_.clear();
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        window_ = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void TForm1::createControls()
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    for (const FormControl& control : controls) {
        this->*control.field = CreateWindowExW(control.exStyle, control.className, control.text, control.style,
                                               0, 0, 0, 0, window_,
                                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)),
                                               instance, nullptr);
    }
    // One part across the whole bar: it looks as a bar in simple mode does,
    // and unlike one, screen readers can read its text, which is then both
    // the part's and the bar's own.
    int wholeWidth = -1;
    SendMessageW(StatusBar1, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&wholeWidth));
}

// Every place, size and the font follow the dpi; the font is made smaller
// only if a caption would not fit otherwise. The frame is sized to hold the
// client area.
void TForm1::layOut(UINT dpi)
{
    placeControls(dpi);
    RECT frame{0, 0, scaled(clientSize.cx, dpi), scaled(clientSize.cy, dpi)};
    dpi_.adjustWindowRect(&frame, frameStyle, frameExStyle, dpi);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::placeControls(UINT dpi)
{
    for (const FormControl& control : controls) {
        const RECT& place = control.place;
        MoveWindow(this->*control.field, scaled(place.left, dpi), scaled(place.top, dpi),
                   scaled(place.right, dpi), scaled(place.bottom, dpi), FALSE);
    }

    HFONT font = nullptr;
    for (int height = scaled(fontHeight, dpi); height >= fontHeight * 3 / 4; --height) {
        if (font)
            DeleteObject(font);
        font = createFormFont(dpi, height);
        bool fits = true;
        for (const FormControl& control : controls)
            fits = fits && captionFits(this->*control.field, font, dpi);
        if (fits)
            break;
    }
    const HFONT boxFont = createBoxFont(dpi);
    for (const FormControl& control : controls)
        SendMessageW(this->*control.field, WM_SETFONT, reinterpret_cast<WPARAM>(isBox(control) ? boxFont : font),
                     FALSE);
    for (const HFONT old : {font_, boxFont_})
        if (old)
            DeleteObject(old);
    font_ = font;
    boxFont_ = boxFont;
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
}

// The title bar's and the task bar's icons, drawn from the size nearest
// above in MAINICON for the window's dpi; the ones they replace are freed.
void TForm1::loadIcons(UINT dpi)
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    const HICON big = loadProgramIcon(instance, dpi_.systemMetric(SM_CXICON, dpi), dpi_.systemMetric(SM_CYICON, dpi));
    const HICON small =
        loadProgramIcon(instance, dpi_.systemMetric(SM_CXSMICON, dpi), dpi_.systemMetric(SM_CYSMICON, dpi));
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    for (const HICON old : {bigIcon_, smallIcon_})
        if (old)
            DestroyIcon(old);
    bigIcon_ = big;
    smallIcon_ = small;
}

void TForm1::centreOnWorkArea()
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    RECT frame{};
    GetWindowRect(window_, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
                 work.top + (work.bottom - work.top - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::onCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return;
    // Escape's IDCANCEL and Enter's IDOK on a box do nothing: the window is
    // closed only by its close button or the system's close keystroke.
    if (id == GetDlgCtrlID(Button1))
        Button1Click();
    else if (id == GetDlgCtrlID(Button2))
        Button2Click();
}

// Enter presses the button that has the focus, as in a dialog.
LRESULT TForm1::defaultButton() const
{
    const HWND focus = GetFocus();
    if (focus == Button1 || focus == Button2)
        return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
    return 0;
}

// The focus goes back where it was when the window is activated again, after
// the dialog or another program.
void TForm1::onActivate(bool active)
{
    if (!active) {
        const HWND focus = GetFocus();
        if (focus && IsChild(window_, focus))
            lastFocus_ = focus;
    } else if (lastFocus_) {
        SetFocus(lastFocus_);
    }
}

void TForm1::Button1Click()
{
    if (!OpenDialog1.Execute(window_))
        return;
    showFileName(edSrcFile, OpenDialog1.FileName);
    showStatus(transfer::capture(toUtf8(OpenDialog1.FileName), HeaderBuffer));
}

// Without a whole header from the file the window names there is nothing fit
// to write: zeros, the start of a short file, or another file's header would
// only damage the clip further.
void TForm1::Button2Click()
{
    if (!HeaderBuffer.complete) {
        showStatus(transfer::Status::NoHeaderHeld);
        return;
    }
    if (!OpenDialog1.Execute(window_))
        return;
    showFileName(edCorrFile, OpenDialog1.FileName);
    showStatus(transfer::repair(toUtf8(OpenDialog1.FileName), HeaderBuffer));
}

void TForm1::showFileName(HWND box, const std::wstring& path)
{
    const std::wstring name(transfer::namePart(std::wstring_view(path)));
    SetWindowTextW(box, name.c_str());
}

// Screen readers are told of every outcome, also one the same as the last,
// so that each is spoken while the focus stays on the button.
void TForm1::showStatus(transfer::Status status)
{
    const std::wstring text = fromAscii(transfer::statusText(status));
    SendMessageW(StatusBar1, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
    constexpr LONG firstPart = 1;
    statusAnnouncer_.changed(StatusBar1, firstPart);
}
