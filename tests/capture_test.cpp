/*
 * Checks what capture reports and what it leaves in the header block, for sources of different
 * sizes, after failures and over repeated captures. The status is only part of the outcome: the
 * tests also look at the complete flag, without which repair refuses the block, and at the bytes
 * held. The earlier tests go through the system's own file calls, while those on
 * CaptureThroughLayer pass recordingCalls() to count requests and play out faults. Where a test
 * captures from two files, their pattern seeds differ, so bytes from the wrong one show.
 */
#include "RecordingCalls.h"
#include "TempFiles.h"
#include "transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using transfer::HeaderBlock;
using transfer::HeaderSize;
using transfer::Status;

namespace {

Bytes held(const HeaderBlock& block)
{
    return Bytes(block.bytes.begin(), block.bytes.end());
}

struct SizeCase {
    const char* name;
    std::size_t size;
    Status expected;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in its
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }
};

class CaptureBySize : public testing::TestWithParam<SizeCase> {};

TEST_P(CaptureBySize, reportsOutcomeAndLeavesSourceAsItWas)
{
    const SizeCase& c = GetParam();
    TempFolder folder;
    const std::string source = folder.path("source.avi");
    const Bytes original = pattern(c.size, 7);
    writeFile(source, original);

    HeaderBlock block;
    EXPECT_EQ(transfer::capture(source, block), c.expected);

    // The flag must be set exactly when the status is ReadingOk, so a partly filled block is not
    // offered as a header.
    EXPECT_EQ(block.complete, c.expected == Status::ReadingOk);
    // Only bytes that the source has and the block can hold are compared: none for the empty file,
    // one for oneByte, HeaderSize for oneMore.
    const std::size_t read = std::min(c.size, HeaderSize);
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(read),
                           block.bytes.begin()));
    EXPECT_EQ(readFile(source), original);
}

// The sizes sit on both sides of the limit: HeaderSize - 1 must fail and HeaderSize must succeed.
// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Sources, CaptureBySize, testing::Values(
    SizeCase{"empty", 0, Status::ReadFailed},
    SizeCase{"oneByte", 1, Status::ReadFailed},
    SizeCase{"oneShort", HeaderSize - 1, Status::ReadFailed},
    SizeCase{"exact", HeaderSize, Status::ReadingOk},
    SizeCase{"oneMore", HeaderSize + 1, Status::ReadingOk},
    SizeCase{"large", 3 * 1024 * 1024 + 17, Status::ReadingOk}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Capture, missingFileFailsToOpenKeepsTheBytesButOffersNoHeader)
{
    TempFolder folder;
    HeaderBlock block = completeHeader(3);
    const HeaderBlock before = block;

    EXPECT_EQ(transfer::capture(folder.path("no such clip.avi"), block), Status::OpenFailed);

    EXPECT_EQ(held(block), held(before));
    EXPECT_FALSE(block.complete);
    // The open must not create the file it was asked to read.
    EXPECT_FALSE(std::filesystem::exists(folder.path("no such clip.avi")));
}

// On POSIX systems a plain read-only open of a folder succeeds, so refusing it at this stage takes
// a check of its own.
TEST(Capture, folderFailsToOpen)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.path("clips"));
    HeaderBlock block;
    EXPECT_EQ(transfer::capture(folder.path("clips"), block), Status::OpenFailed);
    EXPECT_FALSE(block.complete);
}

// The window names B after a failed open of B; A's header, still in the
// buffer, must not be written under B's name.
TEST(Capture, failedOpenAfterAGoodCaptureWithdrawsTheEarlierHeader)
{
    TempFolder folder;
    const Bytes a = pattern(HeaderSize + 500, 1);
    writeFile(folder.path("a.avi"), a);
    const Bytes damaged = pattern(HeaderSize * 2, 2);
    writeFile(folder.path("damaged.avi"), damaged);
    HeaderBlock block;

    // An ASSERT, because without a good first capture there is no earlier header to withdraw and
    // the rest would prove nothing.
    ASSERT_EQ(transfer::capture(folder.path("a.avi"), block), Status::ReadingOk);
    EXPECT_EQ(transfer::capture(folder.path("b.avi"), block), Status::OpenFailed);

    EXPECT_EQ(held(block), Bytes(a.begin(), a.begin() + HeaderSize));
    // The block still holds all of a's bytes, so it is the cleared flag alone that makes repair
    // refuse and leave the damaged file as it was.
    EXPECT_EQ(transfer::repair(folder.path("damaged.avi"), block), Status::NoHeaderHeld);
    EXPECT_EQ(readFile(folder.path("damaged.avi")), damaged);

    // The withdrawal is not lasting: a new good capture makes the same block usable again.
    ASSERT_EQ(transfer::capture(folder.path("a.avi"), block), Status::ReadingOk);
    EXPECT_EQ(transfer::repair(folder.path("damaged.avi"), block), Status::ReparationOk);
}

TEST(Capture, secondCaptureReplacesFirstCompletely)
{
    TempFolder folder;
    const Bytes a = pattern(HeaderSize, 1);
    const Bytes b = pattern(HeaderSize * 2, 2);
    writeFile(folder.path("a.avi"), a);
    writeFile(folder.path("b.avi"), b);
    HeaderBlock block;

    ASSERT_EQ(transfer::capture(folder.path("a.avi"), block), Status::ReadingOk);
    ASSERT_EQ(transfer::capture(folder.path("b.avi"), block), Status::ReadingOk);

    EXPECT_EQ(held(block), Bytes(b.begin(), b.begin() + HeaderSize));
}

TEST(Capture, shortReadAfterGoodCaptureLeavesNoCompleteHeader)
{
    TempFolder folder;
    writeFile(folder.path("a.avi"), pattern(HeaderSize, 1));
    writeFile(folder.path("short.avi"), pattern(100, 2));
    HeaderBlock block;

    ASSERT_EQ(transfer::capture(folder.path("a.avi"), block), Status::ReadingOk);
    // The 100 bytes read go over the start of a's header, so the flag from the first capture must
    // not survive.
    EXPECT_EQ(transfer::capture(folder.path("short.avi"), block), Status::ReadFailed);

    EXPECT_FALSE(block.complete);
}

class CaptureThroughLayer : public testing::Test {
protected:
    // The recording is global, so without this the faults and counts of one test would carry over
    // into the next.
    void SetUp() override { recording.reset(); }
    TempFolder folder;
};

TEST_F(CaptureThroughLayer, readsOnlyTheHeaderOfALargeFile)
{
    writeFile(folder.path("large.avi"), pattern(8 * HeaderSize, 5));
    HeaderBlock block;

    EXPECT_EQ(transfer::capture(folder.path("large.avi"), block, recordingCalls()), Status::ReadingOk);

    EXPECT_EQ(recording.record.bytesRead, HeaderSize);
    EXPECT_LE(recording.record.largestRequest, HeaderSize);
    // One open, a single read and one close: capture does not read again to look for the end of
    // the file.
    EXPECT_EQ(recording.record.order, "orc");
}

TEST_F(CaptureThroughLayer, shortCountsAreReadOnUntilTheBlockIsWhole)
{
    const Bytes source = pattern(HeaderSize + 10, 6);
    writeFile(folder.path("a.avi"), source);
    // Each read now gives at most 100 bytes, so capture has to keep asking and put the second
    // piece at byte 100, not back at the start.
    recording.faults.largestPiece = 100;
    HeaderBlock block;

    EXPECT_EQ(transfer::capture(folder.path("a.avi"), block, recordingCalls()), Status::ReadingOk);

    EXPECT_EQ(held(block), Bytes(source.begin(), source.begin() + HeaderSize));
    EXPECT_TRUE(block.complete);
}

TEST_F(CaptureThroughLayer, failingReadReportsReadErrorAndCloses)
{
    writeFile(folder.path("a.avi"), pattern(HeaderSize, 6));
    recording.faults.readFails = true;
    // Starting from a complete block shows that a failed read clears the flag, not merely that it
    // leaves it unset.
    HeaderBlock block = completeHeader(9);

    EXPECT_EQ(transfer::capture(folder.path("a.avi"), block, recordingCalls()), Status::ReadFailed);

    EXPECT_FALSE(block.complete);
    EXPECT_EQ(recording.record.calls('o'), 1);
    // The file was opened before the read failed, so it must still be closed, and just once.
    EXPECT_EQ(recording.record.calls('c'), 1);
}

} // namespace
