#include "RecordingCalls.h"
#include "TempFiles.h"
#include "transfer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using transfer::HeaderBlock;
using transfer::HeaderSize;
using transfer::Status;

namespace {

// These cases run only on the NTFS disk that tests/on_ntfs.sh mounts (their
// own test entry); their names hold "OnNtfs" so that the other entries leave
// them out. ntfs-3g shows both clips with every write bit set.
std::string onTheDisk(const char* name)
{
    const char* folder = std::getenv("VARNHELM_NTFS_FOLDER");
    return folder ? std::string(folder) + "/" + name : std::string();
}

TEST(OnNtfs, fileWindowsMarksReadOnlyIsReadButNotRepaired)
{
    const std::string path = onTheDisk("read only.avi");
    ASSERT_FALSE(path.empty()) << "run through tests/on_ntfs.sh";
    const Bytes before = readFile(path);

    HeaderBlock block;
    EXPECT_EQ(transfer::capture(path, block), Status::ReadingOk);
    EXPECT_EQ(transfer::repair(path, completeHeader(3)), Status::OpenFailed);
    EXPECT_EQ(readFile(path), before);
}

TEST(OnNtfs, fileWithoutTheAttributeIsRepaired)
{
    const std::string path = onTheDisk("plain.avi");
    ASSERT_FALSE(path.empty()) << "run through tests/on_ntfs.sh";
    const Bytes before = readFile(path);

    EXPECT_EQ(transfer::repair(path, completeHeader(4)), Status::ReparationOk);
    const HeaderBlock written = completeHeader(4);
    Bytes expected(written.bytes.begin(), written.bytes.end());
    expected.insert(expected.end(), before.begin() + HeaderSize, before.end());
    EXPECT_EQ(readFile(path), expected);
}

} // namespace
