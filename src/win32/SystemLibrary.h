#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Loads one of Windows' own DLLs from the system folder only, never from
// beside the program or the current folder, where a planted copy could stand
// in for it.
HMODULE loadSystemLibrary(const wchar_t* name);

// A function of module by name as the type it is called through, or nullptr
// where the module or the function is missing.
template <typename Call>
Call functionIn(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
