#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace transfer {

// A file descriptor on POSIX, a HANDLE on Windows.
using FileHandle = std::intptr_t;
inline constexpr FileHandle NoFile = -1;

// The operating system's file calls, one small layer per platform. Paths are
// the bytes the file system names the file by on POSIX, and UTF-8 on Windows.
// Each open accepts an existing regular file only and never creates one.
struct FileCalls {
    // Read access; other readers may share the file, a writer may not.
    FileHandle (*openShared)(const std::string& path);
    // Read and write access with nobody else holding the file open or locked.
    FileHandle (*openExclusive)(const std::string& path);
    // Bytes transferred, 0 at end of file (or when nothing could be
    // written), -1 on failure.
    std::ptrdiff_t (*read)(FileHandle file, std::uint8_t* into, std::size_t count);
    std::ptrdiff_t (*write)(FileHandle file, const std::uint8_t* from, std::size_t count);
    // Returns once the written bytes are on the device.
    bool (*flush)(FileHandle file);
    void (*close)(FileHandle file);
};

extern const FileCalls systemFileCalls;

} // namespace transfer
