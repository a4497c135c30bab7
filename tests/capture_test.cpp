#include "TempFiles.h"
#include "transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using transfer::HeaderBlock;
using transfer::HeaderSize;
using transfer::Status;

namespace {

HeaderBlock blockOf(const Bytes& bytes)
{
    HeaderBlock block;
    std::copy_n(bytes.begin(), HeaderSize, block.bytes.begin());
    block.complete = true;
    return block;
}

Bytes held(const HeaderBlock& block)
{
    return Bytes(block.bytes.begin(), block.bytes.end());
}

struct SizeCase {
    const char* name;
    std::size_t size;
    Status expected;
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

    EXPECT_EQ(block.complete, c.expected == Status::ReadingOk);
    const std::size_t read = std::min(c.size, HeaderSize);
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(read),
                           block.bytes.begin()));
    EXPECT_EQ(readFile(source), original);
}

INSTANTIATE_TEST_SUITE_P(Sources, CaptureBySize, testing::Values(
    SizeCase{"empty", 0, Status::ReadFailed},
    SizeCase{"oneByte", 1, Status::ReadFailed},
    SizeCase{"oneShort", HeaderSize - 1, Status::ReadFailed},
    SizeCase{"exact", HeaderSize, Status::ReadingOk},
    SizeCase{"oneMore", HeaderSize + 1, Status::ReadingOk},
    SizeCase{"large", 3 * 1024 * 1024 + 17, Status::ReadingOk}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Capture, missingFileFailsToOpenAndLeavesBlockAsItWas)
{
    TempFolder folder;
    HeaderBlock block = blockOf(pattern(HeaderSize, 3));
    const HeaderBlock before = block;

    EXPECT_EQ(transfer::capture(folder.path("no such clip.avi"), block), Status::OpenFailed);

    EXPECT_EQ(held(block), held(before));
    EXPECT_TRUE(block.complete);
    EXPECT_FALSE(std::filesystem::exists(folder.path("no such clip.avi")));
}

TEST(Capture, folderFailsToOpen)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.path("clips"));
    HeaderBlock block;
    EXPECT_EQ(transfer::capture(folder.path("clips"), block), Status::OpenFailed);
    EXPECT_FALSE(block.complete);
}

TEST(Capture, failedOpenKeepsEarlierHeader)
{
    TempFolder folder;
    const Bytes a = pattern(HeaderSize + 500, 1);
    writeFile(folder.path("a.avi"), a);
    HeaderBlock block;

    ASSERT_EQ(transfer::capture(folder.path("a.avi"), block), Status::ReadingOk);
    EXPECT_EQ(transfer::capture(folder.path("b.avi"), block), Status::OpenFailed);

    EXPECT_TRUE(block.complete);
    EXPECT_EQ(held(block), Bytes(a.begin(), a.begin() + HeaderSize));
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
    EXPECT_EQ(transfer::capture(folder.path("short.avi"), block), Status::ReadFailed);

    EXPECT_FALSE(block.complete);
}

// The file layer below, wrapped so that a test can see what is asked of it
// or make a call fail.
struct ReadLog {
    std::size_t largestRequest = 0;
    std::size_t total = 0;
    int opens = 0;
    int closes = 0;
};
ReadLog readLog;
std::size_t readLimit = 0;
bool readFails = false;

std::ptrdiff_t loggedRead(transfer::FileHandle file, std::uint8_t* into, std::size_t count)
{
    readLog.largestRequest = std::max(readLog.largestRequest, count);
    if (readFails)
        return -1;
    const std::size_t asked = readLimit ? std::min(count, readLimit) : count;
    const std::ptrdiff_t got = transfer::systemFileCalls.read(file, into, asked);
    if (got > 0)
        readLog.total += static_cast<std::size_t>(got);
    return got;
}

transfer::FileHandle loggedOpen(const std::string& path)
{
    const transfer::FileHandle file = transfer::systemFileCalls.openShared(path);
    readLog.opens += file != transfer::NoFile;
    return file;
}

void loggedClose(transfer::FileHandle file)
{
    ++readLog.closes;
    transfer::systemFileCalls.close(file);
}

transfer::FileCalls loggedCalls()
{
    transfer::FileCalls calls = transfer::systemFileCalls;
    calls.openShared = loggedOpen;
    calls.read = loggedRead;
    calls.close = loggedClose;
    return calls;
}

class CaptureThroughLayer : public testing::Test {
protected:
    void SetUp() override
    {
        readLog = {};
        readLimit = 0;
        readFails = false;
    }
    TempFolder folder;
};

TEST_F(CaptureThroughLayer, readsOnlyTheHeaderOfALargeFile)
{
    writeFile(folder.path("large.avi"), pattern(8 * HeaderSize, 5));
    HeaderBlock block;

    EXPECT_EQ(transfer::capture(folder.path("large.avi"), block, loggedCalls()), Status::ReadingOk);

    EXPECT_EQ(readLog.total, HeaderSize);
    EXPECT_LE(readLog.largestRequest, HeaderSize);
    EXPECT_EQ(readLog.closes, 1);
}

TEST_F(CaptureThroughLayer, shortCountsAreReadOnUntilTheBlockIsWhole)
{
    const Bytes source = pattern(HeaderSize + 10, 6);
    writeFile(folder.path("a.avi"), source);
    readLimit = 100;
    HeaderBlock block;

    EXPECT_EQ(transfer::capture(folder.path("a.avi"), block, loggedCalls()), Status::ReadingOk);

    EXPECT_EQ(held(block), Bytes(source.begin(), source.begin() + HeaderSize));
    EXPECT_TRUE(block.complete);
}

TEST_F(CaptureThroughLayer, failingReadReportsReadErrorAndCloses)
{
    writeFile(folder.path("a.avi"), pattern(HeaderSize, 6));
    readFails = true;
    HeaderBlock block = blockOf(pattern(HeaderSize, 9));

    EXPECT_EQ(transfer::capture(folder.path("a.avi"), block, loggedCalls()), Status::ReadFailed);

    EXPECT_FALSE(block.complete);
    EXPECT_EQ(readLog.opens, 1);
    EXPECT_EQ(readLog.closes, 1);
}

} // namespace
