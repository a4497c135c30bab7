#include "file_calls.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#endif

namespace transfer {
namespace {

bool isWritableByAnyone(const struct stat& status)
{
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// A disk shared with Windows keeps Windows' read-only attribute beside the
// mode bits: NTFS through ntfs-3g or the kernel's ntfs3 as an extended
// attribute, FAT behind an ioctl. ntfs-3g shows such a file with every write
// bit set, yet on Windows the same file cannot be opened for writing; it must
// not be written here either. Where there is no such attribute, nothing
// changes.
bool markedReadOnlyByWindows(int fd)
{
#ifdef __linux__
    constexpr std::uint32_t readOnly = 0x1; // FILE_ATTRIBUTE_READONLY, FAT's ATTR_RO
    std::uint32_t attributes = 0;
    if (::fgetxattr(fd, "system.ntfs_attrib", &attributes, sizeof attributes) == sizeof attributes)
        return (attributes & readOnly) != 0;
    if (::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0)
        return (attributes & readOnly) != 0;
#else
    (void)fd;
#endif
    return false;
}

// The flock() lock is advisory: it stands in for the share modes Windows
// enforces, so that two repairs, or a repair and a capture, never work on one
// file at once. Only a lock held elsewhere refuses the file. Some network and
// FUSE file systems have no locks at all; refusing there would refuse every
// file on them, so the program goes on without one.
bool takeLock(int fd, int lock)
{
    int locked;
    do
        locked = ::flock(fd, lock | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0)
        return true;
    return errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOTSUP || errno == ENOSYS;
}

// The name is looked at before it is opened: opening a device, even one never
// read from, can rewind a tape or raise a modem line. The same checks run on
// the open file too, since the name may have been replaced in between.
// O_NONBLOCK keeps the open of a FIFO from waiting for a writer; it is taken
// off again once the file is known to be regular, because some network file
// systems answer EAGAIN to a non-blocking read.
FileHandle openRegularFile(const std::string& path, int access, int lock)
{
    const bool writing = (access & O_ACCMODE) != O_RDONLY;
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
        return NoFile;
    // Root may write a file nobody has write permission for; treat such a
    // file as read-only anyway, as the user meant it to be.
    if (writing && !isWritableByAnyone(named))
        return NoFile;

    int fd;
    do
        fd = ::open(path.c_str(), access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return NoFile;

    struct stat opened {};
    bool usable = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)
                  && (!writing || (isWritableByAnyone(opened) && !markedReadOnlyByWindows(fd)));
    if (usable) {
        const int flags = ::fcntl(fd, F_GETFL);
        usable = flags != -1 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
    }
    usable = usable && takeLock(fd, lock);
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

int syncData(int fd)
{
#ifdef __APPLE__
    // fsync() on macOS leaves the data in the drive's cache; F_FULLFSYNC
    // empties it, but some file systems (network, FAT) refuse it. There,
    // fsync() is the most the system offers.
    if (::fcntl(fd, F_FULLFSYNC) == 0)
        return 0;
    if (errno == EINTR)
        return -1;
    return ::fsync(fd);
#else
    return ::fdatasync(fd);
#endif
}

bool flush(FileHandle file)
{
    int result;
    do
        result = syncData(static_cast<int>(file));
    while (result != 0 && errno == EINTR);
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
