/*
 * Exercises the refusals and the descriptor settings of transfer's POSIX file access. Each refusal
 * case builds a path in a fresh temporary folder, and repair and capture run on it between two
 * counts of the process's open descriptors. A second parameterised test puts a writer at the far
 * end of a FIFO to show that the refusal happens without an open. The last test goes beneath both
 * commands, opens a plain file through systemFileCalls and reads the flags of the descriptor it
 * gets.
 */
#include "PosixFiles.h"
#include "RecordingCalls.h"
#include "TempFiles.h"
#include "transfer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <sys/file.h>

using transfer::HeaderBlock;
using transfer::HeaderSize;
using transfer::Status;
namespace fs = std::filesystem;

namespace {

// What a refused file looks like, and whatever keeps it that way until the
// case ends (another process's lock).
struct Refusal {
    std::string path;
    // Type-erased, so a case can keep any object alive here; null when the path alone is enough to
    // be refused.
    std::shared_ptr<void> keeper;
};

struct RefusalCase {
    const char* name;
    std::function<Refusal(const TempFolder&)> make;
    friend void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }
};

class RejectedOpen : public testing::TestWithParam<RefusalCase> {};

TEST_P(RejectedOpen, leavesNoDescriptorOpen)
{
    TempFolder folder;
    const Refusal refused = GetParam().make(folder);
    const Deadline deadline(5);
    // Counted after the refusal is built, so whatever the keeper holds open is in both counts and
    // cannot look like a leak.
    const int before = openDescriptorCount();

    HeaderBlock block;
    EXPECT_EQ(transfer::repair(refused.path, completeHeader(1)), Status::OpenFailed);
    // A read-only file can still be opened for reading, so only repair is expected to refuse it.
    if (std::string(GetParam().name) != "readOnly") {
        EXPECT_EQ(transfer::capture(refused.path, block), Status::OpenFailed);
    }

    EXPECT_EQ(openDescriptorCount(), before);
}

Refusal clip(const TempFolder& folder, const char* name)
{
    Refusal refusal{folder.path(name), nullptr};
    // Two headers long, so a refusal cannot be put down to a file that is too short.
    writeFile(refusal.path, pattern(HeaderSize * 2, 3));
    return refusal;
}

INSTANTIATE_TEST_SUITE_P(Files, RejectedOpen, testing::Values(
    RefusalCase{"folder", [](const TempFolder& folder) {
        Refusal refusal{folder.path("clips"), nullptr};
        fs::create_directory(refusal.path);
        return refusal;
    }},
    RefusalCase{"fifo", [](const TempFolder& folder) {
        Refusal refusal{folder.path("pipe.avi"), nullptr};
        makeFifo(refusal.path);
        return refusal;
    }},
    RefusalCase{"device", [](const TempFolder&) { return Refusal{"/dev/null", nullptr}; }},
    RefusalCase{"readOnly", [](const TempFolder& folder) {
        Refusal refusal = clip(folder, "read only.avi");
        fs::permissions(refusal.path, fs::perms::owner_read);
        return refusal;
    }},
    RefusalCase{"locked", [](const TempFolder& folder) {
        Refusal refusal = clip(folder, "in use.avi");
        // The lock lasts as long as the returned Refusal, which the test keeps until its end, so
        // both commands meet it.
        refusal.keeper = std::make_shared<LockHolder>(refusal.path, LOCK_EX);
        return refusal;
    }}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening a FIFO, even to refuse it at once, would wake the process waiting
// at its other end.
class FifoByName : public testing::TestWithParam<bool> {};

TEST_P(FifoByName, isRefusedWithoutBeingOpened)
{
    TempFolder folder;
    const std::string path = folder.path("pipe.avi");
    makeFifo(path);
    FifoWriter writer(path);
    const Deadline deadline(5);

    HeaderBlock block;
    const Status status = GetParam() ? transfer::repair(path, completeHeader(2))
                                     : transfer::capture(path, block);

    EXPECT_EQ(status, Status::OpenFailed);
    EXPECT_FALSE(writer.openedWithin(200));
}

INSTANTIATE_TEST_SUITE_P(Commands, FifoByName, testing::Bool(),
    [](const auto& info) { return std::string(info.param ? "repair" : "capture"); });

TEST(OpenFile, isBlockingAndClosedOnExec)
{
    TempFolder folder;
    const std::string path = clip(folder, "clip.avi").path;

    for (const auto open : {transfer::systemFileCalls.openShared, transfer::systemFileCalls.openExclusive}) {
        const transfer::FileHandle file = open(path);
        ASSERT_NE(file, transfer::NoFile);
        const int fd = static_cast<int>(file);
        // O_NONBLOCK belongs to the open file and FD_CLOEXEC to the descriptor, hence the two
        // different fcntl queries.
        EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
        EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
        transfer::systemFileCalls.close(file);
    }
}

} // namespace
