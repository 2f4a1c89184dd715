// A decoder's caller stops its open and reads through the stop query: the decode ends as Stopped at
// the question that said so, asking nothing more.
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/tests/ImagingFixtures.h"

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
ImagingStatus OpenAndReadAll(const std::string& path, const StopQuery& stop, const int& asked,
                             int* beforeFirstRow = nullptr)
{
    std::unique_ptr<ImageDecoder> decoder;
    const ImagingStatus opened = ImageDecoder::Open(path, {}, decoder, FrameCheck::Prove, stop);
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
    bool scansFirst; // every scan is read before the first row, asking as it goes
};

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
    };
    for (const LongDecode& decode : decodes)
    {
        SCOPED_TRACE(decode.name);
        ScratchFolder folder;
        const std::string path = folder.File("long");
        decode.write(path);

        int total = 0, beforeFirstRow = 0;
        ASSERT_EQ(OpenAndReadAll(path, CountingStop(total, std::numeric_limits<int>::max()), total,
                                 &beforeFirstRow),
                  ImagingStatus::Ok);
        ASSERT_GT(total, 20) << "the decode asks as it goes";
        if (decode.scansFirst)
        {
            EXPECT_GT(beforeFirstRow, 10);
        }

        // The first question, one among those before the first row, one halfway and the last.
        for (const int stopAt : {1, beforeFirstRow / 2 + 1, total / 2, total})
        {
            SCOPED_TRACE(stopAt);
            int asked = 0;
            EXPECT_EQ(OpenAndReadAll(path, CountingStop(asked, stopAt), asked), ImagingStatus::Stopped);
            EXPECT_EQ(asked, stopAt);
        }
    }
}

} // namespace
} // namespace imaging
