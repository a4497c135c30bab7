/*
 * Sets up file situations that need more than plain files: locks and waits held by another
 * process, FIFOs, bound sockets and a limit on how long a test may block. A forked child reports
 * to its parent through a pipe, and the parent's constructor returns only after reading that
 * report, so the situation is in place when the test goes on. The destructors kill and reap the
 * child, which would not end by itself.
 */
#include "PosixFiles.h"

#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void endChild(pid_t child)
{
    // kill(0) would signal the caller's whole process group and kill(-1) every process it may
    // signal, so only a real pid gets through. The wait afterwards reaps the child.
    if (child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
}

// A process blocked in a call shows as "S" (sleeping) in /proc/PID/stat.
bool waitUntilAsleep(pid_t child)
{
    const std::string statFile = "/proc/" + std::to_string(child) + "/stat";
    // 200 tries, 10 ms apart, give the child about two seconds.
    for (int attempt = 0; attempt < 200; ++attempt) {
        std::ifstream in(statFile);
        std::string line;
        std::getline(in, line);
        // The command name in parentheses may hold spaces or ")" itself, so the state is found
        // from the last ")": in "42 (a b) S 7" that is index 7, and the state is at 9.
        const auto end = line.rfind(')');
        if (end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'S')
            return true;
        ::usleep(10 * 1000);
    }
    return false;
}

// Forks a child with a pipe to tell its parent how it fares: in the child,
// returns 0 with only the pipe's writing end kept; in the parent, the child's
// pid with only the reading end kept.
pid_t forkWithReport(int report[2])
{
    if (::pipe(report) != 0)
        throw std::runtime_error("pipe");
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        throw std::runtime_error("fork");
    }
    ::close(report[child == 0 ? 0 : 1]);
    return child;
}

} // namespace

LockHolder::LockHolder(const std::string& path, int lock)
{
    int ready[2];
    child_ = forkWithReport(ready);
    if (child_ == 0) {
        // The descriptor is left open on purpose: the flock lasts until the child is killed.
        const int fd = ::open(path.c_str(), O_RDONLY);
        const char answer = fd >= 0 && ::flock(fd, lock) == 0 ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1 || answer != 'y')
            ::_exit(1);
        for (;;)
            ::pause();
    }
    char answer = 'n';
    // The parent has closed its own writing end, so a child that dies without answering gives
    // end-of-file here, not an endless wait.
    const bool told = ::read(ready[0], &answer, 1) == 1;
    ::close(ready[0]);
    if (!told || answer != 'y') {
        // A constructor that throws gets no destructor call, so the child must be ended here.
        endChild(child_);
        throw std::runtime_error("the other process could not lock " + path);
    }
}

LockHolder::~LockHolder()
{
    endChild(child_);
}

// The child says when it is about to open, then blocks inside the open; the
// constructor returns once the child is asleep there, so that whatever the
// test does next finds a writer already waiting.
FifoWriter::FifoWriter(const std::string& path)
{
    int opened[2];
    child_ = forkWithReport(opened);
    if (child_ == 0) {
        const char starting = 's', done = 'y';
        if (::write(opened[1], &starting, 1) != 1 || ::open(path.c_str(), O_WRONLY) < 0
            || ::write(opened[1], &done, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    opened_ = opened[0];
    char starting = 0;
    // The byte must come first: before it, a sleeping child would not show that the open had been
    // reached.
    if (::read(opened_, &starting, 1) != 1 || !waitUntilAsleep(child_)) {
        endChild(child_);
        ::close(opened_);
        throw std::runtime_error("the other process did not start waiting on " + path);
    }
}

FifoWriter::~FifoWriter()
{
    endChild(child_);
    ::close(opened_);
}

bool FifoWriter::openedWithin(int milliseconds)
{
    // poll leaves the child's second byte in the pipe, so once it has arrived later calls return
    // true as well.
    pollfd answer{opened_, POLLIN, 0};
    return ::poll(&answer, 1, milliseconds) == 1;
}

void makeFifo(const std::string& path)
{
    if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo " + path);
}

BoundSocket::BoundSocket(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A length equal to the array's size is refused too, because the copy below includes the
    // terminating zero.
    if (path.size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd_ < 0)
        throw std::runtime_error("socket");
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 1) != 0) {
        ::close(fd_);
        throw std::runtime_error("socket " + path);
    }
}

BoundSocket::~BoundSocket()
{
    ::close(fd_);
}

namespace {

// This runs as a signal handler, so it keeps to write and _exit, which are async-signal-safe.
extern "C" void reportDeadlineMissed(int)
{
    static const char message[] = "FAILED: a file call blocked past the test's deadline\n";
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
    ::_exit(1);
}

} // namespace

// A process has a single alarm, so two of these must not overlap: the second would replace the
// first one's time, and either destructor would cancel it.
Deadline::Deadline(unsigned seconds)
{
    ::signal(SIGALRM, reportDeadlineMissed);
    ::alarm(seconds);
}

Deadline::~Deadline()
{
    ::alarm(0);
}

int openDescriptorCount()
{
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        throw std::runtime_error("/proc/self/fd");
    // The descriptor that opendir holds is counted as well, the same in each call, so the
    // difference between two counts is exact.
    int count = 0;
    while (const dirent* entry = ::readdir(folder))
        count += entry->d_name[0] != '.';
    ::closedir(folder);
    return count;
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}
