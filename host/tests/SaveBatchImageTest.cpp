/*
 * Tests SaveBatchImage, which writes a decoded buffer back over the original image file. Make
 * builds a JPEG or TIFF carrying a profile and metadata, copies it to a working copy, reads the
 * copy's information and decodes the copy into a buffer in the writer's output layout. Each test
 * then either saves that buffer and decodes the written file to compare container, pixel format,
 * resolution, profile, metadata, pixels and TIFF compression, or checks that a refused save leaves
 * the original's bytes and the folder as they were.
 */
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

#include "host/SaveBatchImage.h"
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/tests/ImagingFixtures.h"

namespace
{

namespace fixtures = imaging::testing;
using imaging::PixelFormat;

struct ImageCase
{
    const char* label;
    imaging::ContainerFormat container;
    int channels;
    int bytesPerSample;
};

// An image file with a profile and metadata, its working copy, and its pixels as decoded from
// the copy into a buffer laid out as the writer lays it out.
class SaveBatchImageTest : public ::testing::Test
{
protected:
    // Make may run more than once in a test, each call replacing the file, working copy and buffer
    // of the one before.
    void Make(const ImageCase& c, uint32_t width = 40, uint32_t height = 30)
    {
        path = scratch.File(c.container == imaging::ContainerFormat::Tiff ? "photo.tif" : "photo.jpg");
        icc = fixtures::MakeProfile(c.channels == 1);
        if (c.container == imaging::ContainerFormat::Tiff)
        {
            fixtures::TiffFixture tiff;
            tiff.width = width;
            tiff.height = height;
            tiff.samplesPerPixel = uint16_t(c.channels);
            // TIFF photometric 1 is grey with black as zero, and 2 is RGB.
            tiff.photometric = c.channels == 1 ? 1 : 2;
            tiff.bitsPerSample = uint16_t(8 * c.bytesPerSample);
            tiff.icc = icc;
            tiff.dpi = 240;
            tiff.dpiY = verticalDpi;
            fixtures::WriteTiff(path, tiff);
        }
        else
        {
            fixtures::JpegFixture jpeg;
            jpeg.width = width;
            jpeg.height = height;
            jpeg.components = c.channels;
            jpeg.icc = icc;
            fixtures::WriteJpeg(path, jpeg);
        }
        fixtures::AddMetadata(path, {});
        workingCopy = scratch.File("working-copy");
        // std::filesystem::copy_file fails when the destination exists, and a second Make finds
        // the previous round's working copy.
        std::filesystem::remove(workingCopy);
        std::filesystem::copy_file(path, workingCopy);
        original = fixtures::ReadBytes(path);

        copy = ReadWorkingCopyInfo(factory, workingCopy);
        image.width = copy.width;
        image.height = copy.height;
        image.layout = {c.channels, c.bytesPerSample, false};
        // Dereferenced without a check, so each layout the tests use must have an output pixel
        // format.
        format = *OutputPixelFormat(image.layout);
        // Decode reads image.RowBytes and format, so both must be set first.
        pixels = Decode(workingCopy);
        image.pixels = pixels.data();
        image.bufferBytes = pixels.size();
    }

    std::vector<uint8_t> Decode(const std::string& file)
    {
        std::unique_ptr<imaging::ImageDecoder> decoder;
        EXPECT_EQ(factory.CreateDecoderFromFilename(file, decoder), imaging::ImagingStatus::Ok);
        const uint64_t rowBytes = image.RowBytes();
        std::vector<uint8_t> rows(rowBytes * image.height);
        EXPECT_EQ(decoder->CopyPixels({0, 0, int32_t(image.width), int32_t(image.height)}, format,
                                      uint32_t(rowBytes), rows.size(), rows.data()),
                  imaging::ImagingStatus::Ok);
        return rows;
    }

    // Compares the file's bytes with those Make read, so it is meaningful only after Make.
    void ExpectOriginalUntouched() const
    {
        EXPECT_EQ(fixtures::ReadBytes(path), original);
        // Nothing but the image and its working copy is left in the folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Path()), {}), 2);
    }

    float verticalDpi = 0; // the TIFF's vertical resolution where it differs
    fixtures::ScratchFolder scratch;
    imaging::ImagingFactory factory;
    std::string path;
    std::string workingCopy;
    std::vector<uint8_t> icc;
    std::vector<uint8_t> original;
    WorkingCopyInfo copy;
    OutputImage image;
    PixelFormat format{};
    std::vector<uint8_t> pixels;
};

// A scanner's or fax's file whose pixels are not square keeps each resolution on its own axis.
TEST_F(SaveBatchImageTest, ResolutionsThatDifferComeBackUnswapped)
{
    verticalDpi = 300;
    Make({"RGB TIFF", imaging::ContainerFormat::Tiff, 3, 1});
    // The save replaces the file at path, while the working copy stays for comparison.
    ASSERT_EQ(SaveBatchImage(factory, path, workingCopy, copy, image), SaveOutcome::Written);
    std::unique_ptr<imaging::ImageDecoder> written;
    ASSERT_EQ(factory.CreateDecoderFromFilename(path, written), imaging::ImagingStatus::Ok);
    EXPECT_DOUBLE_EQ(written->GetResolution().dpiX, 240);
    EXPECT_DOUBLE_EQ(written->GetResolution().dpiY, 300);
}

TEST_F(SaveBatchImageTest, WritesTheBufferInTheWorkingCopysContainerWithItsProfileAndMetadata)
{
    const ImageCase cases[] = {
        {"RGB JPEG", imaging::ContainerFormat::Jpeg, 3, 1},
        {"grey JPEG", imaging::ContainerFormat::Jpeg, 1, 1},
        {"16-bit RGB TIFF", imaging::ContainerFormat::Tiff, 3, 2},
        {"16-bit grey TIFF", imaging::ContainerFormat::Tiff, 1, 2},
    };
    for (const ImageCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        Make(c);
        // A dark band across the middle stands for the filter's work.
        for (uint32_t y = 10; y < 20; ++y)
            std::fill_n(pixels.begin() + y * image.RowBytes(), image.RowBytes(), 0);
        // isJpeg is an optional output that reports whether the written container is JPEG.
        bool isJpeg = false;
        ASSERT_EQ(SaveBatchImage(factory, path, workingCopy, copy, image, &isJpeg), SaveOutcome::Written);
        EXPECT_EQ(isJpeg, c.container == imaging::ContainerFormat::Jpeg);

        std::unique_ptr<imaging::ImageDecoder> written;
        ASSERT_EQ(factory.CreateDecoderFromFilename(path, written), imaging::ImagingStatus::Ok);
        EXPECT_EQ(written->Container(), c.container);
        EXPECT_EQ(written->GetPixelFormat(), format);
        EXPECT_EQ(written->GetResolution().dpiX, copy.dpiX);
        ASSERT_EQ(written->ColourContexts().size(), 1u);
        EXPECT_EQ(written->ColourContexts()[0].Bytes(), icc);
        EXPECT_EQ(fixtures::ReadMetadataItems(path), fixtures::ReadMetadataItems(workingCopy));
        const std::vector<uint8_t> back = Decode(path);
        // JPEG is lossy, so its samples may differ by up to 8; TIFF must come back exact.
        const int tolerance = c.container == imaging::ContainerFormat::Jpeg ? 8 : 0;
        int worst = 0;
        // The loop steps one sample at a time and compares only each sample's last byte.
        for (size_t i = 0; i < back.size(); i += size_t(c.bytesPerSample))
            worst = std::max(
                worst, std::abs(int(back[i + c.bytesPerSample - 1]) - int(pixels[i + c.bytesPerSample - 1])));
        EXPECT_LE(worst, tolerance);
        if (c.container == imaging::ContainerFormat::Tiff)
        {
            // Tag 259 is the TIFF Compression tag.
            const std::optional<imaging::MetadataValue> compression =
                written->QueryMetadata("/ifd/{ushort=259}");
            ASSERT_TRUE(compression && std::holds_alternative<uint16_t>(*compression));
            EXPECT_EQ(std::get<uint16_t>(*compression), COMPRESSION_LZW);
        }
    }
}

TEST_F(SaveBatchImageTest, AFailureLeavesTheFileAsItWas)
{
    Make({"RGB JPEG", imaging::ContainerFormat::Jpeg, 3, 1});

    // An output the acquired buffer cannot hold is not written.
    OutputImage tooLarge = image;
    // One byte short of the row bytes times the height the writer needs.
    tooLarge.bufferBytes = image.RowBytes() * image.height - 1;
    EXPECT_EQ(SaveBatchImage(factory, path, workingCopy, copy, tooLarge), SaveOutcome::EncodingFailed);
    OutputImage huge = image;
    // Each side is 0x80000000, one past the largest 32-bit signed value.
    huge.width = huge.height = 0x80000000u;
    EXPECT_EQ(SaveBatchImage(factory, path, workingCopy, copy, huge), SaveOutcome::EncodingFailed);
    ExpectOriginalUntouched();

    // Write-protected: the user may retry.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_EQ(SaveBatchImage(factory, path, workingCopy, copy, image), SaveOutcome::CannotOpen);
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ExpectOriginalUntouched();
}

// A full disk, simulated by a file-size limit in a child process.
TEST_F(SaveBatchImageTest, AFullDiskLeavesTheFileAsItWas)
{
    Make({"16-bit RGB TIFF", imaging::ContainerFormat::Tiff, 3, 2}, 64, 64);
    // Done in a child so the size limit does not bind the test process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes is well under the 64 × 64 × 3 × 2 = 24576 bytes of pixels.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit ends the child without running exit handlers or destructors, and its status is 0
        // only if the save reported EncodingFailed.
        _exit(SaveBatchImage(factory, path, workingCopy, copy, image) == SaveOutcome::EncodingFailed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ExpectOriginalUntouched();
}

} // namespace
