/*
 * Checks how capture treats paths that are not plain, free files on a POSIX system: a FIFO, a
 * device, a socket, and files locked or closed to reading. The refused cases share one helper,
 * which expects OpenFailed, untouched bytes and a cleared complete flag. Its Deadline ends the
 * program if capture blocks.
 */
#include "PosixFiles.h"
#include "RecordingCalls.h"
#include "TempFiles.h"
#include "transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/file.h>

using transfer::HeaderBlock;
using transfer::HeaderSize;
using transfer::Status;

namespace {

void expectOpenFailureWithdrawsHeader(const std::string& path)
{
    // The block starts out complete, so the last check shows that capture cleared the flag.
    HeaderBlock block = completeHeader(4);
    const HeaderBlock before = block;
    const Deadline deadline(5);

    EXPECT_EQ(transfer::capture(path, block), Status::OpenFailed);

    EXPECT_EQ(block.bytes, before.bytes);
    EXPECT_FALSE(block.complete);
}

TEST(CapturePosix, fifoFailsToOpenAtOnce)
{
    TempFolder folder;
    // Nobody writes to this FIFO, so an ordinary blocking open for reading would wait here until
    // the deadline.
    makeFifo(folder.path("pipe.avi"));
    expectOpenFailureWithdrawsHeader(folder.path("pipe.avi"));
}

TEST(CapturePosix, deviceFailsToOpen)
{
    // This device supplies as many zero bytes as are asked for, so reading it would look like a
    // good capture; only a refusal at the open passes.
    expectOpenFailureWithdrawsHeader("/dev/zero");
}

TEST(CapturePosix, socketFailsToOpen)
{
    TempFolder folder;
    BoundSocket socket(folder.path("socket.avi"));
    expectOpenFailureWithdrawsHeader(folder.path("socket.avi"));
}

TEST(CapturePosix, fileLockedExclusivelyByAnotherProcessFailsToOpen)
{
    TempFolder folder;
    const Bytes original = pattern(HeaderSize, 8);
    writeFile(folder.path("busy.avi"), original);
    {
        // The inner block ends the other process and its lock, so the same file can then be
        // captured below.
        LockHolder other(folder.path("busy.avi"), LOCK_EX);
        expectOpenFailureWithdrawsHeader(folder.path("busy.avi"));
    }
    HeaderBlock block;
    EXPECT_EQ(transfer::capture(folder.path("busy.avi"), block), Status::ReadingOk);
    EXPECT_EQ(readFile(folder.path("busy.avi")), original);
}

TEST(CapturePosix, fileSharedWithAnotherReaderIsRead)
{
    TempFolder folder;
    writeFile(folder.path("shared.avi"), pattern(HeaderSize, 8));
    // Shared locks can be held together, whereas an exclusive lock asked for by capture would
    // conflict with this one.
    LockHolder other(folder.path("shared.avi"), LOCK_SH);

    HeaderBlock block;
    EXPECT_EQ(transfer::capture(folder.path("shared.avi"), block), Status::ReadingOk);
}

// Root opens any file whatever its mode bits say, so this case means
// something only for an ordinary user; the test suite runs it as one.
TEST(CapturePosixUnprivileged, fileWithoutReadPermissionFailsToOpen)
{
    if (runningAsRoot())
        GTEST_SKIP() << "mode bits do not stop root; run as an ordinary user";
    TempFolder folder;
    const std::string path = folder.path("locked away.avi");
    writeFile(path, pattern(HeaderSize, 2));
    // This replaces the whole mode, leaving the owner write permission alone.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write);

    expectOpenFailureWithdrawsHeader(path);
}

} // namespace
