// Uses the real varnhelm.exe from outside, as a person would: presses its
// buttons, answers the system's open-file dialog by typing a path into it,
// and reads back what the window shows. Each argument after the program is
// one step; the first step that does not hold ends the run with exit code 1.
//
//   press1 | press2      click "Select Source File..." / "Open Corrupted File..."
//   focused1 | focused2  that button has the keyboard focus
//   key KEY              press KEY on the keyboard: enter, space, tab or escape
//                        (after escape the window must still be open)
//   altf4                press Alt+F4; the program must end with 0
//   choose PATH          type PATH into the dialog and confirm it
//   cancel               cancel the dialog
//   offered TEXT         the dialog's name box opened with TEXT
//   nodialog             no dialog opens within a second
//   status TEXT          the status line reads TEXT
//   announced TEXT       since the last step of this kind, the status line
//                        raised a name change for its one part, and a
//                        live-region change that read TEXT through MSAA as it
//                        came
//   source TEXT | damaged TEXT    the box of that row reads TEXT
//   close                close the window; the program must end with 0
//   pause SECONDS        wait, for a look at the window from outside
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The file-name box of the explorer-style open dialog.
constexpr int dialogNameBox = 0x47C;

struct Program {
    PROCESS_INFORMATION process{};
    HWND form = nullptr;
    HWND button1 = nullptr;
    HWND button2 = nullptr;
    HWND sourceBox = nullptr;
    HWND damagedBox = nullptr;
    HWND statusLine = nullptr;
    HWND dialog = nullptr;
};

// Runs the driver's own messages, which carry the program's accessibility
// events to the hooks, for about the given time.
void pump(DWORD milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
}

// What a screen reader heard of the status line: each event, and the name
// MSAA gave when it came.
struct Announcement {
    DWORD event;
    LONG child;
    std::wstring name;
};
std::vector<Announcement> announcements;
HWND watchedStatusLine = nullptr;

std::wstring accessibleNameFromEvent(HWND window, LONG object, LONG child)
{
    IAccessible* accessible = nullptr;
    VARIANT which{};
    if (AccessibleObjectFromEvent(window, static_cast<DWORD>(object), static_cast<DWORD>(child), &accessible, &which)
            != S_OK
        || !accessible)
        return L"<no object>";
    BSTR name = nullptr;
    std::wstring text = L"<no name>";
    if (accessible->get_accName(which, &name) == S_OK && name) {
        text.assign(name, SysStringLen(name));
        SysFreeString(name);
    }
    accessible->Release();
    return text;
}

void CALLBACK onAccessibilityEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (window == watchedStatusLine && object == OBJID_CLIENT)
        announcements.push_back({event, child, accessibleNameFromEvent(window, object, child)});
}

bool fail(const std::wstring& what)
{
    std::fwprintf(stderr, L"FAIL: %ls\n", what.c_str());
    return false;
}

template <typename Condition>
bool waitFor(Condition condition, DWORD milliseconds = 10000)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    do {
        if (condition())
            return true;
        pump(25);
    } while (GetTickCount64() < end);
    return condition();
}

std::wstring textOf(HWND window)
{
    wchar_t text[1024]{};
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                        nullptr);
    return text;
}

HWND childWithText(HWND parent, const wchar_t* className, const wchar_t* text)
{
    return FindWindowExW(parent, nullptr, className, text);
}

// Another process's simple status bar answers only into its own memory.
std::wstring statusText(const Program& program)
{
    constexpr SIZE_T room = 512 * sizeof(wchar_t);
    void* remote = VirtualAllocEx(program.process.hProcess, nullptr, room, MEM_COMMIT, PAGE_READWRITE);
    if (!remote)
        return L"<no memory in the program>";
    SendMessageTimeoutW(program.statusLine, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG,
                        5000, nullptr);
    wchar_t text[512]{};
    ReadProcessMemory(program.process.hProcess, remote, text, room - sizeof(wchar_t), nullptr);
    VirtualFreeEx(program.process.hProcess, remote, 0, MEM_RELEASE);
    return text;
}

HWND openDialog(const Program& program)
{
    HWND candidate = nullptr;
    while ((candidate = FindWindowExW(nullptr, candidate, L"#32770", nullptr))) {
        if (GetWindow(candidate, GW_OWNER) == program.form && IsWindowVisible(candidate))
            return candidate;
    }
    return nullptr;
}

bool start(Program& program, const std::wstring& path)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + path + L"\"";
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &program.process))
        return fail(L"cannot start " + path);
    WaitForInputIdle(program.process.hProcess, 10000);
    if (!waitFor([&] { return (program.form = FindWindowW(L"Varnhelm", L"Varnhelm")) && IsWindowVisible(program.form); }))
        return fail(L"the window did not open");
    program.button1 = childWithText(program.form, L"Button", L"Select Source File...");
    program.button2 = childWithText(program.form, L"Button", L"Open Corrupted File...");
    program.sourceBox = FindWindowExW(program.form, nullptr, L"Edit", nullptr);
    program.damagedBox = FindWindowExW(program.form, program.sourceBox, L"Edit", nullptr);
    program.statusLine = FindWindowExW(program.form, nullptr, STATUSCLASSNAMEW, nullptr);
    if (!program.button1 || !program.button2 || !program.sourceBox || !program.damagedBox || !program.statusLine)
        return fail(L"the window lacks one of its controls");
    // As a screen reader does: told of the program's events as they happen.
    watchedStatusLine = program.statusLine;
    for (const DWORD event : {EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_LIVEREGIONCHANGED})
        SetWinEventHook(event, event, nullptr, onAccessibilityEvent, program.process.dwProcessId, 0,
                        WINEVENT_OUTOFCONTEXT);
    // As a person clicks on the window they are about to use.
    SetForegroundWindow(program.form);
    return waitFor([&] { return GetForegroundWindow() == program.form; }) || fail(L"the window cannot be activated");
}

HWND focusOf(const Program& program)
{
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(program.process.dwThreadId, &thread);
    return thread.hwndFocus;
}

// Keys pressed and let go on the keyboard, for the window that is active:
// the last one while the others are held.
bool type(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> strokes;
    for (const WORD key : keys) {
        INPUT press{};
        press.type = INPUT_KEYBOARD;
        press.ki.wVk = key;
        strokes.push_back(press);
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        INPUT release{};
        release.type = INPUT_KEYBOARD;
        release.ki.wVk = *key;
        release.ki.dwFlags = KEYEVENTF_KEYUP;
        strokes.push_back(release);
    }
    const UINT count = static_cast<UINT>(strokes.size());
    return SendInput(count, strokes.data(), sizeof(INPUT)) == count || fail(L"the keys could not be pressed");
}

bool awaitDialog(Program& program)
{
    if (!waitFor([&] { return (program.dialog = openDialog(program)) != nullptr; }))
        return fail(L"the open-file dialog did not open");
    if (IsWindowEnabled(program.form))
        return fail(L"the window can be used while its dialog is open");
    return true;
}

bool answerDialog(Program& program, int button)
{
    const HWND dialog = program.dialog;
    PostMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
    if (!waitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }))
        return fail(L"the dialog did not close");
    program.dialog = nullptr;
    return waitFor([&] { return IsWindowEnabled(program.form) != FALSE; }) || fail(L"the window stayed disabled");
}

bool expectText(const std::wstring& what, const std::wstring& expected, const std::wstring& actual)
{
    return actual == expected || fail(what + L" reads \"" + actual + L"\", not \"" + expected + L"\"");
}

bool ended(const Program& program)
{
    if (WaitForSingleObject(program.process.hProcess, 10000) != WAIT_OBJECT_0)
        return fail(L"the program did not end when its window was closed");
    DWORD code = 1;
    GetExitCodeProcess(program.process.hProcess, &code);
    return code == 0 || fail(L"the program ended with exit code " + std::to_wstring(code));
}

bool step(Program& program, const std::vector<std::wstring>& steps, std::size_t& at)
{
    const std::wstring& verb = steps[at];
    auto argument = [&]() -> std::wstring { return at + 1 < steps.size() ? steps[++at] : L""; };

    if (verb == L"press1" || verb == L"press2") {
        PostMessageW(verb == L"press1" ? program.button1 : program.button2, BM_CLICK, 0, 0);
        return true;
    }
    if (verb == L"focused1" || verb == L"focused2") {
        const HWND expected = verb == L"focused1" ? program.button1 : program.button2;
        return waitFor([&] { return focusOf(program) == expected; }, 3000)
               || fail(L"the focus is not on the expected button");
    }
    if (verb == L"key") {
        const std::wstring name = argument();
        const WORD key = name == L"enter" ? VK_RETURN : name == L"space" ? VK_SPACE
                         : name == L"tab" ? VK_TAB : name == L"escape" ? VK_ESCAPE : 0;
        if (!key)
            return fail(L"unknown key " + name);
        if (!type({key}))
            return false;
        pump(300);
        return IsWindow(program.form) || fail(L"the key closed the window");
    }
    if (verb == L"altf4") {
        if (!type({VK_MENU, VK_F4}))
            return false;
        return ended(program);
    }
    if (verb == L"choose") {
        const std::wstring path = argument();
        if (!awaitDialog(program))
            return false;
        SendMessageW(GetDlgItem(program.dialog, dialogNameBox), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(path.c_str()));
        return answerDialog(program, IDOK);
    }
    if (verb == L"cancel")
        return awaitDialog(program) && answerDialog(program, IDCANCEL);
    if (verb == L"offered") {
        const std::wstring expected = argument();
        return awaitDialog(program)
               && expectText(L"the dialog's name box", expected,
                             textOf(GetDlgItem(program.dialog, dialogNameBox)));
    }
    if (verb == L"nodialog") {
        pump(1000);
        return !openDialog(program) || fail(L"a dialog opened");
    }
    if (verb == L"status") {
        const std::wstring expected = argument();
        waitFor([&] { return statusText(program) == expected; }, 5000);
        return expectText(L"the status line", expected, statusText(program));
    }
    if (verb == L"announced") {
        const std::wstring expected = argument();
        auto heard = [&](DWORD event, LONG child, bool readsExpected) {
            for (const Announcement& announcement : announcements)
                if (announcement.event == event && announcement.child == child
                    && (!readsExpected || announcement.name == expected))
                    return true;
            return false;
        };
        // Wine's MSAA has no object for a status bar's parts, so only the
        // event for the part is checked; the bar itself reads its text.
        const bool named = waitFor([&] { return heard(EVENT_OBJECT_NAMECHANGE, 1, false); }, 5000);
        const bool live = waitFor([&] { return heard(EVENT_OBJECT_LIVEREGIONCHANGED, CHILDID_SELF, true); }, 5000);
        std::wstring seen;
        for (const Announcement& announcement : announcements)
            seen += L" [" + std::to_wstring(announcement.event) + L" " + std::to_wstring(announcement.child) + L" \""
                    + announcement.name + L"\"]";
        announcements.clear();
        if (!named)
            return fail(L"no name change of the status line's part:" + seen);
        return live || fail(L"no live-region change of the status line read \"" + expected + L"\":" + seen);
    }
    if (verb == L"source")
        return expectText(L"the source box", argument(), textOf(program.sourceBox));
    if (verb == L"damaged")
        return expectText(L"the damaged-file box", argument(), textOf(program.damagedBox));
    if (verb == L"pause") {
        pump(static_cast<DWORD>(_wtoi(argument().c_str())) * 1000);
        return true;
    }
    if (verb == L"close") {
        // What the close button sends.
        PostMessageW(program.form, WM_SYSCOMMAND, SC_CLOSE, 0);
        return ended(program);
    }
    return fail(L"unknown step " + verb);
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc < 2) {
        std::fwprintf(stderr, L"usage: drive_varnhelm PROGRAM STEP...\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Program program;
    const std::vector<std::wstring> steps(argv + 2, argv + argc);
    bool ok = start(program, argv[1]);
    for (std::size_t at = 0; ok && at < steps.size(); ++at)
        ok = step(program, steps, at);
    if (WaitForSingleObject(program.process.hProcess, 0) == WAIT_TIMEOUT)
        TerminateProcess(program.process.hProcess, 1);
    CloseHandle(program.process.hThread);
    CloseHandle(program.process.hProcess);
    return ok ? 0 : 1;
}
