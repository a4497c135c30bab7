/*
 * Wraps the system's file calls so that a test can watch them and make them fail. Each wrapper
 * notes its call in the shared recording, plays out the faults set there and otherwise passes the
 * call on to systemFileCalls. As the recording is global, a test resets it first, then sets its
 * faults, then hands recordingCalls() to the code under test.
 */
#include "RecordingCalls.h"

#include "TempFiles.h"

#include <algorithm>

Recording recording;

namespace {

using transfer::FileHandle;
using transfer::systemFileCalls;

std::size_t piece(std::size_t count)
{
    // The request is noted before it is cut: with a limit of 100, a request for 4,096 bytes
    // records 4,096 and returns 100.
    recording.record.largestRequest = std::max(recording.record.largestRequest, count);
    const std::size_t limit = recording.faults.largestPiece;
    return limit ? std::min(count, limit) : count;
}

FileHandle counted(FileHandle file)
{
    // A failed open adds no letter, so the counts of "o" and "c" match when each opened file is
    // closed once.
    if (file != transfer::NoFile)
        recording.record.order += 'o';
    return file;
}

FileHandle openShared(const std::string& path)
{
    return counted(systemFileCalls.openShared(path));
}

FileHandle openExclusive(const std::string& path)
{
    return counted(systemFileCalls.openExclusive(path));
}

std::ptrdiff_t read(FileHandle file, std::uint8_t* into, std::size_t count)
{
    recording.record.order += 'r';
    const std::size_t asked = piece(count);
    if (recording.faults.readFails)
        return -1;
    const std::ptrdiff_t got = systemFileCalls.read(file, into, asked);
    if (got > 0)
        recording.record.bytesRead += static_cast<std::size_t>(got);
    return got;
}

// The short write stops after 1,000 bytes, as a full disk would.
std::ptrdiff_t write(FileHandle file, const std::uint8_t* from, std::size_t count)
{
    recording.record.order += 'w';
    std::size_t asked = piece(count);
    switch (recording.faults.write) {
    case WriteFault::none:
        break;
    case WriteFault::fails:
        return -1;
    case WriteFault::shortThenNothing:
        // A first request for 2,500 bytes is cut to 1,000; once those are written, the next call
        // returns 0. The check also keeps the subtraction below from wrapping.
        if (recording.record.bytesWritten >= 1000)
            return 0;
        asked = std::min<std::size_t>(asked, 1000 - recording.record.bytesWritten);
        break;
    }
    const std::ptrdiff_t put = systemFileCalls.write(file, from, asked);
    if (put > 0)
        recording.record.bytesWritten += static_cast<std::size_t>(put);
    return put;
}

bool flush(FileHandle file)
{
    recording.record.order += 'f';
    // With the fault set, the real flush is skipped, yet the "f" is already recorded.
    return !recording.faults.flushFails && systemFileCalls.flush(file);
}

void close(FileHandle file)
{
    recording.record.order += 'c';
    systemFileCalls.close(file);
}

} // namespace

const transfer::FileCalls& recordingCalls()
{
    static const transfer::FileCalls calls{openShared, openExclusive, read, write, flush, close};
    return calls;
}

transfer::HeaderBlock completeHeader(unsigned char seed)
{
    transfer::HeaderBlock block;
    const Bytes bytes = pattern(transfer::HeaderSize, seed);
    std::copy(bytes.begin(), bytes.end(), block.bytes.begin());
    block.complete = true;
    return block;
}
