/*
 * Runs transfer::capture and transfer::repair on real files, a device and a pipe, to see which
 * opens Windows refuses and that a refusal leaves the file as it was. The file tests make clips in
 * a temporary folder, and some hold one open through OtherHandle with a chosen access and sharing.
 * That handle must be open before the transfer call, because Windows settles sharing at the moment
 * of opening.
 */
#include "RecordingCalls.h"
#include "TempFiles.h"
#include "file_calls.h"
#include "transfer.h"

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

using transfer::HeaderBlock;
using transfer::HeaderSize;
using transfer::Status;

namespace {

// Another program's handle on a file, open with the given sharing.
class OtherHandle {
public:
    // A failed open is only kept as INVALID_HANDLE_VALUE, so a test must check isOpen() first;
    // otherwise it would go on with nothing holding the file.
    OtherHandle(const std::string& path, DWORD access, DWORD share)
        : handle_(CreateFileW(fromUtf8(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~OtherHandle()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    // A copy would close the same handle a second time.
    OtherHandle(const OtherHandle&) = delete;
    OtherHandle& operator=(const OtherHandle&) = delete;
    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

class WindowsFiles : public testing::Test {
protected:
    // The seed sets the content, so clips with different seeds can be told apart. The name is
    // UTF-8, as are the paths given to the transfer functions.
    std::string makeClip(const std::string& name, std::size_t size, unsigned char seed)
    {
        const std::string path = folder.path(name);
        writeFile(path, pattern(size, seed));
        return path;
    }
    TempFolder folder;
};

TEST_F(WindowsFiles, fileOpenWithoutSharingElsewhereFailsToOpenForBoth)
{
    const std::string path = makeClip("busy.avi", HeaderSize * 2, 1);
    const Bytes before = readFile(path);
    // Starts out complete, so the checks below can see that a refused capture clears the flag yet
    // leaves the bytes alone.
    HeaderBlock block = completeHeader(2);
    const HeaderBlock held = block;
    {
        // Sharing of 0 shuts out every other open, even for reading. The inner scope closes the
        // handle before the file is read back.
        OtherHandle other(path, GENERIC_READ, 0);
        ASSERT_TRUE(other.isOpen());

        EXPECT_EQ(transfer::capture(path, block), Status::OpenFailed);
        EXPECT_EQ(transfer::repair(path, held), Status::OpenFailed);
    }
    EXPECT_EQ(block.bytes, held.bytes);
    EXPECT_FALSE(block.complete);
    EXPECT_EQ(readFile(path), before);
}

// The player shares the file with writers too; the repair must still be
// refused, because it lets nobody else have the file while it writes.
TEST_F(WindowsFiles, fileOpenForReadingElsewhereIsReadButNotRepaired)
{
    const std::string path = makeClip("playing.avi", HeaderSize * 2, 3);
    const Bytes before = readFile(path);
    // Sharing works both ways: a new open must also allow the access that earlier handles already
    // have. This one allows everything, so only the repair's own terms can refuse.
    OtherHandle player(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    ASSERT_TRUE(player.isOpen());

    HeaderBlock block;
    EXPECT_EQ(transfer::capture(path, block), Status::ReadingOk);
    EXPECT_EQ(transfer::repair(path, completeHeader(4)), Status::OpenFailed);

    EXPECT_EQ(readFile(path), before);
}

TEST_F(WindowsFiles, fileOpenForWritingElsewhereIsNotRead)
{
    const std::string path = makeClip("recording.avi", HeaderSize * 2, 5);
    // The recorder lets others read, so the refusal comes from capture, which does not accept a
    // writer beside it.
    OtherHandle recorder(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(recorder.isOpen());

    HeaderBlock block;
    EXPECT_EQ(transfer::capture(path, block), Status::OpenFailed);
}

TEST_F(WindowsFiles, readOnlyFileFailsToOpenAndStaysUnchanged)
{
    const std::string path = makeClip("read only.avi", HeaderSize * 2, 6);
    const Bytes before = readFile(path);
    ASSERT_TRUE(SetFileAttributesW(fromUtf8(path).c_str(), FILE_ATTRIBUTE_READONLY));

    EXPECT_EQ(transfer::repair(path, completeHeader(7)), Status::OpenFailed);

    // A read-only file cannot be deleted, so the attribute is taken off again before the folder is
    // cleaned up.
    ASSERT_TRUE(SetFileAttributesW(fromUtf8(path).c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(readFile(path), before);
}

// The layer must pass on the system's refusal to flush, or a repair whose
// bytes never reached the disk would say "Reparation OK". A handle that may
// only read is one the system refuses.
TEST_F(WindowsFiles, refusedFlushIsReportedByTheFileLayer)
{
    const std::string path = makeClip("clip.avi", HeaderSize, 8);
    const transfer::FileHandle file = transfer::systemFileCalls.openShared(path);
    ASSERT_NE(file, transfer::NoFile);
    EXPECT_FALSE(transfer::systemFileCalls.flush(file));
    transfer::systemFileCalls.close(file);
}

TEST_F(WindowsFiles, nameOutsideTheAnsiCodePageIsCapturedAndRepaired)
{
    const std::string source = makeClip("Urlaub \xC3\x84gypten \xE6\x97\xA5\xE6\x9C\xAC.avi", HeaderSize, 8);
    // This clip starts with 100 bytes and the source with HeaderSize. Ending up equal means the
    // repair wrote the whole block, not just as much as was there.
    const std::string damaged = makeClip("\xCE\xB4\xCE\xB9\xCE\xB1\xCE\xBA\xCE\xBF\xCF\x80\xCE\xAE.avi", 100, 9);

    HeaderBlock block;
    EXPECT_EQ(transfer::capture(source, block), Status::ReadingOk);
    EXPECT_EQ(transfer::repair(damaged, block), Status::ReparationOk);

    EXPECT_EQ(readFile(damaged), readFile(source));
}

// Writes to NUL succeed and store nothing, so a repair that got in would report success. The
// second spelling reaches the same device through a full device path.
TEST_F(WindowsFiles, deviceNameFailsToOpen)
{
    const HeaderBlock held = completeHeader(10);
    HeaderBlock block = held;
    EXPECT_EQ(transfer::capture("NUL", block), Status::OpenFailed);
    EXPECT_EQ(transfer::repair("NUL", held), Status::OpenFailed);
    EXPECT_EQ(transfer::repair("\\\\.\\NUL", held), Status::OpenFailed);
}

// Read from, a pipe would wait for its other end; it must not get that far.
TEST_F(WindowsFiles, namedPipeFailsToOpen)
{
    // The process id keeps two runs at the same time from sharing a pipe.
    const std::string name = "\\\\.\\pipe\\varnhelm-test-" + std::to_string(GetCurrentProcessId());
    const HANDLE server = CreateNamedPipeW(fromUtf8(name).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                           PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    HeaderBlock block = completeHeader(12);

    // The repair goes first, while the block is still complete; the refused capture after it
    // clears the flag.
    EXPECT_EQ(transfer::repair(name, block), Status::OpenFailed);
    EXPECT_EQ(transfer::capture(name, block), Status::OpenFailed);

    EXPECT_FALSE(block.complete);
    CloseHandle(server);
}

} // namespace
