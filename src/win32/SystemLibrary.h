#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Loads one of Windows' own DLLs from the system folder only, never from
// beside the program or the current folder, where a planted copy could stand
// in for it.
HMODULE loadSystemLibrary(const wchar_t* name);
