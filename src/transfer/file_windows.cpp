/*
 * Carries out the file calls on Win32 handles and gathers them in the table at the end. Both opens
 * go through one routine that converts the path, opens it and rejects what is not a regular file,
 * so they differ only in access and sharing. Reads, writes and flushes work on the handle this
 * returns, until closeFile ends it. No state is kept between calls beyond the handle, whose file
 * position the system advances.
 */
#include "file_calls.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <climits>

namespace transfer {
namespace {

HANDLE handleOf(FileHandle file)
{
    return reinterpret_cast<HANDLE>(file);
}

// Paths come in as UTF-8 and go to the wide call, so that a name with
// characters outside the system's ANSI code page opens too.
std::wstring widePath(const std::string& path)
{
    // The conversion takes its length as an int, so a longer path is refused; an empty result
    // means failure to the caller.
    if (path.empty() || path.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(path.size());
    // The first call only measures. Malformed UTF-8 makes it return 0, so such a path fails
    // instead of opening a file whose name has replacement characters.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, wide.data(), length);
    return wide;
}

// A device name such as NUL or COM1 opens as a character device; only a
// regular file on a disk is accepted.
FileHandle openRegularFile(const std::string& path, DWORD access, DWORD share)
{
    const std::wstring wide = widePath(path);
    if (wide.empty())
        return NoFile;
    const HANDLE file = CreateFileW(wide.c_str(), access, share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return NoFile;

    BY_HANDLE_FILE_INFORMATION information{};
    const bool regular = GetFileType(file) == FILE_TYPE_DISK
                         && GetFileInformationByHandle(file, &information)
                         && !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    // The caller gets NoFile and so has nothing to close; the handle must be closed here.
    if (!regular) {
        CloseHandle(file);
        return NoFile;
    }
    return reinterpret_cast<FileHandle>(file);
}

FileHandle openShared(const std::string& path)
{
    return openRegularFile(path, GENERIC_READ, FILE_SHARE_READ);
}

FileHandle openExclusive(const std::string& path)
{
    return openRegularFile(path, GENERIC_READ | GENERIC_WRITE, 0);
}

DWORD clampedCount(std::size_t count)
{
    // ReadFile and WriteFile count in 32 bits. Where size_t is wider, 5,000,000,000 becomes
    // 4,294,967,295, a short count that the caller has to continue from.
    return static_cast<DWORD>(std::min<std::size_t>(count, MAXDWORD));
}

std::ptrdiff_t readSome(FileHandle file, std::uint8_t* into, std::size_t count)
{
    DWORD got = 0;
    // At end of file ReadFile succeeds with got at 0, which keeps the end distinct from the -1 of
    // a failure.
    if (!ReadFile(handleOf(file), into, clampedCount(count), &got, nullptr))
        return -1;
    return static_cast<std::ptrdiff_t>(got);
}

std::ptrdiff_t writeSome(FileHandle file, const std::uint8_t* from, std::size_t count)
{
    DWORD put = 0;
    if (!WriteFile(handleOf(file), from, clampedCount(count), &put, nullptr))
        return -1;
    return static_cast<std::ptrdiff_t>(put);
}

bool flush(FileHandle file)
{
    // FlushFileBuffers needs write access, so this works on a handle from openExclusive, not on
    // one from openShared.
    return FlushFileBuffers(handleOf(file)) != 0;
}

void closeFile(FileHandle file)
{
    CloseHandle(handleOf(file));
}

} // namespace

const FileCalls systemFileCalls{openShared, openExclusive, readSome, writeSome, flush, closeFile};

} // namespace transfer
