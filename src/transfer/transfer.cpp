/*
 * Copies a fixed-size block from the start of one file into memory, and from memory over the start
 * of another. Both directions share one loop, which is handed either the read or the write call.
 * The block's complete flag links them: capture sets it on every path, and repair refuses to open
 * anything without it.
 */
#include "transfer.h"

namespace transfer {
namespace {

// Moves the whole block, a piece at a time if the system hands back short
// counts. Stops at end of file, a failure, or a write that moves nothing.
template <typename Call, typename Bytes>
bool transferWholeBlock(Call call, FileHandle file, Bytes* bytes)
{
    std::size_t done = 0;
    while (done < HeaderSize) {
        // If the first call moves 1000 of the 2560 bytes, the next starts at offset 1000 and asks
        // for 1560.
        const std::ptrdiff_t moved = call(file, bytes + done, HeaderSize - done);
        if (moved <= 0)
            return false;
        done += static_cast<std::size_t>(moved);
    }
    return true;
}

} // namespace

Status capture(const std::string& path, HeaderBlock& block, const FileCalls& calls)
{
    const FileHandle file = calls.openShared(path);
    if (file == NoFile) {
        block.complete = false;
        return Status::OpenFailed;
    }

    // A file shorter than HeaderSize overwrites part of bytes and then fails, so complete must
    // become false here.
    block.complete = transferWholeBlock(calls.read, file, block.bytes.data());
    calls.close(file);
    return block.complete ? Status::ReadingOk : Status::ReadFailed;
}

Status repair(const std::string& path, const HeaderBlock& block, const FileCalls& calls)
{
    if (!block.complete)
        return Status::NoHeaderHeld;

    const FileHandle file = calls.openExclusive(path);
    if (file == NoFile)
        return Status::OpenFailed;

    // The flush runs only after a whole write, and its failure counts as a failed write.
    const bool stored = transferWholeBlock(calls.write, file, block.bytes.data())
                        && calls.flush(file);
    calls.close(file);
    return stored ? Status::ReparationOk : Status::WriteFailed;
}

const char* statusText(Status status)
{
    switch (status) {
    case Status::ReadingOk:    return "Reading OK";
    case Status::ReparationOk: return "Reparation OK";
    case Status::OpenFailed:   return "Error opening file";
    case Status::ReadFailed:   return "Error reading file";
    case Status::WriteFailed:  return "Error writing file";
    case Status::NoHeaderHeld: return "Select a source file first";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

} // namespace transfer
