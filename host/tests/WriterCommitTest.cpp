// The writer's last look at the image file, just before its new file is renamed over it: another
// program's change made while the new file is flushed to disk, after the first look, is asked about.
// Works in a test executable linked with -Wl,--wrap=fsync, where the change is made inside the
// flush of the new file.
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "host/tests/WriterTestSupport.h"

extern "C" int __real_fsync(int descriptor);

namespace
{

std::function<void()> duringFileFlush; // run once, inside the next flush of a regular file

} // namespace

extern "C" int __wrap_fsync(int descriptor)
{
    struct stat status;
    if (duringFileFlush && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
        std::exchange(duringFileFlush, nullptr)();
    return __real_fsync(descriptor);
}

namespace
{

namespace fs = std::filesystem;
using Next = WriterRun::Next;

// Rewrites the file at its size with one byte changed and its times put back.
std::vector<uint8_t> ChangeBehindOurBack(const std::string& path)
{
    struct stat status;
    EXPECT_EQ(stat(path.c_str(), &status), 0);
    std::vector<uint8_t> bytes = fixtures::ReadBytes(path);
    bytes[bytes.size() / 2] ^= 0x55;
    fixtures::WriteBytes(path, bytes);
    const timespec times[2] = {{0, UTIME_OMIT}, status.st_mtim};
    EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    return bytes;
}

// The rows streamed to the encoder while they are filtered, or the whole image encoded at the
// save, as after a write-protected file made writable again.
class WriterCommitTest : public WriterTest, public testing::WithParamInterface<bool>
{
};

TEST_P(WriterCommitTest, AChangeWhileTheNewFileIsFlushedIsAskedAboutBeforeTheRename)
{
    const bool streamed = GetParam();
    const std::string path = Jpeg("photo.jpg", 64, 48);
    Open({path});
    SetBrightPoint(20, 20);
    if (!streamed)
        fs::permissions(path, fs::perms::owner_read);
    std::vector<uint8_t> theirs;
    duringFileFlush = [&] { theirs = ChangeBehindOurBack(path); };
    std::unique_ptr<WriterRun> run = MakeRun();
    Next next = run->Start();
    if (!streamed)
    {
        ASSERT_EQ(RunToStop(*run, next), Next::WaitForUser);
        ASSERT_EQ(run->GetErrorState(), WriterRun::CannotOpenFile);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        next = run->Retry();
    }

    ASSERT_EQ(RunToStop(*run, next), Next::WaitForUser);
    EXPECT_EQ(run->GetErrorState(), WriterRun::FileChanged);
    EXPECT_EQ(fixtures::ReadBytes(path), theirs);
    // Overwrite.
    EXPECT_EQ(RunToStop(*run, run->Retry()), Next::Finished);
    EXPECT_TRUE(run->GetResult());
    EXPECT_NE(fixtures::ReadBytes(path), theirs);
    std::unique_ptr<imaging::ImageDecoder> written;
    ASSERT_EQ(factory_.CreateDecoderFromFilename(path, written), imaging::ImagingStatus::Ok);
    EXPECT_EQ(written->Width(), 64u);
}

INSTANTIATE_TEST_SUITE_P(StreamedOrWhole, WriterCommitTest, testing::Bool());

} // namespace
