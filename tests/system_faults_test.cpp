/*
 * Checks what capture and repair report when flock or fdatasync fails, or when a file carries
 * Windows attributes. A test writes its files into the fixture's folder, sets an environment
 * variable and then calls transfer; the preloaded functions look that variable up on each call.
 * Without the library the variables would have no effect, so SetUp first makes sure that it is
 * loaded.
 */
#include "RecordingCalls.h"
#include "TempFiles.h"
#include "transfer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

using transfer::HeaderBlock;
using transfer::HeaderSize;
using transfer::Status;

// These cases run only with tests/system_faults.cpp preloaded (their own
// test entry); the names end in "Preloaded" so that the other entries leave
// them out.
namespace {

// Sets a variable for as long as the object lives. The destructor also runs when a failed ASSERT
// leaves the test early, so no fault reaches the next test. A value set before is not restored.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) { ::setenv(name, value, 1); }
    ~EnvironmentVariable() { ::unsetenv(name_); }
    // A copy would unset the variable when it ended, while the first object still needed it.
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
};

class SystemFaultsPreloaded : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no case runs against the
        // real calls.
        ASSERT_NE(dlsym(RTLD_DEFAULT, "varnhelm_system_faults_loaded"), nullptr)
            << "run with LD_PRELOAD=libsystem_faults.so";
    }
    TempFolder folder;
};

struct LockCase {
    // Serves as the variable's value and as the case's name. failureFrom has to know it, since
    // other names become EINVAL.
    const char* errnoName;
    Status capture;
    Status repair;
    friend void PrintTo(const LockCase& c, std::ostream* out) { *out << c.errnoName; }
};

// WithParamInterface adds only the parameter; TestWithParam would bring in testing::Test a second
// time.
class LockFailuresPreloaded : public SystemFaultsPreloaded,
                              public testing::WithParamInterface<LockCase> {};

// Only a lock held elsewhere refuses the file; a file system that has no
// locks at all must not refuse every file on it.
TEST_P(LockFailuresPreloaded, onlyALockHeldElsewhereRefusesTheFile)
{
    const Bytes source = pattern(HeaderSize * 2, 1);
    const Bytes damaged = pattern(HeaderSize * 2, 2);
    writeFile(folder.path("source.avi"), source);
    writeFile(folder.path("damaged.avi"), damaged);
    const EnvironmentVariable failing("VARNHELM_FLOCK_FAILS", GetParam().errnoName);

    HeaderBlock block;
    EXPECT_EQ(transfer::capture(folder.path("source.avi"), block), GetParam().capture);
    // Uses a header of its own, so the result does not hang on whether the capture above
    // succeeded.
    EXPECT_EQ(transfer::repair(folder.path("damaged.avi"), completeHeader(3)), GetParam().repair);

    if (GetParam().repair == Status::OpenFailed) {
        EXPECT_EQ(readFile(folder.path("damaged.avi")), damaged);
    } else {
        const HeaderBlock written = completeHeader(3);
        Bytes expected(written.bytes.begin(), written.bytes.end());
        expected.insert(expected.end(), damaged.begin() + HeaderSize, damaged.end());
        EXPECT_EQ(readFile(folder.path("damaged.avi")), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Errors, LockFailuresPreloaded, testing::Values(
    LockCase{"EWOULDBLOCK", Status::OpenFailed, Status::OpenFailed},
    LockCase{"ENOLCK", Status::ReadingOk, Status::ReparationOk},
    LockCase{"EOPNOTSUPP", Status::ReadingOk, Status::ReparationOk},
    LockCase{"ENOSYS", Status::ReadingOk, Status::ReparationOk}),
    [](const auto& info) { return std::string(info.param.errnoName); });

TEST_F(SystemFaultsPreloaded, deviceThatCannotStoreTheDataReportsWriteError)
{
    writeFile(folder.path("damaged.avi"), pattern(HeaderSize * 2, 4));
    const EnvironmentVariable failing("VARNHELM_FDATASYNC_FAILS", "EIO");

    // The writes themselves succeed here, and only the flush reveals the error. The content is not
    // compared, as the header may already be in the file.
    EXPECT_EQ(transfer::repair(folder.path("damaged.avi"), completeHeader(5)), Status::WriteFailed);
}

struct AttributeCase {
    const char* name;
    // Read by strtoul with base 0, so the 0x prefix makes it hexadecimal.
    const char* attributes;
    Status repair;
    friend void PrintTo(const AttributeCase& c, std::ostream* out) { *out << c.name; }
};

class WindowsAttributesPreloaded : public SystemFaultsPreloaded,
                                   public testing::WithParamInterface<AttributeCase> {};

// On an NTFS disk a file that Windows marks read-only shows every write bit
// here, yet must be refused as Windows refuses it; it can still be read.
TEST_P(WindowsAttributesPreloaded, readOnlyAttributeRefusesTheRepairOnly)
{
    const Bytes clip = pattern(HeaderSize * 2, 6);
    writeFile(folder.path("clip.avi"), clip);
    const EnvironmentVariable attributes("VARNHELM_NTFS_ATTRIBUTES", GetParam().attributes);

    HeaderBlock block;
    EXPECT_EQ(transfer::capture(folder.path("clip.avi"), block), Status::ReadingOk);
    EXPECT_EQ(transfer::repair(folder.path("clip.avi"), completeHeader(7)), GetParam().repair);
    if (GetParam().repair == Status::OpenFailed) {
        EXPECT_EQ(readFile(folder.path("clip.avi")), clip);
    }
}

// Bit 0x1 decides: 0x21 is 0x20 + 0x1 and is refused, while 0x20 and 0x80 lack that bit and are
// repaired.
INSTANTIATE_TEST_SUITE_P(Attributes, WindowsAttributesPreloaded, testing::Values(
    AttributeCase{"readOnly", "0x1", Status::OpenFailed},
    AttributeCase{"readOnlyAndArchive", "0x21", Status::OpenFailed},
    AttributeCase{"archiveOnly", "0x20", Status::ReparationOk},
    AttributeCase{"normal", "0x80", Status::ReparationOk}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
