/*
 * Checks a live TForm1 window through the Win32 API (places, fonts, frame, icons, tab order, the
 * reaction to a dpi change), then the resources of the running program and the conversion of wide
 * paths to UTF-8. The Form fixture gives each of its tests a new, shown window, and small helpers
 * read texts, classes, places and icon widths back from the window handles. Expected places are
 * written at 96 dpi and passed through scaled(), so one table serves a run at another dpi. That
 * dpi comes from the environment and not from the form, so the two are found independently.
 */
#include "Main.h"
#include "WidePath.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The dpi the run was set up for (the Wine prefix's LogPixels); the form
// must have found the same one for itself.
UINT expectedDpi()
{
    // Unset means 96, the unscaled dpi. Text that is not a number becomes 0, and then every place
    // passed through scaled() is expected to be 0.
    const char* dpi = std::getenv("VARNHELM_EXPECT_DPI");
    return dpi ? static_cast<UINT>(std::atoi(dpi)) : 96;
}

// MulDiv rounds to the nearest pixel instead of cutting off: at 144 dpi 113 gives 169.5 and
// becomes 170. The tests compare exactly, so the form has to round the same way.
int scaled(int pixels)
{
    return MulDiv(pixels, static_cast<int>(expectedDpi()), 96);
}

// The buffer starts zeroed, so a failed call reads as an empty string; a text over 255 characters
// is cut.
std::wstring windowText(HWND window)
{
    wchar_t text[256]{};
    GetWindowTextW(window, text, 256);
    return text;
}

std::wstring className(HWND window)
{
    wchar_t name[64]{};
    GetClassNameW(window, name, 64);
    return name;
}

// Gives a control's rectangle in its parent's client coordinates. MapWindowPoints treats the RECT
// as two points, top left and bottom right, and the null source window means they start as screen
// coordinates.
RECT placeInClient(HWND control)
{
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// The extent belongs to the measured string, the height to the font's whole line, whatever letters
// the string has.
struct TextSize {
    SIZE extent;
    int height;
};

TextSize measure(HWND control, const std::wstring& text)
{
    const HDC context = GetDC(control);
    // A DC does not start with the control's font, so without this the text would be measured in
    // another face.
    const HGDIOBJ previous = SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TextSize size{};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size.extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    size.height = metrics.tmHeight;
    // The font belongs to the control, so it is taken out of the DC before the DC goes back.
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return size;
}

class Form : public testing::Test {
protected:
    void SetUp() override
    {
        // HeaderBuffer is not part of the fixture and would carry a header from one test to the
        // next. The refused repair below depends on nothing having been captured.
        HeaderBuffer = {};
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // handle without checking it.
        ASSERT_NE(form.Handle(), nullptr);
        // IsWindowVisible is true for a control only when its parent is visible too, so the form
        // must be shown before the controls are checked.
        ShowWindow(form.Handle(), SW_SHOWNORMAL);
        UpdateWindow(form.Handle());
    }
    // Built before SetUp runs and destroyed after each test, so no test sees a window another one
    // has changed.
    TForm1 form{GetModuleHandleW(nullptr)};
};

// The control is held as a pointer to member because the table is built before a form exists; the
// test applies it to its own form. In place, right and bottom hold the width and height, not
// edges.
struct ControlCase {
    const char* name;
    HWND TForm1::*field;
    const wchar_t* className;
    RECT place; // left, top, width, height at 96 dpi
    const wchar_t* text;
    friend void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }
};

class FormControls : public Form, public testing::WithParamInterface<ControlCase> {};

TEST_P(FormControls, standWhereTheFormPutsThemScaledToTheDpi)
{
    const ControlCase& c = GetParam();
    const HWND control = form.*c.field;
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(DpiCalls().forWindow(form.Handle()), expectedDpi());
    EXPECT_EQ(className(control), c.className);
    EXPECT_EQ(GetParent(control), form.Handle());
    EXPECT_TRUE(IsWindowVisible(control));

    const RECT place = placeInClient(control);
    EXPECT_EQ(place.left, scaled(c.place.left));
    EXPECT_EQ(place.top, scaled(c.place.top));
    // The size is scaled by itself, not taken from two scaled edges. At 144 dpi Label1's height 13
    // becomes 20, while its edges 11 and 24 would become 17 and 36, only 19 apart.
    EXPECT_EQ(place.right - place.left, scaled(c.place.right));
    EXPECT_EQ(place.bottom - place.top, scaled(c.place.bottom));
    EXPECT_EQ(windowText(control), c.text);
}

// The status bar ends at 61 + 19 = 80 and is 343 wide, which is the client size the frame test
// expects. Each name also ends up in the test's name, so it must be unique and made of characters
// googletest accepts there.
INSTANTIATE_TEST_SUITE_P(Table, FormControls, testing::Values(
    ControlCase{"Label1", &TForm1::Label1, L"Static", {3, 11, 56, 13}, L"Source File:"},
    ControlCase{"Label2", &TForm1::Label2, L"Static", {3, 35, 68, 13}, L"Corrupted File:"},
    ControlCase{"Button1", &TForm1::Button1, L"Button", {224, 8, 113, 22}, L"Select Source File..."},
    ControlCase{"Button2", &TForm1::Button2, L"Button", {224, 32, 113, 22}, L"Open Corrupted File..."},
    ControlCase{"edSrcFile", &TForm1::edSrcFile, L"Edit", {72, 8, 145, 21}, L""},
    ControlCase{"edCorrFile", &TForm1::edCorrFile, L"Edit", {72, 32, 145, 21}, L""},
    ControlCase{"StatusBar1", &TForm1::StatusBar1, L"msctls_statusbar32", {0, 61, 343, 19}, L""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Form, captionsAreWholeInTheFormsFont)
{
    for (const HWND control : {form.Label1, form.Label2, form.Button1, form.Button2}) {
        const std::wstring text = windowText(control);
        const TextSize size = measure(control, text);
        RECT room{};
        GetClientRect(control, &room);
        // A button draws its border inside its client area, so 2 pixels a side at 96 dpi are kept
        // from the text: 4 in all, or 6 at 144 dpi. A label has the full width.
        const int edges = className(control) == L"Button" ? 2 * scaled(2) : 0;
        EXPECT_LE(size.extent.cx, room.right - edges) << std::string(text.begin(), text.end());
        EXPECT_LE(size.height, room.bottom) << std::string(text.begin(), text.end());
    }
}

// The LOGFONT only says what was asked for. The face and metrics read through the DC say what GDI
// really chose, which may be a substitute, so both are looked at.
TEST_F(Form, usesItsOwnFaceSharpAtThisDpi)
{
    const auto font = reinterpret_cast<HFONT>(SendMessageW(form.Label1, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW chosen{};
    ASSERT_NE(GetObjectW(font, sizeof chosen, &chosen), 0);

    const HDC context = GetDC(form.Label1);
    const HGDIOBJ previous = SelectObject(context, font);
    wchar_t face[LF_FACESIZE]{};
    GetTextFaceW(context, LF_FACESIZE, face);
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    SelectObject(context, previous);
    ReleaseDC(form.Label1, context);

    if (expectedDpi() == 96) {
        EXPECT_EQ(std::wstring(face), L"MS Sans Serif");
        // A negative height asks for the character height without internal leading. 8 points at 96
        // dpi are 8 * 96 / 72 = 10.67, rounded to 11.
        EXPECT_EQ(chosen.lfHeight, -11);
        // The same 56 pixels as Label1's width in the table, so the caption fills its label
        // exactly.
        EXPECT_EQ(measure(form.Label1, L"Source File:").extent.cx, 56);
    } else {
        // A bitmap face would be drawn at its nearest strike, not the dpi.
        EXPECT_TRUE((metrics.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR)) != 0)
            << "not scalable: " << std::string(face, face + wcslen(face));
        // Height less internal leading is the measure that a negative lfHeight asks for. Two
        // pixels of slack allow for the face's own rounding: at 144 dpi scaled(11) is 17, so 15 is
        // enough.
        EXPECT_GE(metrics.tmHeight - metrics.tmInternalLeading, scaled(11) - 2);
    }
}

TEST_F(Form, frameHasCaptionAndCloseButtonOnlyAndCannotBeResized)
{
    EXPECT_EQ(windowText(form.Handle()), L"Varnhelm");
    const LONG_PTR style = GetWindowLongPtrW(form.Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);

    // FALSE asks for the window's own copy of the menu; TRUE would reset it to the default and
    // bring removed commands back.
    const HMENU menu = GetSystemMenu(form.Handle(), FALSE);
    // GetMenuState gives -1 only for an item that is not there, so a command that is merely greyed
    // fails this check.
    for (const UINT command : {SC_SIZE, SC_MAXIMIZE, SC_MINIMIZE, SC_RESTORE})
        EXPECT_EQ(GetMenuState(menu, command, MF_BYCOMMAND), static_cast<UINT>(-1)) << command;
    EXPECT_NE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));

    RECT client{};
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, scaled(343));
    EXPECT_EQ(client.bottom, scaled(80));
    // A class background may be a system colour's index plus one instead of a brush; the one added
    // keeps index 0 apart from no brush.
    EXPECT_EQ(GetClassLongPtrW(form.Handle(), GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
}

TEST_F(Form, isCentredOnTheWorkArea)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(form.Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT frame{};
    GetWindowRect(form.Handle(), &frame);
    // Left plus right is twice the centre, which avoids halving. A difference of 2 is therefore
    // one pixel off centre: a frame from 508 to 857 on a work area from 0 to 1366 gives 1365
    // against 1366.
    EXPECT_LE(std::abs((frame.left + frame.right) - (monitor.rcWork.left + monitor.rcWork.right)), 2);
    EXPECT_LE(std::abs((frame.top + frame.bottom) - (monitor.rcWork.top + monitor.rcWork.bottom)), 2);
}

// Gives 0 for a null handle and for an icon already destroyed, which is how the dpi test sees that
// the old one was freed. GetIconInfo makes new bitmaps on each call, and the caller has to delete
// both.
int iconWidth(HICON icon)
{
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return 0;
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return colour.bmWidth;
}

// The handle still belongs to the window, so callers must not destroy it.
HICON windowIcon(HWND window, WPARAM which)
{
    return reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
}

TEST_F(Form, carriesTheProgramsIconAtBothSizes)
{
    const UINT dpi = DpiCalls().forWindow(form.Handle());
    EXPECT_EQ(iconWidth(windowIcon(form.Handle(), ICON_BIG)), DpiCalls().systemMetric(SM_CXICON, dpi));
    EXPECT_EQ(iconWidth(windowIcon(form.Handle(), ICON_SMALL)), DpiCalls().systemMetric(SM_CXSMICON, dpi));
}

// Moved to a screen of another scale, the window gets the rectangle the
// system suggests, every control its place at the new dpi, and icons drawn
// for it; the old icons are freed.
TEST_F(Form, dpiChangeLaysTheWindowOutAgain)
{
    // Whatever the run's dpi, the new one differs, so a form that ignored the message could not
    // pass.
    const UINT newDpi = expectedDpi() == 144 ? 96 : 144;
    // Fetched before the message, because afterwards the window answers with its new icon.
    const HICON oldBig = windowIcon(form.Handle(), ICON_BIG);
    RECT frame{};
    GetWindowRect(form.Handle(), &frame);
    // Built as Windows would suggest it: the client size at the new dpi, 515 by 120 at 144, then
    // grown by the frame. Growing pushes left and top below zero, so the offset takes that back
    // and sets the window 10 pixels right of and below where it was.
    RECT suggested{0, 0, MulDiv(343, static_cast<int>(newDpi), 96), MulDiv(80, static_cast<int>(newDpi), 96)};
    AdjustWindowRectEx(&suggested, static_cast<DWORD>(GetWindowLongPtrW(form.Handle(), GWL_STYLE)), FALSE, 0);
    OffsetRect(&suggested, frame.left + 10 - suggested.left, frame.top + 10 - suggested.top);

    // SendMessage returns only once the form has handled the message, so the places can be read
    // straight away.
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi), reinterpret_cast<LPARAM>(&suggested));

    RECT moved{};
    GetWindowRect(form.Handle(), &moved);
    EXPECT_TRUE(EqualRect(&moved, &suggested));
    const RECT button = placeInClient(form.Button2);
    EXPECT_EQ(button.left, MulDiv(224, static_cast<int>(newDpi), 96));
    EXPECT_EQ(button.top, MulDiv(32, static_cast<int>(newDpi), 96));
    EXPECT_EQ(button.right - button.left, MulDiv(113, static_cast<int>(newDpi), 96));
    const RECT bar = placeInClient(form.StatusBar1);
    EXPECT_EQ(bar.top, MulDiv(61, static_cast<int>(newDpi), 96));
    EXPECT_EQ(bar.right - bar.left, MulDiv(343, static_cast<int>(newDpi), 96));
    EXPECT_EQ(iconWidth(windowIcon(form.Handle(), ICON_BIG)), DpiCalls().systemMetric(SM_CXICON, newDpi));
    EXPECT_EQ(iconWidth(oldBig), 0) << "the old icon was not freed";
}

// Windows 7, 8 and 8.1 lack the per-monitor calls: the form is laid out at
// the system's dpi instead.
TEST(FormWithoutPerMonitorCalls, isLaidOutAtTheSystemDpi)
{
    // The plus turns the lambda into a plain function pointer. It finds no function by any name,
    // as on a system without these calls. Declared before the form, the object also outlives it.
    const DpiCalls missing(+[](const char*) -> FARPROC { return nullptr; });
    TForm1 form(GetModuleHandleW(nullptr), missing);
    ASSERT_NE(form.Handle(), nullptr);
    EXPECT_EQ(missing.forWindow(form.Handle()), expectedDpi());
    const RECT button = placeInClient(form.Button1);
    EXPECT_EQ(button.left, scaled(224));
    EXPECT_EQ(button.bottom - button.top, scaled(22));
    RECT client{};
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, scaled(343));
    EXPECT_EQ(client.bottom, scaled(80));
    EXPECT_EQ(iconWidth(windowIcon(form.Handle(), ICON_SMALL)), GetSystemMetrics(SM_CXSMICON));
}

// The test program carries the program's own resources: Explorer's
// Properties show this version.
TEST(Resources, carryTheProgramsVersion)
{
    wchar_t self[MAX_PATH]{};
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    const DWORD size = GetFileVersionInfoSizeW(self, nullptr);
    ASSERT_GT(size, 0u);
    std::vector<unsigned char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(self, 0, size, info.data()));
    wchar_t* version = nullptr;
    UINT length = 0;
    // The block is named by language 0409, US English, and code page 04B0, which is 1200, Unicode.
    // The pointer returned leads into info, so that vector must stay alive while the string is
    // read.
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\040904B0\\ProductVersion",
                               reinterpret_cast<void**>(&version), &length));
    EXPECT_EQ(std::wstring(version), VARNHELM_VERSION);
    wchar_t* copyright = nullptr;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\040904B0\\LegalCopyright",
                               reinterpret_cast<void**>(&copyright), &length));
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the rest of the line free.
    EXPECT_EQ(std::wstring(copyright).rfind(L"Copyright (c) ", 0), 0u) << "a copyright line";
}

// Windows asks for these sizes from 100 % to 200 % and in Explorer's views;
// one it lacks is drawn from another, blurred. The 16-colour 32 stays too.
TEST(Resources, iconHoldsEverySizeWindowsAsksForInFullColour)
{
#pragma pack(push, 2)
    // Packed to 2 bytes, an entry takes 4 + 4 + 4 + 2 = 14 bytes, as stored in the resource.
    // Normal alignment would pad it to 16, and every entry after the first would be read from the
    // wrong place.
    struct GroupEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
#pragma pack(pop)
    // Type 14 is RT_GROUP_ICON, the directory that lists the images; the images are resources of
    // their own.
    const HRSRC found = FindResourceW(nullptr, L"MAINICON", MAKEINTRESOURCEW(14));
    ASSERT_NE(found, nullptr);
    const auto* group = static_cast<const WORD*>(LockResource(LoadResource(nullptr, found)));
    // The directory starts with three WORDs, reserved, type and count, and the entries follow
    // directly.
    const WORD count = group[2];
    const auto* entries = reinterpret_cast<const GroupEntry*>(group + 3);
    // Width is a single byte, so 256 does not fit and is stored as 0. Size and bit count must
    // match in the same entry: a 32 pixel image in 4 bits does not count as the 32 bit one.
    auto holds = [&](int size, WORD bitCount) {
        for (WORD i = 0; i < count; ++i)
            if ((entries[i].width ? entries[i].width : 256) == size && entries[i].bitCount == bitCount)
                return true;
        return false;
    };
    for (const int size : {16, 20, 24, 32, 40, 48, 64, 256})
        EXPECT_TRUE(holds(size, 32)) << size;
    EXPECT_TRUE(holds(32, 4));
}

// The manifest names the program's own version, and every Windows from 7 on.
TEST(Resources, manifestCarriesTheVersionAndEveryWindowsFrom7)
{
    // Type 24 is RT_MANIFEST, and 1 is the id under which Windows looks for a program's own
    // manifest.
    const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    // A resource has no terminating zero, so the length has to come from SizeofResource.
    const std::string manifest(bytes, SizeofResource(nullptr, found));
    const std::wstring wide(VARNHELM_VERSION);
    // A manifest version has four parts, so a program version of 1.2.3 would be looked for as
    // 1.2.3.0.
    EXPECT_NE(manifest.find("name=\"Varnhelm\" version=\"" + std::string(wide.begin(), wide.end()) + ".0\""),
              std::string::npos);
    // The supportedOS ids of Windows 7, 8, 8.1 and 10, in that order.
    for (const char* system : {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                               "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
        EXPECT_NE(manifest.find(system), std::string::npos) << system;
    // The order matters: Windows takes the first mode it knows, so a system without PerMonitorV2
    // falls back to PerMonitor.
    EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor<"), std::string::npos);
}

// Each step starts from the control just reached, and the fourth must come back to Button1. That
// closes the circle and shows there is no further tab stop, such as the status bar.
TEST_F(Form, tabOrderRunsButtonsThenBoxes)
{
    const HWND expected[] = {form.Button2, form.edSrcFile, form.edCorrFile, form.Button1};
    HWND at = form.Button1;
    for (const HWND next : expected) {
        at = GetNextDlgTabItem(form.Handle(), at, FALSE);
        EXPECT_EQ(at, next) << std::string(className(at).begin(), className(at).end());
    }
}

TEST_F(Form, statusBarIsOnePartAcrossTheWholeWidthAndTheBoxesAreEditable)
{
    EXPECT_FALSE(SendMessageW(form.StatusBar1, SB_ISSIMPLE, 0, 0));
    int rightEdges[4]{};
    // The 4 is the room in the array; the result is the number of parts the bar has. A right edge
    // of -1 means the part runs to the bar's end at whatever width.
    ASSERT_EQ(SendMessageW(form.StatusBar1, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(rightEdges)), 1);
    EXPECT_EQ(rightEdges[0], -1);
    for (const HWND box : {form.edSrcFile, form.edCorrFile})
        EXPECT_FALSE(GetWindowLongPtrW(box, GWL_STYLE) & ES_READONLY);
}

TEST_F(Form, repairBeforeAnyCaptureIsRefusedWithoutADialog)
{
    // BM_CLICK returns after the form has handled the click, so a file dialog opened here would
    // hold up the test.
    SendMessageW(form.Button2, BM_CLICK, 0, 0);

    wchar_t text[64]{};
    SendMessageW(form.StatusBar1, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::wstring(text), L"Select a source file first");
    EXPECT_EQ(windowText(form.edCorrFile), L"");
}

// A text's drawing in a font through GDI, with the system's font linking, as
// Windows draws a box's text.
std::vector<DWORD> drawing(HFONT font, const std::wstring& text)
{
    constexpr int width = 160;
    constexpr int height = 32;
    const HDC screen = GetDC(nullptr);
    const HDC context = CreateCompatibleDC(screen);
    // Made from the screen's DC because a new memory DC holds a monochrome bitmap, and one
    // compatible with that would have no colours.
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ previousBitmap = SelectObject(context, bitmap);
    const HGDIOBJ previousFont = SelectObject(context, font);
    RECT room{0, 0, width, height};
    // A new bitmap's content is undefined. Two drawings can be compared pixel by pixel only if
    // both start from the same white.
    FillRect(context, &room, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(context, RGB(0, 0, 0));
    SetBkMode(context, TRANSPARENT);
    DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &room, DT_NOPREFIX | DT_SINGLELINE);
    std::vector<DWORD> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(GetPixel(context, x, y));
    // A bitmap cannot be deleted while a DC holds it, so the old objects go back first. The font
    // stays, as it is the caller's.
    SelectObject(context, previousFont);
    SelectObject(context, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(context);
    ReleaseDC(nullptr, screen);
    return pixels;
}

struct ScriptCase {
    const char* name;
    std::wstring text;
    friend void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }
};

class NameInTheBox : public Form, public testing::WithParamInterface<ScriptCase> {};

// Any name the dialog returns is drawn, in any script: no character of it
// comes out as the missing-glyph box, which is how every face draws a code
// point it lacks, such as the unassigned U+0378.
TEST_P(NameInTheBox, isDrawnInEveryScript)
{
    const auto font = reinterpret_cast<HFONT>(SendMessageW(form.edSrcFile, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    const std::vector<DWORD> missing = drawing(font, L"\u0378");
    // Drawn one at a time, since a single box in a whole word would still differ from the
    // reference. This goes by wchar_t, so a case must keep to characters of one unit; the halves
    // of a surrogate pair would be drawn apart.
    for (const wchar_t character : GetParam().text)
        EXPECT_NE(drawing(font, std::wstring(1, character)), missing)
            << "U+" << std::hex << static_cast<unsigned>(character) << " is drawn as a box";
}

INSTANTIATE_TEST_SUITE_P(Scripts, NameInTheBox, testing::Values(
    ScriptCase{"latinWithAccents", L"\u00E9\u00E8\u00E7\u00F1\u00FC\u00C5"},
    ScriptCase{"cyrillic", L"\u0412\u0438\u0434\u0435\u043E"},
    ScriptCase{"greek", L"\u0392\u03AF\u03BD\u03C4\u03B5\u03BF"},
    ScriptCase{"japanese", L"\u65E5\u672C\u306E\u30D3\u30C7\u30AA"}),
    [](const auto& info) { return std::string(info.param.name); });

// The wide text is only a view, so it must refer to something that lasts, such as a literal.
struct PathCase {
    const char* name;
    std::wstring_view wide;
    std::string utf8;
    friend void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }
};

class PathForTheFileSide : public testing::TestWithParam<PathCase> {};

TEST_P(PathForTheFileSide, isTheDialogsWideStringInUtf8)
{
    EXPECT_EQ(toUtf8(GetParam().wide), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Paths, PathForTheFileSide, testing::Values(
    PathCase{"ascii", L"C:\\Clips\\a.avi", "C:\\Clips\\a.avi"},
    PathCase{"latin", L"C:\\\u00C9t\u00E9.avi", "C:\\\xC3\x89t\xC3\xA9.avi"},
    PathCase{"outsideTheAnsiCodePage", L"D:\\\u65E5\u672C.avi", "D:\\\xE6\x97\xA5\xE6\x9C\xAC.avi"},
    PathCase{"surrogatePair", L"D:\\\U0001F3A5.avi", "D:\\\xF0\x9F\x8E\xA5.avi"},
    PathCase{"loneSurrogateNamesNoFile", std::wstring_view(L"D:\\\xD800.avi", 8), ""},
    PathCase{"empty", L"", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
