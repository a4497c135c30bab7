// Loaded ahead of the C library (LD_PRELOAD), this stands in for a file
// system the test machine does not have: one without locks, or one whose
// device reports an error when asked to store the data. Each call fails with
// the errno named in its environment variable, and behaves normally while the
// variable is unset, so one test program can play every case.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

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

} // extern "C"
