#include "file_calls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace transfer {
namespace {

// O_NONBLOCK keeps the open of a FIFO from waiting for a writer; for a regular
// file it changes nothing. The flock() lock is advisory: it stands in for the
// share modes Windows enforces, so that two repairs, or a repair and a
// capture, never work on one file at once.
FileHandle openRegularFile(const std::string& path, int access, int lock)
{
    int fd;
    do
        fd = ::open(path.c_str(), access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return NoFile;

    struct stat status {};
    bool usable = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    // Root may write a file nobody has write permission for; treat such a
    // file as read-only anyway, as the user meant it to be.
    if (usable && (access & O_ACCMODE) != O_RDONLY)
        usable = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    if (usable) {
        int locked;
        do
            locked = ::flock(fd, lock | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        usable = locked == 0;
    }
    if (!usable) {
        ::close(fd);
        return NoFile;
    }
    return fd;
}

FileHandle openShared(const std::string& path)
{
    return openRegularFile(path, O_RDONLY, LOCK_SH);
}

FileHandle openExclusive(const std::string& path)
{
    return openRegularFile(path, O_RDWR, LOCK_EX);
}

std::ptrdiff_t readSome(FileHandle file, std::uint8_t* into, std::size_t count)
{
    ssize_t got;
    do
        got = ::read(static_cast<int>(file), into, count);
    while (got < 0 && errno == EINTR);
    return got;
}

std::ptrdiff_t writeSome(FileHandle file, const std::uint8_t* from, std::size_t count)
{
    ssize_t put;
    do
        put = ::write(static_cast<int>(file), from, count);
    while (put < 0 && errno == EINTR);
    return put;
}

bool flush(FileHandle file)
{
    int result;
    do {
#ifdef __APPLE__
        // fsync() on macOS leaves the data in the drive's cache.
        result = ::fcntl(static_cast<int>(file), F_FULLFSYNC);
#else
        result = ::fdatasync(static_cast<int>(file));
#endif
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// close() is not retried: on Linux the descriptor is gone even when it
// reports EINTR, and a retry could close a descriptor opened meanwhile.
void closeFile(FileHandle file)
{
    ::close(static_cast<int>(file));
}

} // namespace

const FileCalls systemFileCalls{openShared, openExclusive, readSome, writeSome, flush, closeFile};

} // namespace transfer
