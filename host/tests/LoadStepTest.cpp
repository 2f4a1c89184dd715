/*
 * Tests of how ImageHost loads a selected image when a reader asks for pixels through the record.
 * Each test admits files with AddImageFile, allocates the buffer, selects an image and enables
 * loading, in that order, before a request. RequestWhole or SetRecordInRect then sets the
 * requested area and CallAdvanceState delivers it. The tests check what the record then holds
 * against a decoder's own reading of the file, and read how the load ran or failed through
 * GetLoadProgress, ImageLoaded and each image's loadError. The event pump set with SetEventPump
 * turns while a load runs, so the tests use it to count steps, watch progress or stop the load
 * partway.
 */
#include "host/HostCallbacks.h"
#include "host/ImageHost.h"
#include "host/tests/HostTestFiles.h"
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/tests/DiskFullFault.h"
#include "platform/testing/SmallFileSystem.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Asks for the whole image, planes 0..2, as a reader would.
int32_t RequestWhole(ImageHost& host, int32_t width, int32_t height)
{
    // Sets the area first and then planes 0..2, and returns whatever CallAdvanceState returns; a
    // transparency plane at index 3 is left out of this request.
    FilterRecord* record = host.Record();
    SetRecordInRect(record, {0, 0, width, height});
    record->inLoPlane = 0;
    record->inHiPlane = 2;
    return host.CallAdvanceState();
}

} // namespace

TEST_F(HostTest, LoadsIntoPlanesEqualToTheDecodersRows)
{
    struct Case
    {
        // Bits per sample of the TIFF written for the case; the record's depth must equal it, and
        // it sets how many bytes a sample takes.
        uint16_t bits;
        // The imageMode the record must report for this depth.
        int16_t mode;
        // The interleaved format the reference decode uses, with the same sample size as the case.
        imaging::PixelFormat format;
    } cases[] = {{16, 11, imaging::PixelFormat::Format48bppRGB},
                 {8, 3, imaging::PixelFormat::Format24bppRGB}};
    for (const Case& c : cases)
    {
        // Widths beyond a multiple of the row spreading's groups.
        const int width = 37, height = 21, bytes = c.bits / 8;
        const std::string path = Tiff("image" + std::to_string(c.bits) + ".tif", width, height, c.bits);
        ImageHost host(&factory_);
        ASSERT_EQ(host.AddImageFile(path), ImageLoadOk);
        ASSERT_TRUE(host.Buffer().Allocate());
        host.SelectImage(0);
        host.EnableImageLoading(true);
        // Before any request, the record reports no image size, so the load happens only on
        // delivery.
        EXPECT_EQ(GetRecordImageSize(host.Record()).width, 0);

        RequestWhole(host, width, height);
        const FilterRecord& record = *host.Record();
        EXPECT_EQ(record.imageMode, c.mode);
        EXPECT_EQ(record.depth, c.bits);
        EXPECT_EQ(record.planes, 3);
        EXPECT_EQ(record.inColumnBytes, bytes);
        EXPECT_EQ(GetRecordImageSize(&record).width, width);
        EXPECT_EQ(GetRecordImageSize(&record).height, height);
        // The delivered data must start on a 16-byte boundary.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(record.inData) % 16, 0u);
        // A load goes through a working copy, so the image is marked as copied.
        EXPECT_TRUE(host.Images()[0]->copied);

        std::unique_ptr<imaging::ImageDecoder> decoder;
        ASSERT_EQ(imaging::ImageDecoder::Open(path, {}, decoder), imaging::ImagingStatus::Ok);
        // One sample per channel per pixel: for 16 bits, 37 * 21 * 3 * 2 = 4662 bytes.
        std::vector<uint8_t> reference(size_t(width) * height * 3 * bytes);
        ASSERT_EQ(decoder->CopyPixels({0, 0, width, height}, c.format, width * 3 * bytes, reference.size(),
                                      reference.data()),
                  imaging::ImagingStatus::Ok);
        // The record is planar: plane k starts k * inPlaneBytes from base, and row y starts y *
        // inRowBytes into it. The reference is interleaved, so sample k of pixel (x, y) sits at
        // ((y * width + x) * 3 + k) * bytes. For 16 bits, x = 1, y = 0 and k = 2 give reference
        // offset 10.
        const auto* base = static_cast<const uint8_t*>(record.inData);
        int mismatches = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int k = 0; k < 3; ++k)
                    mismatches +=
                        std::memcmp(base + k * record.inPlaneBytes + y * record.inRowBytes + x * bytes,
                                    &reference[((y * width + x) * 3 + k) * bytes], bytes) != 0;
        EXPECT_EQ(mismatches, 0) << c.bits;

        // An offset request starts at its corner.
        SetRecordInRect(host.Record(), {5, 3, 4, 4});
        host.CallAdvanceState();
        // The same block is served again, shifted to the corner. For 16 bits that is 10 bytes plus
        // 3 rows from base, so nothing is loaded again.
        EXPECT_EQ(record.inData, base + 5 * bytes + 3 * record.inRowBytes);
    }
}

TEST_F(HostTest, ForcedRequestReloadsAndReleaseLoadsAgain)
{
    const std::string path = Jpeg("photo.jpg", 40, 30);
    ImageHost host(&factory_);
    ASSERT_EQ(host.AddImageFile(path), ImageLoadOk);
    ASSERT_TRUE(host.Buffer().Allocate());
    host.SelectImage(0);
    host.EnableImageLoading(true);
    int pumps = 0;
    // The pump counts its turns: a decode turns it at least once, and a delivery from what is
    // already loaded does not.
    host.SetEventPump([&] { ++pumps; });

    RequestWhole(host, 40, 30);
    EXPECT_EQ(host.Record()->imageMode, 3);
    const int firstLoad = pumps;
    EXPECT_GT(firstLoad, 0);
    RequestWhole(host, 10, 10);
    EXPECT_EQ(pumps, firstLoad); // the whole image is in: nothing is decoded again

    // left 0 with a negative right asks for a reload and normalises to an empty area.
    host.Record()->inRect = {0, 0, 5, -1};
    host.CallAdvanceState();
    EXPECT_GT(pumps, firstLoad);
    EXPECT_EQ(host.Record()->inData, nullptr);
    EXPECT_EQ(host.Record()->inRect.right, 0);

    const int beforeRelease = pumps;
    // The buffer is acquired and then released through the host. The release drops the loaded
    // image, so the next whole request must decode it again.
    host.Buffer().Acquire();
    host.ReleaseImageBuffer();
    EXPECT_FALSE(host.ImageLoaded());
    RequestWhole(host, 40, 30);
    EXPECT_GT(pumps, beforeRelease);
    EXPECT_TRUE(host.ImageLoaded());
}

TEST_F(HostTest, ProgressRunsThroughCopyThenDecode)
{
    const std::string path = Tiff("steps.tif", 100, 200, 8);
    // The source is padded to two chunks of 32768 bytes, so the copy reports twice before the
    // decode starts.
    PadTo(path, 2 * 32768);
    ImageHost host(&factory_);
    ASSERT_EQ(host.AddImageFile(path), ImageLoadOk);
    ASSERT_TRUE(host.Buffer().Allocate());
    host.SelectImage(0);
    host.EnableImageLoading(true);
    std::vector<double> seen;
    host.SetEventPump(
        [&]
        {
            double progress = -1;
            EXPECT_TRUE(host.GetLoadProgress(&progress));
            seen.push_back(progress);
        });
    RequestWhole(host, 100, 200);
    // Two copy chunks, then the decode's rows 0 and 100 of 200.
    EXPECT_EQ(seen, (std::vector<double>{0.35, 0.7, 0.7, 0.85}));
    double progress = 0;
    // Once the load has ended, GetLoadProgress returns false and reports 1.0.
    EXPECT_FALSE(host.GetLoadProgress(&progress));
    EXPECT_EQ(progress, 1.0);
}

TEST_F(HostTest, FailedLoadsLeaveTheImageUnloaded)
{
    const std::string truncated = Jpeg("cut.jpg", 64, 64, false);
    std::vector<uint8_t> bytes = fixtures::ReadBytes(truncated);
    // Half the file is kept, so the copy succeeds and the decode fails.
    bytes.resize(bytes.size() / 2);
    fixtures::WriteBytes(truncated, bytes);
    const std::string unreadable = Jpeg("gone.jpg");

    ImageHost host(&factory_);
    ASSERT_EQ(host.AddImageFile(truncated), ImageLoadOk);
    ASSERT_EQ(host.AddImageFile(unreadable), ImageLoadOk);
    ASSERT_TRUE(host.Buffer().Allocate());
    host.EnableImageLoading(true);

    host.SelectImage(0);
    RequestWhole(host, 64, 64);
    EXPECT_FALSE(host.ImageLoaded());
    EXPECT_TRUE(host.Images()[0]->copied); // the copy itself was whole
    // Readers get zeros of one 8-bit plane, not garbage rows.
    EXPECT_EQ(host.Record()->imageMode, 1);
    const auto* scratch = static_cast<const uint8_t*>(host.Record()->inData);
    ASSERT_NE(scratch, nullptr);
    EXPECT_EQ(scratch[0], 0);
    // The first and last pixels of the 64x64 area are checked, with rows stepped by inRowBytes.
    EXPECT_EQ(scratch[63 * host.Record()->inRowBytes + 63], 0);

    // A source that opens but cannot be read, after a call that left errno saying the disk is full.
    std::filesystem::remove(unreadable);
    // The path now exists as a directory, so it can be opened but reading it fails.
    std::filesystem::create_directory(unreadable);
    host.SelectImage(1);
    // errno is left set to ENOSPC before the request. The load must not blame the disk for it, so
    // every loadError stays ImageLoadOk and no working copy path is left behind.
    errno = ENOSPC;
    RequestWhole(host, 16, 12);
    EXPECT_FALSE(host.ImageLoaded());
    EXPECT_FALSE(host.Images()[1]->copied);
    EXPECT_EQ(host.GetWorkingCopyPath(), "");
    for (const auto& image : host.Images())
        EXPECT_EQ(image->loadError, ImageLoadOk) << "a fault of the image, not of the working copy";
}

// A temporary folder whose disk is full fails the working copy: the load says so, and loads once
// there is room again.
TEST_F(HostTest, AFullTemporaryFolderIsNamedAsTheLoadsCause)
{
    const std::string photo = Jpeg("photo.jpg", 64, 48);
    const std::vector<uint8_t> bytes = fixtures::ReadBytes(photo);
    ImageHost host(&factory_);
    ASSERT_EQ(host.AddImageFile(photo), ImageLoadOk);
    ASSERT_TRUE(host.Buffer().Allocate());
    host.EnableImageLoading(true);

    host.SelectImage(0);
    {
        // The fault lasts only for this scope, so only the first request meets a full disk.
        const fixtures::DiskFullFault full;
        RequestWhole(host, 64, 48);
    }
    EXPECT_FALSE(host.ImageLoaded());
    EXPECT_FALSE(host.Images()[0]->copied);
    EXPECT_EQ(host.Images()[0]->loadError, ImageLoadNoRoomForCopy);
    // The source file is left unchanged by the failed copy.
    EXPECT_EQ(fixtures::ReadBytes(photo), bytes);

    // Selecting the image again lets it be read again, this time with room for the copy.
    host.SelectImage(0);
    RequestWhole(host, 64, 48);
    EXPECT_TRUE(host.ImageLoaded());
    EXPECT_EQ(host.Images()[0]->loadError, ImageLoadOk);
}

// A temporary folder too small for the copy, really: a small file system of its own, mounted where
// this process alone sees it. The copy is refused before it writes, and says why.
TEST_F(HostTest, ATemporaryFolderTooSmallForTheCopyIsNamedAsTheLoadsCause)
{
    const std::string photo = Jpeg("photo.jpg", 512, 384);
    // The lambda runs with the temporary folder on an 8k file system. It returns 0 when the load
    // is refused with ImageLoadCopyWontFit, 1 when setup fails and 2 for any other outcome.
    // kNoSmallFileSystem means no such file system could be mounted.
    const int result = testing_support::RunOnSmallFileSystem(
        tmp_, "8k",
        [&]
        {
            ImageHost host(&factory_);
            if (host.AddImageFile(photo) != ImageLoadOk || !host.Buffer().Allocate())
                return 1;
            host.EnableImageLoading(true);
            host.SelectImage(0);
            RequestWhole(host, 512, 384);
            return !host.ImageLoaded() && host.Images()[0]->loadError == ImageLoadCopyWontFit ? 0 : 2;
        });
    if (result == testing_support::kNoSmallFileSystem)
        GTEST_SKIP() << "no file system of its own can be mounted here";
    EXPECT_EQ(result, 0);
}

TEST_F(HostTest, DeliveryWithoutAnImage)
{
    ImageHost host(&factory_);
    FilterRecord* record = host.Record();
    EXPECT_EQ(GetRecordImageSize(record).width, 0);
    EXPECT_EQ(GetRecordFilterRect(record).width, 0);

    // The area is given as left, top, width and height: {10, 20, 30, 40} stores right 10 + 30 = 40
    // and bottom 20 + 40 = 60.
    SetRecordInRect(record, {10, 20, 30, 40});
    EXPECT_EQ(record->inRect.top, 20);
    EXPECT_EQ(record->inRect.left, 10);
    EXPECT_EQ(record->inRect.bottom, 60);
    EXPECT_EQ(record->inRect.right, 40);

    SetRecordInRect(record, {0, 0, 0, 0});
    SetRecordMaskRect(record, {0, 0, 0, 0});
    // Empty in and mask areas deliver null data and a result of 0.
    EXPECT_EQ(host.CallAdvanceState(), 0);
    EXPECT_EQ(record->inData, nullptr);
    EXPECT_EQ(record->maskData, nullptr);

    // With no image, a non-empty mask area still gets a block of its own while inData stays null.
    SetRecordMaskRect(record, {0, 0, 8, 4});
    host.CallAdvanceState();
    EXPECT_EQ(record->inData, nullptr);
    ASSERT_NE(record->maskData, nullptr);
    EXPECT_EQ(record->maskRowBytes, 16);
}

TEST_F(HostTest, TheLargestUnloadedAreaReadsAsZerosWithoutTakingItsMemory)
{
    ImageHost host(&factory_);
    FilterRecord* record = host.Record();
    const int64_t residentBefore = ResidentBytes();
    // With no image loaded, the largest area is served from a block of zeros, and the mask shares
    // that same block.
    SetRecordInRect(record, {0, 0, 32767, 32767});
    SetRecordMaskRect(record, {0, 0, 32767, 32767});
    host.CallAdvanceState();
    const auto* in = static_cast<const uint8_t*>(record->inData);
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(record->maskData, in);
    // Checks the first, middle and last rows and columns. The int64_t indices keep y * inRowBytes
    // in 64-bit arithmetic.
    for (const int64_t y : {0, 16383, 32766})
        for (const int64_t x : {0, 20000, 32766})
            EXPECT_EQ(in[y * record->inRowBytes + x], 0) << x << ", " << y;
    // A gigabyte allocated and cleared would all be resident.
    EXPECT_LT(ResidentBytes() - residentBefore, int64_t{256} << 20);
}

TEST_F(HostTest, FrameLargerThanTheBufferIsDecodedIntoABlockOfItsOwn)
{
    const std::string path = Tiff("small.tif", 16, 12, 8);
    ImageHost host(&factory_);
    ASSERT_EQ(host.AddImageFile(path), ImageLoadOk);
    ASSERT_TRUE(host.Buffer().Allocate());
    // The capacity is the 576 bytes of a 16x12 frame at 3 bytes per pixel, plus 15.
    ASSERT_EQ(host.Buffer().Capacity(), 16u * 12 * 3 + 15);
    // The file grows after its admission, before its first load.
    const std::string larger = Tiff("larger.tif", 200, 100, 16);
    // The frame is now 200x100 at 16 bits, far larger than the buffer, so the delivered data must
    // lie outside it.
    std::filesystem::copy_file(larger, path, std::filesystem::copy_options::overwrite_existing);
    host.SelectImage(0);
    host.EnableImageLoading(true);
    RequestWhole(host, 200, 100);
    ASSERT_TRUE(host.ImageLoaded());
    const auto* in = static_cast<const uint8_t*>(host.Record()->inData);
    EXPECT_TRUE(in < host.Buffer().Data() || in >= host.Buffer().Data() + host.Buffer().Capacity());
    EXPECT_EQ(host.Record()->imageMode, 11);
    EXPECT_EQ(GetRecordImageSize(host.Record()).width, 200);
}

TEST_F(HostTest, TransparencyPlaneIsDeliveredAloneOnRequest)
{
    // Refused at admission, transparency still reaches the load when the file changes afterwards.
    const std::string path = scratch_.File("image.png");
    fixtures::PngFixture png;
    png.width = 21;
    png.height = 9;
    fixtures::WritePng(path, png);
    ImageHost host(&factory_);
    ASSERT_EQ(host.AddImageFile(path), ImageLoadOk);
    ASSERT_TRUE(host.Buffer().Allocate());
    // Colour type 6 is written only after admission, so the file the load reads has transparency
    // that admission never saw.
    png.colourType = 6;
    fixtures::WritePng(path, png);
    host.SelectImage(0);
    host.EnableImageLoading(true);

    FilterRecord* record = host.Record();
    SetRecordInRect(record, {0, 0, 21, 9});
    // Only plane 3 is requested.
    record->inLoPlane = record->inHiPlane = 3;
    host.CallAdvanceState();
    EXPECT_EQ(record->hasTransparency, 1);
    EXPECT_EQ(record->imageCase, 4);
    EXPECT_EQ(record->planes, 4);
    const auto* alpha = static_cast<const uint8_t*>(record->inData);
    record->inLoPlane = 1;
    record->inHiPlane = 2;
    host.CallAdvanceState();
    const auto* colour = static_cast<const uint8_t*>(record->inData);
    // The alpha plane sits in the same block as the colour planes, 3 planes on from the start of
    // plane 0.
    EXPECT_EQ(alpha, colour + 3 * record->inPlaneBytes);

    std::unique_ptr<imaging::ImageDecoder> decoder;
    ASSERT_EQ(imaging::ImageDecoder::Open(path, {}, decoder), imaging::ImagingStatus::Ok);
    std::vector<uint8_t> reference(21 * 9 * 4);
    ASSERT_EQ(decoder->CopyPixels({0, 0, 21, 9}, imaging::PixelFormat::Format32bppBGRA, 21 * 4,
                                  reference.size(), reference.data()),
              imaging::ImagingStatus::Ok);
    int mismatches = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 21; ++x)
        {
            // The reference is BGRA while planes 0..3 hold R, G, B and A, so each sample is
            // compared to bgra[2], [1], [0] and [3].
            const uint8_t* bgra = &reference[(y * 21 + x) * 4];
            const uint8_t* at = colour + y * record->inRowBytes + x;
            mismatches += at[0] != bgra[2] || at[record->inPlaneBytes] != bgra[1] ||
                          at[2 * record->inPlaneBytes] != bgra[0] || at[3 * record->inPlaneBytes] != bgra[3];
        }
    EXPECT_EQ(mismatches, 0);
}

// A file changed since its admission is refused at its load: the report keeps the decoder's reason,
// as the admission's reading would have given it, rather than a bare failure.
TEST_F(HostTest, ALoadRefusalKeepsItsReason)
{
    const struct
    {
        const char* name;
        std::function<void(const std::string&)> replace;
        ImageLoadError code;
    } cases[] = {
        {"a frame beyond its budget",
         [](const std::string& path)
         {
             fixtures::WriteJpeg(path, {.arithmetic = true});
             // The JPEG declares 30000x30000, so the load refuses it as over the memory budget.
             fixtures::DeclareJpegSize(path, 30000, 30000);
         },
         ImageLoadOverMemoryBudget},
        {"no image at all",
         [](const std::string& path) { fixtures::WriteBytes(path, std::vector<uint8_t>(600, 7)); },
         ImageLoadFileFormat},
        {"cut short",
         [](const std::string& path)
         {
             std::vector<uint8_t> bytes = fixtures::ReadBytes(path);
             bytes.resize(bytes.size() / 2);
             fixtures::WriteBytes(path, bytes);
         },
         ImageLoadOk}, // the report's general text
    };
    for (const auto& refused : cases)
    {
        SCOPED_TRACE(refused.name);
        const std::string path = Jpeg("changed.jpg", 64, 64, false);
        ImageHost host(&factory_);
        ASSERT_EQ(host.AddImageFile(path), ImageLoadOk);
        // The file is replaced after admission, so admission accepts it and only the load refuses
        // it.
        refused.replace(path);
        ASSERT_TRUE(host.Buffer().Allocate());
        host.SelectImage(0);
        host.EnableImageLoading(true);
        RequestWhole(host, 64, 64);
        EXPECT_FALSE(host.ImageLoaded());
        // A failed load reports false from GetLoadProgress, the same as a finished one; only
        // ImageLoaded tells the two apart.
        EXPECT_FALSE(host.GetLoadProgress(nullptr)) << "failed";
        EXPECT_EQ(host.Images()[0]->loadError.load(), refused.code);
    }
}

// The decoder reads a long progressive file's scans before any row comes: the pump turns there too,
// and a stop asked there ends the load at once. It is no failure: the next load reads it whole.
TEST_F(HostTest, AStopReachesTheDecoderBeforeItsFirstRowAndIsNoFailure)
{
    const std::string path = scratch_.File("progressive.jpg");
    fixtures::WriteJpeg(path, {.width = 64, .height = 4096, .components = 1, .progressive = true});
    ImageHost host(&factory_);
    ASSERT_EQ(host.AddImageFile(path), ImageLoadOk);
    ASSERT_TRUE(host.Buffer().Allocate());
    host.SelectImage(0);
    host.EnableImageLoading(true);
    RequestWhole(host, 64, 4096);
    ASSERT_TRUE(host.ImageLoaded());

    // Selected again, it is decoded again from its working copy: every turn of the pump is the
    // decoder's, and the stop comes at the second.
    host.SelectImage(0);
    std::vector<double> seen;
    host.SetEventPump(
        [&]
        {
            double progress = -1;
            host.GetLoadProgress(&progress);
            seen.push_back(progress);
            if (seen.size() == 2)
                host.EnableImageLoading(false);
        });
    RequestWhole(host, 64, 4096);
    EXPECT_EQ(seen, (std::vector<double>{0, 0}))
        << "nothing is read once the stop is asked, and no row had come";
    EXPECT_FALSE(host.ImageLoaded());
    // A stopped load still counts as pending, and loadError stays ImageLoadOk.
    EXPECT_TRUE(host.GetLoadProgress(nullptr)) << "still to be loaded, not failed";
    EXPECT_EQ(host.Images()[0]->loadError.load(), ImageLoadOk);

    // The pump is cleared so the final load runs without the stop.
    host.SetEventPump({});
    host.EnableImageLoading(true);
    RequestWhole(host, 64, 4096);
    EXPECT_TRUE(host.ImageLoaded());
}

// A step away from the image stops its load without waiting for it, until an image is selected.
TEST_F(HostTest, AStepAwayStopsTheCurrentLoadUntilAnImageIsSelected)
{
    const std::string path = Jpeg("tall.jpg", 64, 2000, false);
    ImageHost host(&factory_);
    ASSERT_EQ(host.AddImageFile(path), ImageLoadOk);
    ASSERT_TRUE(host.Buffer().Allocate());
    host.SelectImage(0);
    host.EnableImageLoading(true);
    int pumps = 0;
    host.SetEventPump(
        [&]
        {
            // The stop comes at the second turn, and a count of exactly 2 shows the pump turned no
            // more after it.
            if (++pumps == 2)
                host.StopCurrentLoad();
        });
    RequestWhole(host, 64, 2000);
    EXPECT_EQ(pumps, 2);
    EXPECT_FALSE(host.ImageLoaded());
    EXPECT_TRUE(host.GetLoadProgress(nullptr)) << "not failed";

    // Selecting the image ends the stop, so this request loads it whole.
    host.SelectImage(0);
    RequestWhole(host, 64, 2000);
    EXPECT_TRUE(host.ImageLoaded());
}
