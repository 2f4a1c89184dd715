#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

#include "host/tests/WriterTestSupport.h"
#include "host/tests/WrittenImageChecks.h"
#include "platform/imaging/ImageDecoder.h"

namespace
{

using imaging::PixelFormat;

class WriterEndToEndTest : public WriterTest
{
protected:
    // Writes the one open image with a bright point at (40, 40): brighter around the point, as it
    // was far from it (within the point's faint reach and, for a JPEG, its second encoding), with
    // its metadata, profile and pixel format.
    void ExpectWrittenWithPoint(const std::string& path, PixelFormat format, int farTolerance)
    {
        const fixtures::MetadataItems metadata = fixtures::ReadMetadataItems(path);
        const std::vector<uint8_t> profile = ProfileOf(path);
        const std::vector<uint8_t> before = Rgb8(path);

        ASSERT_TRUE(WriteWithPoint(path));

        const Change change = Compare(before, Rgb8(path), 240, 40, 40);
        EXPECT_GT(change.nearPoint, 10.0);
        EXPECT_LE(change.farAway, farTolerance);
        EXPECT_FALSE(metadata.exif.empty() || metadata.iptc.empty() || metadata.xmp.empty());
        EXPECT_EQ(fixtures::ReadMetadataItems(path), metadata);
        EXPECT_FALSE(profile.empty());
        EXPECT_EQ(ProfileOf(path), profile);
        std::unique_ptr<imaging::ImageDecoder> written;
        ASSERT_EQ(factory_.CreateDecoderFromFilename(path, written), imaging::ImagingStatus::Ok);
        EXPECT_EQ(written->GetPixelFormat(), format);
    }

    // Writes the one open image with a bright point at (40, 40); the run's result. `whileHeld` runs
    // once the run has finished, before the writer lets the shared buffer go.
    bool WriteWithPoint(
        const std::string& path, const std::function<void()>& whileHeld = [] {})
    {
        Open({path});
        SetBrightPoint(40, 40);
        std::unique_ptr<WriterRun> run = MakeRun();
        EXPECT_EQ(RunToStop(*run, run->Start()), WriterRun::Next::Finished);
        const bool result = run->GetResult();
        run.reset();
        whileHeld();
        callbacks.releaseImageBuffer();
        return result;
    }
};

TEST_F(WriterEndToEndTest, JpegChangesAroundThePointAndKeepsMetadataAndProfile)
{
    ExpectWrittenWithPoint(Jpeg("photo.jpg", 240, 200), PixelFormat::Format24bppRGB, JpegGenerationTolerance);
}

TEST_F(WriterEndToEndTest, SixteenBitTiffIsWrittenWithLzwAtItsDepth)
{
    const std::string path = scratch_.File("deep.tif");
    fixtures::TiffFixture tiff;
    tiff.width = 240;
    tiff.height = 200;
    tiff.bitsPerSample = 16;
    tiff.compression = COMPRESSION_LZW;
    tiff.icc = fixtures::MakeProfile(false);
    fixtures::WriteTiff(path, tiff);
    fixtures::AddMetadata(path, {});
    ExpectWrittenWithPoint(path, PixelFormat::Format48bppRGB, 2);
    std::unique_ptr<imaging::ImageDecoder> written;
    ASSERT_EQ(factory_.CreateDecoderFromFilename(path, written), imaging::ImagingStatus::Ok);
    const std::optional<imaging::MetadataValue> compression = written->QueryMetadata("/ifd/{ushort=259}");
    ASSERT_TRUE(compression && std::holds_alternative<uint16_t>(*compression));
    EXPECT_EQ(std::get<uint16_t>(*compression), COMPRESSION_LZW);
}

TEST_F(WriterEndToEndTest, GreyIsFilteredAsRgbAndWrittenGrey)
{
    const std::string path = scratch_.File("grey.jpg");
    fixtures::JpegFixture jpeg;
    jpeg.width = 200;
    jpeg.height = 160;
    jpeg.components = 1;
    fixtures::WriteJpeg(path, jpeg);
    const std::vector<uint8_t> before = Rgb8(path);

    ASSERT_TRUE(WriteWithPoint(path));

    std::unique_ptr<imaging::ImageDecoder> written;
    ASSERT_EQ(factory_.CreateDecoderFromFilename(path, written), imaging::ImagingStatus::Ok);
    EXPECT_EQ(written->GetPixelFormat(), PixelFormat::Format8bppGray);
    EXPECT_GT(Compare(before, Rgb8(path), 200, 40, 40).nearPoint, 10.0);
}

// 17 MB of samples: admitted on its header alone, before its file is proven to hold them, it does
// not grow the shared buffer, and the writer writes it from memory of its own. Once the writer lets
// the buffer go, the buffer grows for the frame the write's load proved.
TEST_F(WriterEndToEndTest, AnImageLargerThanTheSharedBufferIsWrittenFromMemoryOfItsOwn)
{
    constexpr uint64_t kBufferBytes = uint64_t{1} << 20;
    host.Buffer().Reserve(kBufferBytes);
    const std::string path = Tiff("large.tif", 1700, 1700, 16);
    // Read from a copy: reading the file itself would prove it before its admission.
    const std::string copy = scratch_.File("copy.tif");
    std::filesystem::copy_file(path, copy);
    const std::vector<uint8_t> before = Rgb8(copy);
    ASSERT_TRUE(WriteWithPoint(path, [&] { EXPECT_EQ(host.Buffer().Capacity(), kBufferBytes); }));
    EXPECT_GT(Compare(before, Rgb8(path), 1700, 40, 40).nearPoint, 10.0);
    EXPECT_EQ(host.Buffer().Capacity(), host.Images()[0]->neededBufferBytes);
}

// A full disk, simulated by a file-size limit, that stops the rows of a large image on their way
// or, for a small one whose bytes all wait in the file's buffer, its commit. The child does all
// the work: threads do not survive a fork, so nothing that starts one runs in the parent first.
TEST_F(WriterEndToEndTest, AFailedWriteLeavesTheFileAndReportsIt)
{
    const struct
    {
        const char* name;
        std::string path;
        rlim_t fileSizeLimit;
    } cases[] = {
        {"the rows", Tiff("deep.tif", 240, 200, 16), 16384},
        {"the commit", Jpeg("small.jpg", 16, 12, false), 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> original = fixtures::ReadBytes(c.path);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // The working copy is made by the first load, before the disk fills.
            Open({c.path});
            SetBrightPoint(8, 6);
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            std::unique_ptr<WriterRun> run = MakeRun();
            const WriterRun::Next next = RunToStop(*run, run->Start());
            // The image is given up before the run goes on.
            const bool told = next == WriterRun::Next::WaitForUser &&
                              run->GetErrorState() == WriterRun::WritingFailed &&
                              run->GetUnwrittenImages() == std::vector<int32_t>{0};
            const bool finished = told && run->Acknowledge() == WriterRun::Next::Finished;
            _exit(finished && !run->GetResult() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(fixtures::ReadBytes(c.path), original);
    }
    // No new file is left beside the images.
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.Path()))
        EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases),
                                [&](const auto& c) { return entry.path() == c.path; }) ||
                    entry.path().filename() == "tmp")
            << entry.path();
}

} // namespace
