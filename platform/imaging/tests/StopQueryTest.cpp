// A decoder's caller stops its open and reads through the stop query: the decode ends as Stopped at
// the question that said so, asking nothing more.
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/tests/ChildProcess.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <tiffio.h>

namespace imaging
{
namespace
{

using testing::ScratchFolder;

// Answers false until its stopAt-th question, true from then on; counts the questions.
StopQuery CountingStop(int& asked, int stopAt)
{
    return [&asked, stopAt] { return ++asked >= stopAt; };
}

// Opens the file and reads every row, as the load does; the status of the first step that fails.
// beforeFirstRow: how many questions came before the first row.
ImagingStatus OpenAndReadAll(const std::string& path, const ImagingLimits& limits, const StopQuery& stop,
                             const int& asked, int* beforeFirstRow = nullptr)
{
    std::unique_ptr<ImageDecoder> decoder;
    const ImagingStatus opened = ImageDecoder::Open(path, limits, decoder, FrameCheck::Prove, stop);
    if (opened != ImagingStatus::Ok)
        return opened;
    const PixelRect whole{0, 0, int32_t(decoder->UprightWidth()), int32_t(decoder->UprightHeight())};
    bool first = true;
    return decoder->ReadUpright(whole, PixelFormat::Format24bppRGB,
                                [&](const UprightRun&)
                                {
                                    if (first && beforeFirstRow != nullptr)
                                        *beforeFirstRow = asked;
                                    first = false;
                                    return true;
                                });
}

struct LongDecode
{
    const char* name;
    std::function<void(const std::string&)> write;
    // Every scan is read, or every strip decoded for the proof, before the first row, asking as it goes.
    bool askingBeforeRows;
    ImagingLimits limits{};
};

// A frame that must be proven, in every open, before its rows are read.
ImagingLimits ProvingEveryFrame()
{
    ImagingLimits limits;
    limits.maxUnprovenFrameBytes = 0;
    return limits;
}

TEST(StopQuery, AStopEndsALongOpenOrReadAtOnceAsStopped)
{
    const LongDecode decodes[] = {
        {"progressive JPEG, its scans read before the first row",
         [](const std::string& path)
         { testing::WriteJpeg(path, {.width = 96, .height = 1024, .progressive = true}); },
         true},
        {"interlaced PNG, row after row of its passes",
         [](const std::string& path)
         {
             testing::PngFixture png;
             png.width = 96;
             png.height = 512;
             png.interlaced = true;
             testing::WritePng(path, png);
         },
         false},
        {"PNG, row after row",
         [](const std::string& path)
         {
             testing::PngFixture png;
             png.width = 96;
             png.height = 512;
             testing::WritePng(path, png);
         },
         false},
        {"LZW TIFF, strip after strip",
         [](const std::string& path)
         {
             testing::TiffFixture tiff;
             tiff.width = 96;
             tiff.height = 512;
             tiff.compression = COMPRESSION_LZW;
             tiff.rowsPerStrip = 4;
             testing::WriteTiff(path, tiff);
         },
         false},
        {"JPEG TIFF, strip after strip, each one's codes decoded again to hear every warning",
         [](const std::string& path)
         {
             testing::TiffFixture tiff;
             tiff.width = 256;
             tiff.height = 256;
             tiff.photometric = PHOTOMETRIC_YCBCR;
             tiff.compression = COMPRESSION_JPEG;
             tiff.rowsPerStrip = 64;
             testing::WriteTiff(path, tiff);
         },
         false},
        {"tiled TIFF, tile after tile",
         [](const std::string& path)
         {
             testing::TiffFixture tiff;
             tiff.width = 256;
             tiff.height = 256;
             tiff.tileSide = 16;
             testing::WriteTiff(path, tiff);
         },
         false},
        {"zstd TIFF, each strip decoded for the proof before the first row is read",
         [](const std::string& path)
         {
             testing::TiffFixture tiff;
             tiff.width = 96;
             tiff.height = 512;
             tiff.compression = COMPRESSION_ZSTD; // no known floor of coded bytes
             tiff.rowsPerStrip = 4;
             testing::WriteTiff(path, tiff);
         },
         true, ProvingEveryFrame()},
    };
    ASSERT_TRUE(TIFFIsCODECConfigured(COMPRESSION_ZSTD));
    for (const LongDecode& decode : decodes)
    {
        SCOPED_TRACE(decode.name);
        ScratchFolder folder;
        // A file of its own for each open: one proven before would not be proven again.
        int files = 0;
        auto written = [&]
        {
            const std::string path = folder.File("long" + std::to_string(++files));
            decode.write(path);
            return path;
        };

        int total = 0, beforeFirstRow = 0;
        ASSERT_EQ(OpenAndReadAll(written(), decode.limits,
                                 CountingStop(total, std::numeric_limits<int>::max()), total,
                                 &beforeFirstRow),
                  ImagingStatus::Ok);
        ASSERT_GT(total, 20) << "the decode asks as it goes";
        if (decode.askingBeforeRows)
        {
            EXPECT_GT(beforeFirstRow, 10);
        }

        // The first question, one among those before the first row, one halfway and the last.
        for (const int stopAt : {1, beforeFirstRow / 2 + 1, total / 2, total})
        {
            SCOPED_TRACE(stopAt);
            int asked = 0;
            EXPECT_EQ(OpenAndReadAll(written(), decode.limits, CountingStop(asked, stopAt), asked),
                      ImagingStatus::Stopped);
            EXPECT_EQ(asked, stopAt);
        }
    }
}

// The peak of this process's resident memory so far, in KiB.
long PeakResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// An interlaced PNG's band is taken before the first pass and only the passes write it: a stop at
// the first question leaves its 64 MiB untouched, as filling it first would be a long step that asks
// no stop. Measured in a child, against the child's own peak before the decode.
TEST(StopQuery, AStopAtTheFirstQuestionLeavesTheInterlacedBandUntouched)
{
    ScratchFolder folder;
    const std::string path = folder.File("wide.png");
    testing::PngFixture png;
    png.width = 8192; // 72 MiB of RGB: more than the band holds
    png.height = 3072;
    png.interlaced = true;
    testing::WritePng(path, png);
    const std::string grownFile = folder.File("grown");
    const testing::ChildOutcome child = testing::RunInChild(
        [&]
        {
            const long before = PeakResidentKilobytes();
            int asked = 0;
            const ImagingStatus status = OpenAndReadAll(path, {}, CountingStop(asked, 1), asked);
            std::ofstream(grownFile) << PeakResidentKilobytes() - before;
            return status == ImagingStatus::Stopped && asked == 1 ? 0 : 1;
        });
    EXPECT_EQ(child.exitCode, 0) << "the decode stops at its first question";
    long grownKilobytes = -1;
    std::ifstream(grownFile) >> grownKilobytes;
    EXPECT_GE(grownKilobytes, 0);
    EXPECT_LT(grownKilobytes, 16 * 1024) << "KiB more at the peak";
}

} // namespace
} // namespace imaging
