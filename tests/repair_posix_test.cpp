/*
 * Runs transfer::repair on real POSIX files it has to refuse: a FIFO, a device, files whose mode
 * forbids writing and files locked by another holder. Each refusal must come back as OpenFailed,
 * and regular files are read again to show that they kept their bytes. These calls go through
 * repairWithinDeadline. The last test instead repairs a huge sparse file and judges by time,
 * allocated blocks and samples of its content that the body was left alone.
 */
#include "PosixFiles.h"
#include "RecordingCalls.h"
#include "TempFiles.h"
#include "transfer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using transfer::HeaderBlock;
using transfer::HeaderSize;
using transfer::Status;
namespace fs = std::filesystem;

namespace {

Status repairWithinDeadline(const std::string& path)
{
    // Named, so that it lives until repair has returned; an unnamed temporary would be gone at the
    // end of its own statement.
    const Deadline deadline(5);
    return transfer::repair(path, completeHeader(11));
}

TEST(RepairPosix, fifoFailsToOpenAtOnceAndNothingIsWritten)
{
    TempFolder folder;
    const std::string path = folder.path("pipe.avi");
    makeFifo(path);

    EXPECT_EQ(repairWithinDeadline(path), Status::OpenFailed);

    // O_NONBLOCK lets this open return although nobody has the FIFO open for writing; a blocking
    // one would wait for a writer.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    char byte;
    // A read gives 0 when there is no writer and -1 when the pipe is empty but still has one; 1
    // would mean that a byte was waiting.
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
}

TEST(RepairPosix, deviceFailsToOpen)
{
    EXPECT_EQ(repairWithinDeadline("/dev/null"), Status::OpenFailed);
}

struct ModeCase {
    const char* name;
    fs::perms mode;
    friend void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }
};

// A file nobody may write is read-only to the program even when it runs as
// root, whom the system would let write it.
class RepairReadOnly : public testing::TestWithParam<ModeCase> {};

TEST_P(RepairReadOnly, failsToOpenAndStaysUnchanged)
{
    TempFolder folder;
    const std::string path = folder.path("read only.avi");
    const Bytes damaged = pattern(HeaderSize * 2, 12);
    writeFile(path, damaged);
    // Set only after the content is written, since the mode would keep an ordinary user from
    // writing it.
    fs::permissions(path, GetParam().mode);

    EXPECT_EQ(repairWithinDeadline(path), Status::OpenFailed);

    // Without read permission restored, an ordinary user could not read the noPermissionAtAll file
    // back.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(path), damaged);
}

INSTANTIATE_TEST_SUITE_P(Modes, RepairReadOnly, testing::Values(
    ModeCase{"readableByAll", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
    ModeCase{"noPermissionAtAll", fs::perms::none}),
    [](const auto& info) { return std::string(info.param.name); });

// The group may write, the owner may not: only the system's own check stops
// the owner, and it does so only for an ordinary user. The test suite runs
// this case as one.
TEST(RepairPosixUnprivileged, fileOwnerMayNotWriteFailsToOpen)
{
    if (runningAsRoot())
        GTEST_SKIP() << "mode bits do not stop root; run as an ordinary user";
    TempFolder folder;
    const std::string path = folder.path("not mine to write.avi");
    const Bytes damaged = pattern(HeaderSize, 13);
    writeFile(path, damaged);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_write);

    EXPECT_EQ(repairWithinDeadline(path), Status::OpenFailed);

    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(path), damaged);
}

struct LockCase {
    const char* name;
    // An operation of flock: LOCK_EX or LOCK_SH.
    int lock;
    friend void PrintTo(const LockCase& c, std::ostream* out) { *out << c.name; }
};

class RepairLocked : public testing::TestWithParam<LockCase> {};

TEST_P(RepairLocked, fileLockedByAnotherProcessFailsToOpenAndStaysUnchanged)
{
    TempFolder folder;
    const std::string path = folder.path("in use.avi");
    const Bytes damaged = pattern(HeaderSize * 2, 14);
    writeFile(path, damaged);
    {
        // The holder lives only to the end of this block. The same repair must succeed after it,
        // which shows that the lock alone caused the refusal.
        LockHolder other(path, GetParam().lock);
        EXPECT_EQ(repairWithinDeadline(path), Status::OpenFailed);
        EXPECT_EQ(readFile(path), damaged);
    }
    EXPECT_EQ(repairWithinDeadline(path), Status::ReparationOk);
}

INSTANTIATE_TEST_SUITE_P(Locks, RepairLocked, testing::Values(
    LockCase{"anotherRepair", LOCK_EX},
    LockCase{"aCaptureInProgress", LOCK_SH}),
    [](const auto& info) { return std::string(info.param.name); });

// Several GiB long, and nearly all of it a hole: had the repair read or
// rewritten the body, the blocks would have been allocated.
TEST(RepairPosix, sparseFileOfSeveralGibIsRepairedWithoutTouchingItsBody)
{
    // 6 * 1,073,741,824 = 6,442,450,944 bytes, more than 32 bits can hold; the ull suffix keeps
    // the shift from overflowing an int.
    constexpr std::uintmax_t length = 6ull << 30;
    TempFolder folder;
    const std::string path = folder.path("huge.avi");
    writeFile(path, pattern(HeaderSize / 2, 15));
    // Growing the file this way adds a hole that reads as zeros, right behind the half header
    // written above.
    fs::resize_file(path, length);
    const Bytes tail = pattern(4096, 16);
    {
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        // Marks the last 4096 bytes, from offset 6,442,446,848 on, so that a shifted or cut body
        // would show.
        ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(length - tail.size())),
                  static_cast<ssize_t>(tail.size()));
        ::close(fd);
    }
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(transfer::repair(path, completeHeader(11)), Status::ReparationOk);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(static_cast<std::uintmax_t>(after.st_size), length);
    // st_blocks counts units of 512 bytes. The repair may allocate 64 KiB more, enough for the
    // start of the file, while filling the hole would add almost 6 GiB.
    EXPECT_LE(after.st_blocks * 512, before.st_blocks * 512 + blkcnt_t{64} * 1024);

    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    Bytes head(HeaderSize + 16), end(tail.size());
    ASSERT_EQ(::pread(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    ASSERT_EQ(::pread(fd, end.data(), end.size(), static_cast<off_t>(length - tail.size())),
              static_cast<ssize_t>(end.size()));
    ::close(fd);
    const HeaderBlock block = completeHeader(11);
    EXPECT_TRUE(std::equal(block.bytes.begin(), block.bytes.end(), head.begin()));
    // Only HeaderSize / 2 bytes were written at the start, so the 16 bytes behind the header lie
    // in the hole and must still be zero.
    EXPECT_EQ(Bytes(head.begin() + HeaderSize, head.end()), Bytes(16, 0));
    EXPECT_EQ(end, tail);
}

} // namespace
