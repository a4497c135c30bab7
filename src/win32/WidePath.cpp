/*
 * Converts between the window's wide strings and the narrow strings of the file side, keeping no
 * state between calls.
 */
#include "WidePath.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <climits>

std::string toUtf8(std::wstring_view path)
{
    // A UTF-16 unit takes at most three bytes in UTF-8, so this bound keeps both the unit count
    // and the byte count within int.
    if (path.empty() || path.size() > INT_MAX / 4)
        return {};
    const int units = static_cast<int>(path.size());
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, path.data(), units, nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, path.data(), units, utf8.data(), size, nullptr,
                        nullptr);
    return utf8;
}

std::wstring fromAscii(const char* text)
{
    std::wstring wide;
    for (; *text; ++text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*text)));
    return wide;
}
