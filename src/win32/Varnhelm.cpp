#include "Main.h"

#include <commctrl.h>

#include <cstdlib>

// The program raises no exceptions. Left in, the library's handler for an
// uncaught one, which prints its demangled type, is over a third of the
// program's size.
namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    std::abort();
}
} // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);

    TForm1 Form1(instance);
    if (!Form1.Handle())
        return 1;
    ShowWindow(Form1.Handle(), show);
    SetFocus(Form1.Button1);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab, Space, Enter and Escape work among the controls as in a dialog.
        if (IsDialogMessageW(Form1.Handle(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
