// A file's declared size is proven once a load, by the load, off the window's thread: what the
// window reads of it proves nothing, and the writer's opens take the load's proof.
#include "host/SaveBatchImage.h"
#include "host/tests/HostTestFiles.h"
#include "platform/imaging/ProvenFiles.h"

#include <sys/stat.h>

namespace
{

bool Proven(const std::string& path)
{
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0 && imaging::IsProvenFile(imaging::StampOf(status));
}

} // namespace

TEST_F(HostTest, OnlyTheLoadProvesAFileAndItProvesTheWorkingCopyItReads)
{
    const std::string path = scratch_.File("large.jpg");
    fixtures::WriteLargeGreyJpeg(path);

    ImageHost host(&factory_);
    ASSERT_EQ(host.AddImageFile(path), ImageLoadOk);
    host.SelectImage(0);
    const std::string workingCopy = host.Images()[0]->workingCopyPath;
    EXPECT_FALSE(Proven(path)) << "the admission or the image's information proved it";
    ASSERT_TRUE(host.Buffer().Allocate());
    host.EnableImageLoading(true);
    SetRecordInRect(host.Record(), {0, 0, 4200, 4200});
    host.CallAdvanceState();
    ASSERT_TRUE(host.ImageLoaded());
    EXPECT_TRUE(Proven(workingCopy));
    EXPECT_FALSE(Proven(path));
    EXPECT_EQ(ReadWorkingCopyInfo(factory_, workingCopy).width, 4200u);
}

// A forged working copy taken as proven opens for the writer at its declared size: the writer does
// not prove again. Changed since, it is proven again and refused.
TEST_F(HostTest, TheWritersOpensTakeTheLoadsProofUntilTheWorkingCopyChanges)
{
    const std::string workingCopy = Jpeg("copy.jpg", 16, 16, false);
    fixtures::DeclareJpegSize(workingCopy, 30000, 30000);
    EXPECT_EQ(ReadWorkingCopyInfo(factory_, workingCopy).width, 0u);
    struct stat status
    {
    };
    ASSERT_EQ(stat(workingCopy.c_str(), &status), 0);
    imaging::RememberProvenFile(imaging::StampOf(status));
    EXPECT_EQ(ReadWorkingCopyInfo(factory_, workingCopy).width, 30000u);

    std::vector<uint8_t> bytes = fixtures::ReadBytes(workingCopy);
    bytes.push_back(0);
    fixtures::WriteBytes(workingCopy, bytes);
    EXPECT_EQ(ReadWorkingCopyInfo(factory_, workingCopy).width, 0u);
}

// A frame only its load could prove grows the shared buffer afterwards, as its admission would have,
// once no load runs and the writer does not hold the buffer: the next load decodes into it.
TEST_F(HostTest, AFrameItsLoadProvedGrowsTheBufferOnceTheWriterLetsGo)
{
    const std::string large = scratch_.File("large.jpg");
    fixtures::WriteLargeGreyJpeg(large);
    ImageHost host(&factory_);
    host.SetAvailableMemory([] { return uint64_t{1} << 30; });
    ASSERT_EQ(host.AddImageFile(Jpeg("small.jpg", 16, 12)), ImageLoadOk);
    ASSERT_EQ(host.AddImageFile(large), ImageLoadOk);
    ASSERT_TRUE(host.Buffer().Allocate());
    const uint64_t small = host.Buffer().Capacity();
    const uint64_t needed = host.Images()[1]->neededBufferBytes;
    ASSERT_LT(small, needed) << "the admission read the large frame's header alone";

    auto load = [&](int32_t index)
    {
        host.SelectImage(index);
        host.EnableImageLoading(true);
        SetRecordInRect(host.Record(), {0, 0, 16, 12});
        host.CallAdvanceState();
        ASSERT_TRUE(host.ImageLoaded()) << index;
    };
    load(1);
    host.Buffer().Acquire();
    EXPECT_FALSE(host.GetLoadProgress(nullptr));
    EXPECT_EQ(host.Buffer().Capacity(), small) << "grown under the writer";
    host.ReleaseImageBuffer();
    EXPECT_EQ(host.Buffer().Capacity(), needed);

    load(0);
    load(1);
    EXPECT_TRUE(host.Buffer().HoldsPixelsOf(host.Images()[1]->workingCopyPath));
}

// The poll that finds the load of such a frame over makes the block it was decoded into the shared
// buffer: its pixels stay where they lie, one decoded image's worth of memory rather than two, and
// the writer takes them from there.
TEST_F(HostTest, TheLoadsPollMakesTheBlockOfAFrameItProvedTheBuffer)
{
    const std::string large = scratch_.File("large.jpg");
    fixtures::WriteLargeGreyJpeg(large);
    constexpr int32_t kSide = 4200;
    ImageHost host(&factory_);
    host.SetAvailableMemory([] { return uint64_t{1} << 30; });
    ASSERT_EQ(host.AddImageFile(Jpeg("small.jpg", 16, 12)), ImageLoadOk);
    ASSERT_EQ(host.AddImageFile(large), ImageLoadOk);
    ASSERT_TRUE(host.Buffer().Allocate());
    host.Buffer().BlockStart(); // the small buffer's pages are in
    const int64_t residentBefore = ResidentBytes();

    host.SelectImage(1);
    host.EnableImageLoading(true);
    SetRecordInRect(host.Record(), {0, 0, kSide, kSide});
    host.CallAdvanceState();
    ASSERT_TRUE(host.ImageLoaded());
    const std::string workingCopy = host.Images()[1]->workingCopyPath;
    ASSERT_FALSE(host.Buffer().HoldsPixelsOf(workingCopy)) << "decoded into the small buffer";
    const auto* pixels = static_cast<const uint8_t*>(host.Record()->inData);

    EXPECT_FALSE(host.GetLoadProgress(nullptr));
    ASSERT_TRUE(host.Buffer().HoldsPixelsOf(workingCopy));
    EXPECT_GE(host.Buffer().Capacity(), uint64_t{kSide} * kSide);
    host.CallAdvanceState();
    EXPECT_EQ(host.Record()->inData, pixels);
    EXPECT_EQ(host.Buffer().BlockStart(), pixels);
    EXPECT_NEAR(pixels[int64_t{kSide / 2} * host.Record()->inRowBytes + kSide / 2], 128, 2);
    EXPECT_LT(ResidentBytes() - residentBefore, int64_t{kSide} * kSide * 3 / 2) << "two decoded images";
    EXPECT_TRUE(host.TakeHeldImage());
}
