// Loaded ahead of the C library (LD_PRELOAD), this stands in for a file
// system the test machine does not have: one without locks, one whose device
// reports an error when asked to store the data, or an NTFS disk whose files
// carry Windows' attributes. Each call fails with the errno named in its
// environment variable (or answers the attributes given there), and behaves
// normally while the variable is unset, so one test program can play every
// case.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/types.h>

namespace {

int failureFrom(const char* variable)
{
    const char* name = std::getenv(variable);
    if (!name)
        return 0;
    if (std::strcmp(name, "EWOULDBLOCK") == 0) return EWOULDBLOCK;
    if (std::strcmp(name, "ENOLCK") == 0) return ENOLCK;
    if (std::strcmp(name, "EOPNOTSUPP") == 0) return EOPNOTSUPP;
    if (std::strcmp(name, "ENOSYS") == 0) return ENOSYS;
    if (std::strcmp(name, "EIO") == 0) return EIO;
    return EINVAL;
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

// Tells the tests that the calls below are the ones in use.
int varnhelm_system_faults_loaded = 1;

int flock(int fd, int operation)
{
    if (const int failure = failureFrom("VARNHELM_FLOCK_FAILS")) {
        errno = failure;
        return -1;
    }
    static const auto real = next<int (*)(int, int)>("flock");
    return real(fd, operation);
}

int fdatasync(int fd)
{
    if (const int failure = failureFrom("VARNHELM_FDATASYNC_FAILS")) {
        errno = failure;
        return -1;
    }
    static const auto real = next<int (*)(int)>("fdatasync");
    return real(fd);
}

// An NTFS file's attributes as ntfs-3g gives them, from
// VARNHELM_NTFS_ATTRIBUTES (a number, such as 0x21 for read-only and archive).
ssize_t fgetxattr(int fd, const char* name, void* value, size_t size)
{
    const char* given = std::getenv("VARNHELM_NTFS_ATTRIBUTES");
    if (given && std::strcmp(name, "system.ntfs_attrib") == 0) {
        const auto attributes = static_cast<std::uint32_t>(std::strtoul(given, nullptr, 0));
        if (size < sizeof attributes) {
            errno = ERANGE;
            return -1;
        }
        std::memcpy(value, &attributes, sizeof attributes);
        return sizeof attributes;
    }
    static const auto real = next<ssize_t (*)(int, const char*, void*, size_t)>("fgetxattr");
    return real(fd, name, value, size);
}

} // extern "C"
