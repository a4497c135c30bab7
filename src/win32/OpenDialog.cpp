#include "OpenDialog.h"

#include "SystemLibrary.h"

#include <algorithm>

namespace {

// Room for the longest path Windows can name (\\?\ and 32,767 characters).
constexpr DWORD longestPath = 32768;

using GetOpenFileNameCall = BOOL(WINAPI*)(OPENFILENAMEW*);

GetOpenFileNameCall getOpenFileName()
{
    static const GetOpenFileNameCall call =
        functionIn<GetOpenFileNameCall>(loadSystemLibrary(L"comdlg32.dll"), "GetOpenFileNameW");
    return call;
}

} // namespace

TOpenDialog::TOpenDialog()
    : name_(longestPath, L'\0')
{
    options_.lStructSize = sizeof options_;
    options_.lpstrFile = name_.data();
    options_.nMaxFile = longestPath;
    // OFN_NOCHANGEDIR: the dialog would otherwise make the chosen folder the
    // process's current one, and hold it open.
    options_.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER | OFN_NOCHANGEDIR;
}

bool TOpenDialog::Execute(HWND owner)
{
    const GetOpenFileNameCall run = getOpenFileName();
    if (!run || FileName.size() >= longestPath)
        return false;
    // The buffer is filled from FileName each time, so that a name typed
    // into a dialog that was then cancelled is never offered.
    std::fill(name_.begin(), name_.end(), L'\0');
    std::copy(FileName.begin(), FileName.end(), name_.begin());
    options_.hwndOwner = owner;
    if (!run(&options_))
        return false;
    FileName.assign(name_.data());
    return true;
}
