#pragma once

#include "file_calls.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace transfer {

inline constexpr std::size_t HeaderSize = 2560;

struct HeaderBlock {
    std::array<std::uint8_t, HeaderSize> bytes{};
    // True only while bytes hold the whole opening block of the file the user
    // chose last; a repair from anything else would write zeros, half a
    // header, or the header of a file the window no longer names.
    bool complete = false;
};

enum class Status {
    ReadingOk,
    ReparationOk,
    OpenFailed,
    ReadFailed,
    WriteFailed,
    NoHeaderHeld,
};

// Reads the first HeaderSize bytes of the file at path into block. A failed
// open leaves the bytes as they were, but no longer offers them for writing:
// the window now names the file that could not be opened.
Status capture(const std::string& path, HeaderBlock& block,
               const FileCalls& calls = systemFileCalls);

// Writes block over the first HeaderSize bytes of the file at path, in place.
// Nothing past HeaderSize is read or written.
Status repair(const std::string& path, const HeaderBlock& block,
              const FileCalls& calls = systemFileCalls);

// The one line the user is shown for each outcome.
const char* statusText(Status status);

} // namespace transfer
