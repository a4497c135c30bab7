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

bool runningAsRoot();
