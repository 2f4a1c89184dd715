// A JPEG Save copies the source's segments that lie behind its frame header as the codec writes the
// new frame header, in the middle of the first rows: a source that cannot be read there, or memory
// that runs out there, fails the Save for that cause, with the original as it was and no new file
// left beside it, rather than a photo written without its EXIF.

#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/tests/FaultSwitch.h"
#include "platform/imaging/tests/HeadFixtures.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{
std::atomic<bool> failReads{false};
std::atomic<bool> outOfMemory{false};
std::atomic<dev_t> faultyDevice{0};
std::atomic<ino_t> faultyInode{0};
std::atomic<off_t> faultyFrom{0};
} // namespace

extern "C" size_t __real_fread(void* bytes, size_t size, size_t count, std::FILE* stream);

extern "C" size_t __wrap_fread(void* bytes, size_t size, size_t count, std::FILE* stream)
{
    struct stat status;
    if (failReads && fstat(fileno(stream), &status) == 0 && status.st_dev == faultyDevice &&
        status.st_ino == faultyInode && ftello(stream) >= faultyFrom)
    {
        if (outOfMemory)
            throw std::bad_alloc();
        errno = EIO;
        return 0;
    }
    return __real_fread(bytes, size, count, stream);
}

namespace imaging
{
namespace
{
using testing::ScratchFolder;

// While alive, a read of the file at `path` with fread from `from` on fails: with EIO, as a bad
// sector or a network share gone away fails it, or, with `noMemory`, by an allocation there that
// fails (std::bad_alloc). Works in test executables linked with -Wl,--wrap=fread.
class SourceReadFault : testing::FaultSwitch
{
public:
    SourceReadFault(const std::string& path, off_t from, bool noMemory) : FaultSwitch(failReads)
    {
        struct stat status
        {
        };
        EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
        faultyDevice = status.st_dev;
        faultyInode = status.st_ino;
        faultyFrom = from;
        outOfMemory = noMemory;
    }
};

std::vector<std::string> FolderEntries(const ScratchFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(JpegSaveSourceFaults, AFailureBehindTheSourcesFrameHeaderFailsTheSaveForItsOwnCause)
{
    const struct
    {
        const char* name;
        bool outOfMemory;
        ImagingStatus status;
    } cases[] = {
        {"the source cannot be read there", false, ImagingStatus::Unreadable},
        {"memory runs out there", true, ImagingStatus::OutOfMemory},
    };
    ScratchFolder folder;
    const std::string original = folder.File("photo.jpg");
    const std::string workingCopy = folder.File("working-copy.jpg");
    testing::JpegFixture fixture;
    fixture.width = 40;
    fixture.height = 24;
    testing::WriteJpeg(workingCopy, fixture);
    testing::AddMetadata(workingCopy, {});
    testing::PutExifBehindSegments(workingCopy, 0);
    const std::vector<uint8_t> bytes = testing::ReadBytes(workingCopy);
    // Only what lies behind the frame header fails: the segments before it and the walk are read.
    const auto behindFrameHeader = static_cast<off_t>(testing::JpegFrameHeaderEnd(bytes));
    const ImagingFactory factory;
    std::unique_ptr<ImageDecoder> source;
    ASSERT_EQ(factory.CreateDecoderFromFilename(workingCopy, source), ImagingStatus::Ok);
    const uint32_t stride = fixture.width * 3;
    std::vector<uint8_t> pixels(size_t{stride} * fixture.height);
    ASSERT_EQ(source->CopyPixels({0, 0, int32_t(fixture.width), int32_t(fixture.height)},
                                 PixelFormat::Format24bppRGB, stride, pixels.size(), pixels.data()),
              ImagingStatus::Ok);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::WriteBytes(original, bytes);
        std::unique_ptr<ImageEncoder> encoder;
        ASSERT_EQ(factory.CreateEncoder(ContainerFormat::Jpeg, original, encoder), ImagingStatus::Ok);
        PixelFormat accepted{};
        ASSERT_EQ(encoder->SetSize(fixture.width, fixture.height), ImagingStatus::Ok);
        ASSERT_EQ(encoder->SetPixelFormat(PixelFormat::Format24bppRGB, accepted), ImagingStatus::Ok);
        ASSERT_EQ(encoder->CopyMetadataFrom(*source), ImagingStatus::Ok);
        {
            const SourceReadFault fault(workingCopy, behindFrameHeader, c.outOfMemory);
            EXPECT_EQ(encoder->WriteRows(PixelFormat::Format24bppRGB, fixture.height, stride, pixels.size(),
                                         pixels.data()),
                      c.status);
        }
        EXPECT_NE(encoder->Commit(), ImagingStatus::Ok) << "the photo is not written";
        encoder.reset();
        EXPECT_TRUE(testing::ReadBytes(original) == bytes) << "the original changed";
        EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"photo.jpg", "working-copy.jpg"}));
    }
}

} // namespace
} // namespace imaging
