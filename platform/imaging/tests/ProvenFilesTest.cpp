// A frame larger than its file may hold is proven once: an open that reads the header alone proves
// nothing, a proving open remembers the file, and a later open of it unchanged takes it as proven.

#include "platform/imaging/ProvenFiles.h"
#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace imaging
{
namespace
{
using testing::ScratchFolder;

// 30000 × 30000 pixels is far more than a file of a few bytes can hold, so any open that proves
// the frame fails.
constexpr uint16_t kDeclaredSide = 30000;

ImagingStatus Open(const std::string& path, FrameCheck check, std::unique_ptr<ImageDecoder>& decoder)
{
    return ImagingFactory().CreateDecoderFromFilename(path, decoder, check);
}

// A proving open, which fails for a forged file unless its stamp was remembered.
ImagingStatus Open(const std::string& path)
{
    std::unique_ptr<ImageDecoder> decoder;
    return Open(path, FrameCheck::Prove, decoder);
}

// The address space the process holds now, from /proc: memory reserved counts before it is touched.
int64_t ReservedBytes()
{
    // The first field of statm is the whole program size in pages, so memory that is reserved but
    // not yet touched is counted.
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0;
    statm >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

FileStamp StampAt(const std::string& path)
{
    struct stat status
    {
    };
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return StampOf(status);
}

// A baseline JPEG of a few bytes whose frame header declares 30000 × 30000.
void WriteForgedJpeg(const std::string& path)
{
    // Writes a small valid JPEG, then rewrites its frame header to claim the large size.
    testing::WriteJpeg(path, {});
    testing::DeclareJpegSize(path, kDeclaredSide, kDeclaredSide);
}

TEST(ProvenFiles, AHeaderOnlyOpenReadsTheDeclaredSizeAndProvesNothing)
{
    const struct
    {
        const char* name;
        std::function<void(const std::string&)> forge;
    } cases[] = {
        {"baseline JPEG", WriteForgedJpeg},
        {"PNG",
         [](const std::string& path)
         {
             // A one-pixel PNG whose header is then made to declare 30000 × 30000.
             testing::PngFixture fixture;
             fixture.width = 1;
             fixture.height = 1;
             testing::WritePng(path, fixture);
             testing::DeclarePngSize(path, kDeclaredSide, kDeclaredSide);
         }},
        {"TIFF of missing strips",
         [](const std::string& path) { testing::WriteShortTiff(path, kDeclaredSide, 1); }},
    };
    for (const auto& forged : cases)
    {
        SCOPED_TRACE(forged.name);
        ScratchFolder folder;
        const std::string path = folder.File("image");
        forged.forge(path);
        std::unique_ptr<ImageDecoder> decoder;
        // The header-only open succeeds and reports the declared size, but it neither proves the
        // frame nor remembers the file.
        ASSERT_EQ(Open(path, FrameCheck::HeaderOnly, decoder), ImagingStatus::Ok);
        EXPECT_EQ(decoder->Width(), kDeclaredSide);
        EXPECT_EQ(decoder->Height(), kDeclaredSide);
        EXPECT_FALSE(decoder->FrameProven());
        EXPECT_FALSE(IsProvenFile(StampAt(path)));
        // Had the header-only open remembered the file, this proving open would have taken it as
        // proven and returned Ok.
        EXPECT_EQ(Open(path), ImagingStatus::Failed) << "the header-only open took it as proven";
    }
}

// An LZW strip declared 8000 rows high holds two: read for its header alone, it takes none of the
// 384 MB its band and strip would.
TEST(ProvenFiles, AHeaderOnlyOpenReservesNothingByTheDeclaredSize)
{
    ScratchFolder folder;
    const std::string path = folder.File("image.tif");
    testing::WriteShortTiff(path, 8000, 8000, 5);
    const int64_t before = ReservedBytes();
    std::unique_ptr<ImageDecoder> decoder;
    ASSERT_EQ(Open(path, FrameCheck::HeaderOnly, decoder), ImagingStatus::Ok);
    EXPECT_FALSE(decoder->FrameProven());
    // 64 << 20 is 64 MB: room for unrelated allocations, yet far below the 384 MB the declared
    // size would reserve.
    EXPECT_LT(ReservedBytes() - before, int64_t{64} << 20);
    EXPECT_EQ(Open(path), ImagingStatus::Failed);
}

TEST(ProvenFiles, AProvingOpenRemembersALargeFrameAndASmallOneNeedsNoProof)
{
    ScratchFolder folder;
    const std::string large = folder.File("large.jpg");
    testing::WriteLargeGreyJpeg(large);
    std::unique_ptr<ImageDecoder> decoder;
    ASSERT_EQ(Open(large, FrameCheck::HeaderOnly, decoder), ImagingStatus::Ok);
    EXPECT_FALSE(decoder->FrameProven());
    EXPECT_FALSE(IsProvenFile(StampAt(large)));

    // The proving open both sets FrameProven and records the file's stamp, which later opens
    // consult.
    ASSERT_EQ(Open(large, FrameCheck::Prove, decoder), ImagingStatus::Ok);
    EXPECT_TRUE(decoder->FrameProven());
    EXPECT_TRUE(IsProvenFile(StampAt(large)));
    ASSERT_EQ(Open(large, FrameCheck::HeaderOnly, decoder), ImagingStatus::Ok);
    EXPECT_TRUE(decoder->FrameProven()) << "a header-only open knows what an earlier open proved";

    const std::string small = folder.File("small.jpg");
    testing::WriteJpeg(small, {});
    ASSERT_EQ(Open(small, FrameCheck::HeaderOnly, decoder), ImagingStatus::Ok);
    // A small frame counts as proven even without a proving open.
    EXPECT_TRUE(decoder->FrameProven());
}

// A file remembered as proven opens without its proof: a forged one remembered so shows it. Any
// change since, or another file in its place, is proven again, and the forgery is refused.
TEST(ProvenFiles, ARememberedFileIsNotProvenAgainUntilItChanges)
{
    const struct
    {
        const char* name;
        std::function<void(const std::string&)> change;
    } changes[] = {
        {"bytes added",
         [](const std::string& path)
         {
             std::vector<uint8_t> bytes = testing::ReadBytes(path);
             bytes.push_back(0);
             testing::WriteBytes(path, bytes);
         }},
        {"modification time set",
         [](const std::string& path)
         {
             // UTIME_OMIT leaves the access time as it is; the modification time is set to
             // 1000000000 s and 123 ns.
             const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 123}};
             ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
         }},
        {"rewritten in place, its size and modification time set back",
         [](const std::string& path)
         {
             struct stat before
             {
             };
             ASSERT_EQ(stat(path.c_str(), &before), 0);
             const std::vector<uint8_t> bytes = testing::ReadBytes(path);
             // The modification time is put back after each write and the size is unchanged, so
             // only the change time can tell the file was rewritten.
             const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
             // The change time ticks coarsely: the file is written until it tells.
             auto changeTime = [&path]
             {
                 struct stat now
                 {
                 };
                 EXPECT_EQ(stat(path.c_str(), &now), 0);
                 return std::pair(now.st_ctim.tv_sec, now.st_ctim.tv_nsec);
             };
             const auto unchanged = changeTime();
             // At most 1000 rounds of 1 ms each, so the wait is bounded at about a second.
             for (int attempt = 0; attempt < 1000 && changeTime() == unchanged; ++attempt)
             {
                 std::this_thread::sleep_for(std::chrono::milliseconds(1));
                 const int descriptor = open(path.c_str(), O_WRONLY | O_CLOEXEC);
                 ASSERT_GE(descriptor, 0);
                 // The same bytes go back at offset 0, so the content and size match the
                 // remembered file.
                 EXPECT_EQ(pwrite(descriptor, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
                 close(descriptor);
                 ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
             }
             ASSERT_NE(changeTime(), unchanged);
         }},
        {"another file in its place",
         [](const std::string& path)
         {
             const std::string other = path + ".other";
             WriteForgedJpeg(other);
             // The rename puts a different file under the same name.
             std::filesystem::rename(other, path);
         }},
    };
    for (const auto& changed : changes)
    {
        SCOPED_TRACE(changed.name);
        ScratchFolder folder;
        const std::string path = folder.File("forged.jpg");
        WriteForgedJpeg(path);
        // Before it is remembered, the forged file fails its proof.
        ASSERT_EQ(Open(path), ImagingStatus::Failed);
        // Marking the forged file's stamp as proven makes the next proving open accept it without
        // reading the frame.
        RememberProvenFile(StampAt(path));
        std::unique_ptr<ImageDecoder> decoder;
        ASSERT_EQ(Open(path, FrameCheck::Prove, decoder), ImagingStatus::Ok);
        EXPECT_EQ(decoder->Width(), kDeclaredSide);
        EXPECT_TRUE(decoder->FrameProven());
        decoder.reset();
        changed.change(path);
        // The stamp no longer matches the remembered one, so the forgery is proven again and
        // refused.
        EXPECT_EQ(Open(path), ImagingStatus::Failed);
    }
}

} // namespace
} // namespace imaging
