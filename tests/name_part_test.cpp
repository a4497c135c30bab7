/*
 * Checks that transfer::namePart returns what follows the last delimiter of a path, where the set
 * passed in decides which characters count. One parameterized body runs over a table of UTF-16
 * paths, so the Windows and POSIX rules are both checked whichever system builds the test. On
 * Windows a further test passes wide views and leaves the delimiters out.
 */
#include "NamePart.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
    const char* name;
    std::u16string_view path;
    std::u16string_view delimiters;
    std::u16string_view expected;
    friend void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }
};

class NamePart : public testing::TestWithParam<NameCase> {};

TEST_P(NamePart, isWhatFollowsTheLastDelimiter)
{
    const NameCase& c = GetParam();
    // EXPECT_TRUE around the comparison means that a failure shows the case's name but neither of
    // the two strings.
    EXPECT_TRUE(transfer::namePart(c.path, c.delimiters) == c.expected);
}

using transfer::posixPathDelimiters;
using transfer::windowsPathDelimiters;

// The same character can cut or not: the colon ends the drive in "C:holiday.avi", yet "10:30
// a\\b.avi" stays whole under the POSIX set.
INSTANTIATE_TEST_SUITE_P(Paths, NamePart, testing::Values(
    NameCase{"windowsFolder", u"C:\\Clips\\holiday.avi", windowsPathDelimiters, u"holiday.avi"},
    NameCase{"windowsDriveOnly", u"C:holiday.avi", windowsPathDelimiters, u"holiday.avi"},
    NameCase{"windowsSlash", u"C:/Clips/holiday.avi", windowsPathDelimiters, u"holiday.avi"},
    NameCase{"windowsShare", u"\\\\nas\\video\\a b.avi", windowsPathDelimiters, u"a b.avi"},
    NameCase{"windowsBareName", u"holiday.avi", windowsPathDelimiters, u"holiday.avi"},
    NameCase{"posixFolder", u"/home/ann/Clips/holiday.avi", posixPathDelimiters, u"holiday.avi"},
    NameCase{"posixBareName", u"holiday.avi", posixPathDelimiters, u"holiday.avi"},
    NameCase{"posixColonAndBackslashAreName", u"/home/ann/10:30 a\\b.avi", posixPathDelimiters,
             u"10:30 a\\b.avi"},
    NameCase{"posixTrailingSlash", u"/home/ann/", posixPathDelimiters, u""},
    NameCase{"nonAscii", u"/home/ann/\u00C4pfel \u2013 d\u00EDa \U0001F3A5.avi", posixPathDelimiters,
             u"\u00C4pfel \u2013 d\u00EDa \U0001F3A5.avi"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef _WIN32
// The Windows window hands the rule wide strings.
TEST(NamePartWide, takesTheWindowsDelimitersByDefault)
{
    EXPECT_TRUE(transfer::namePart(std::wstring_view(L"D:\\Camera\\MOV0001.AVI")) == L"MOV0001.AVI");
    // With no backslash here, the colon is the last delimiter.
    EXPECT_TRUE(transfer::namePart(std::wstring_view(L"D:MOV0001.AVI")) == L"MOV0001.AVI");
}
#endif

} // namespace
