#pragma once

#include <string>
#include <string_view>

// The path as the file side takes it: UTF-8, which it turns back into the
// wide string Windows names the file by. A path that is not valid UTF-16 (a
// lone surrogate) gives an empty string, which names no file.
std::string toUtf8(std::wstring_view path);

// The ASCII texts of the file side, as the window shows them.
std::wstring fromAscii(const char* text);
