#pragma once

#include <string_view>

namespace transfer {

// Characters that end a folder in a path: on Windows a backslash, a slash or
// the colon after a drive letter; elsewhere only the slash, since a file name
// there may itself contain a colon or a backslash.
inline constexpr std::u16string_view windowsPathDelimiters = u"\\/:";
inline constexpr std::u16string_view posixPathDelimiters = u"/";
#ifdef _WIN32
inline constexpr std::u16string_view platformPathDelimiters = windowsPathDelimiters;
#else
inline constexpr std::u16string_view platformPathDelimiters = posixPathDelimiters;
#endif

// The part of path after its last delimiter, or the whole path if it has
// none. Char is a UTF-16 unit: char16_t, or wchar_t on Windows.
template <typename Char>
std::basic_string_view<Char> namePart(std::basic_string_view<Char> path,
                                      std::u16string_view delimiters = platformPathDelimiters)
{
    for (std::size_t i = path.size(); i > 0; --i) {
        if (delimiters.find(static_cast<char16_t>(path[i - 1])) != std::u16string_view::npos)
            return path.substr(i);
    }
    return path;
}

} // namespace transfer
