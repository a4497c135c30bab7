#pragma once

#include <string>
#include <sys/types.h>

// Another process that holds an flock() lock on a file until this object goes.
class LockHolder {
public:
    LockHolder(const std::string& path, int lock);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    pid_t child_ = -1;
};

// Another process waiting in the open of a FIFO for writing, which returns
// only once someone opens the FIFO for reading.
class FifoWriter {
public:
    explicit FifoWriter(const std::string& path);
    ~FifoWriter();
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

    // True once the other process's open has returned, waiting up to
    // milliseconds for it.
    bool openedWithin(int milliseconds);

private:
    pid_t child_ = -1;
    int opened_ = -1;
};

void makeFifo(const std::string& path);
// A listening UNIX socket bound to path; closed when the object goes.
class BoundSocket {
public:
    explicit BoundSocket(const std::string& path);
    ~BoundSocket();
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

private:
    int fd_ = -1;
};

// Ends the test program with a failure if this object still exists after
// seconds: a call that blocks must fail the test at once, not at the test
// runner's timeout.
class Deadline {
public:
    explicit Deadline(unsigned seconds);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
};

// The number of file descriptors this process holds open.
int openDescriptorCount();

bool runningAsRoot();
