/*
 * Pins down what transfer::repair does to a file: it puts the held header over the first
 * HeaderSize bytes, keeps what follows, and changes nothing when it has no complete header. The
 * tests compare the file read back with contents built by repaired(), or with an untouched or
 * once-repaired copy. The later tests pass recordingCalls() to repair; its faults and its log sit
 * in the shared recording object, which has to be reset before each use.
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

// What the damaged file must hold after a repair: the header, then its own
// bytes from HeaderSize on.
Bytes repaired(const Bytes& damaged, const HeaderBlock& block)
{
    // The whole header is expected even for a shorter file, so one of 100 bytes grows to
    // HeaderSize.
    Bytes expected(block.bytes.begin(), block.bytes.end());
    // For a shorter file, begin() + HeaderSize would lie beyond the end, which is undefined; at
    // exactly HeaderSize there is nothing left to append.
    if (damaged.size() > HeaderSize)
        expected.insert(expected.end(), damaged.begin() + HeaderSize, damaged.end());
    return expected;
}

struct SizeCase {
    const char* name;
    std::size_t size;
    friend void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }
};

class RepairBySize : public testing::TestWithParam<SizeCase> {};

TEST_P(RepairBySize, writesTheHeaderOverTheStartAndKeepsTheRest)
{
    TempFolder folder;
    const std::string path = folder.path("damaged.avi");
    const Bytes damaged = pattern(GetParam().size, 200);
    writeFile(path, damaged);
    const HeaderBlock block = completeHeader(1);

    EXPECT_EQ(transfer::repair(path, block), Status::ReparationOk);

    EXPECT_EQ(readFile(path), repaired(damaged, block));
}

// The sizes step across HeaderSize, where the result changes from growing the file to keeping its
// length. The large one is 5,242,883 bytes, an odd number, so it does not end on a block boundary.
INSTANTIATE_TEST_SUITE_P(Damaged, RepairBySize, testing::Values(
    SizeCase{"empty", 0},
    SizeCase{"hundredBytes", 100},
    SizeCase{"oneShort", HeaderSize - 1},
    SizeCase{"exact", HeaderSize},
    SizeCase{"oneMore", HeaderSize + 1},
    SizeCase{"large", 5 * 1024 * 1024 + 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Repair, missingFileFailsToOpenAndIsNotCreated)
{
    TempFolder folder;
    EXPECT_EQ(transfer::repair(folder.path("gone.avi"), completeHeader(1)), Status::OpenFailed);
    // Opening for the repair must not create the file, or a mistyped path would leave a stray
    // header behind.
    EXPECT_FALSE(std::filesystem::exists(folder.path("gone.avi")));
}

TEST(Repair, folderFailsToOpen)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.path("clips"));
    EXPECT_EQ(transfer::repair(folder.path("clips"), completeHeader(1)), Status::OpenFailed);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path("clips")));
}

TEST(Repair, sourceItselfIsRewrittenWithItsOwnBytes)
{
    TempFolder folder;
    const Bytes source = pattern(3 * HeaderSize, 9);
    writeFile(folder.path("clip.avi"), source);
    HeaderBlock block;
    ASSERT_EQ(transfer::capture(folder.path("clip.avi"), block), Status::ReadingOk);

    // The header goes back where it came from, so any difference afterwards means that capture and
    // repair disagree on offset, length or byte order.
    EXPECT_EQ(transfer::repair(folder.path("clip.avi"), block), Status::ReparationOk);

    EXPECT_EQ(readFile(folder.path("clip.avi")), source);
}

TEST(Repair, twiceGivesTheSameFileAsOnce)
{
    TempFolder folder;
    const Bytes damaged = pattern(2 * HeaderSize + 7, 50);
    writeFile(folder.path("once.avi"), damaged);
    writeFile(folder.path("twice.avi"), damaged);
    const HeaderBlock block = completeHeader(3);

    ASSERT_EQ(transfer::repair(folder.path("once.avi"), block), Status::ReparationOk);
    ASSERT_EQ(transfer::repair(folder.path("twice.avi"), block), Status::ReparationOk);
    // A repair that inserted the header instead of overwriting would make this file longer than
    // the one repaired once.
    ASSERT_EQ(transfer::repair(folder.path("twice.avi"), block), Status::ReparationOk);

    EXPECT_EQ(readFile(folder.path("twice.avi")), readFile(folder.path("once.avi")));
}

TEST(Repair, oneCaptureRepairsSeveralFiles)
{
    TempFolder folder;
    writeFile(folder.path("source.avi"), pattern(HeaderSize + 99, 4));
    HeaderBlock block;
    ASSERT_EQ(transfer::capture(folder.path("source.avi"), block), Status::ReadingOk);
    // Kept apart from the block handed to repair, so that a change to that block during the loop
    // is noticed.
    const HeaderBlock captured = block;

    for (int i = 0; i < 3; ++i) {
        const std::string path = folder.path("damaged" + std::to_string(i) + ".avi");
        // The lengths are one, two and three times HeaderSize, each plus 5, so every file has
        // bytes of its own to keep.
        const Bytes damaged = pattern(HeaderSize * (i + 1) + 5, static_cast<std::uint8_t>(60 + i));
        writeFile(path, damaged);
        EXPECT_EQ(transfer::repair(path, block), Status::ReparationOk);
        EXPECT_EQ(readFile(path), repaired(damaged, captured));
    }
    EXPECT_EQ(block.bytes, captured.bytes);
}

TEST(Repair, refusedWithoutACompleteHeader)
{
    TempFolder folder;
    const Bytes damaged = pattern(HeaderSize * 2, 70);
    writeFile(folder.path("damaged.avi"), damaged);
    writeFile(folder.path("short.avi"), pattern(HeaderSize - 1, 71));

    HeaderBlock atStart;
    EXPECT_EQ(transfer::repair(folder.path("damaged.avi"), atStart), Status::NoHeaderHeld);

    // Starts out complete on purpose: the failed capture has to make the block unusable, or the
    // next repair would write a header that does not belong to the source chosen last.
    HeaderBlock afterShortRead = completeHeader(5);
    ASSERT_EQ(transfer::capture(folder.path("short.avi"), afterShortRead), Status::ReadFailed);
    EXPECT_EQ(transfer::repair(folder.path("damaged.avi"), afterShortRead), Status::NoHeaderHeld);

    // One look at the end covers both refusals, since either of them could have altered the file.
    EXPECT_EQ(readFile(folder.path("damaged.avi")), damaged);
}

struct FaultCase {
    const char* name;
    Faults faults;
    Status expected;
    friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }
};

class RepairWithFaults : public testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override
    {
        // The reset comes first, so that the log and the counts hold this case alone.
        recording.reset();
        recording.faults = GetParam().faults;
    }
};

TEST_P(RepairWithFaults, reportsWhatTheSystemAnswered)
{
    TempFolder folder;
    const std::string path = folder.path("damaged.avi");
    writeFile(path, pattern(HeaderSize * 3, 80));

    EXPECT_EQ(transfer::repair(path, completeHeader(6), recordingCalls()), GetParam().expected);

    // One close on success and on failure alike: none would leak the descriptor, and a second
    // could hit a file opened since under the same number.
    EXPECT_EQ(recording.record.calls('c'), 1);
    // The repair has no need of the old content and must not read it.
    EXPECT_EQ(recording.record.calls('r'), 0);
    // An upper bound, because the cases with failing writes may stop earlier; anything beyond it
    // would land in the part to be kept.
    EXPECT_LE(recording.record.bytesWritten, HeaderSize);
    EXPECT_LE(recording.record.largestRequest, HeaderSize);
    // Success is claimed only for bytes the device has confirmed.
    if (GetParam().expected == Status::ReparationOk) {
        EXPECT_EQ(recording.record.calls('f'), 1);
    }
}

// Once writes make no more progress, as in shortWriteThenNothing, the repair has to give up with
// WriteFailed instead of trying forever.
INSTANTIATE_TEST_SUITE_P(Faults, RepairWithFaults, testing::Values(
    FaultCase{"none", {}, Status::ReparationOk},
    FaultCase{"writeFails", {.write = WriteFault::fails}, Status::WriteFailed},
    FaultCase{"shortWriteThenNothing", {.write = WriteFault::shortThenNothing}, Status::WriteFailed},
    FaultCase{"flushFails", {.flushFails = true}, Status::WriteFailed}),
    [](const auto& info) { return std::string(info.param.name); });

// The flush must come after the last write and before the close: only then
// does "Reparation OK" speak for bytes that are on the device.
TEST(RepairThroughLayer, writesThenFlushesThenCloses)
{
    recording.reset();
    recording.faults.largestPiece = 1000;
    TempFolder folder;
    writeFile(folder.path("damaged.avi"), pattern(HeaderSize * 2, 82));

    EXPECT_EQ(transfer::repair(folder.path("damaged.avi"), completeHeader(8), recordingCalls()),
              Status::ReparationOk);

    // Open, three writes, flush, close. With pieces of 1000 bytes, three writes fit only a
    // HeaderSize from 2001 to 3000, so changing either number changes this string.
    EXPECT_EQ(recording.record.order, "owwwfc");
}

TEST(RepairInPieces, piecemealWritesLandInOrder)
{
    recording.reset();
    // Small enough for many writes: a header of more than 2000 bytes takes at least seven. Each
    // has to go on where the last one stopped, in the block and in the file.
    recording.faults.largestPiece = 333;
    TempFolder folder;
    const Bytes damaged = pattern(HeaderSize + 10, 81);
    writeFile(folder.path("damaged.avi"), damaged);
    const HeaderBlock block = completeHeader(7);

    EXPECT_EQ(transfer::repair(folder.path("damaged.avi"), block, recordingCalls()), Status::ReparationOk);

    EXPECT_EQ(readFile(folder.path("damaged.avi")), repaired(damaged, block));
}

} // namespace
