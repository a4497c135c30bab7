#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

// The open-file dialog both commands share: the system's own, explorer-style,
// with the read-only box hidden and a resizable frame. It keeps the last
// confirmed path and offers it the next time, from either button. Its DLL is
// loaded when the dialog is first run, so that start-up does not pay for it.
class TOpenDialog {
public:
    TOpenDialog();
    // The dialog's options point into the name buffer it owns.
    TOpenDialog(const TOpenDialog&) = delete;
    TOpenDialog& operator=(const TOpenDialog&) = delete;

    // Runs the dialog modally over owner. Returns true and updates FileName
    // when the user confirms a name, which need not exist.
    bool Execute(HWND owner);

    std::wstring FileName;

private:
    std::vector<wchar_t> name_;
    OPENFILENAMEW options_{};
};
