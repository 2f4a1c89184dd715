// A file whose header declares far more pixels than it holds is refused when it is opened, before
// anyone reserves memory for the frame; a file that holds its pixels, however well they compress,
// still opens.

#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace imaging
{
namespace
{
using testing::ScratchFolder;

constexpr uint16_t kDeclaredSide = 30000;

ImagingStatus Open(const std::string& path)
{
    std::unique_ptr<ImageDecoder> decoder;
    return ImagingFactory().CreateDecoderFromFilename(path, decoder);
}

TEST(DeclaredSize, FilesHoldingFarFewerPixelsThanDeclaredAreRefusedWhenOpened)
{
    auto png = [](bool interlaced)
    {
        return [interlaced](const std::string& path)
        {
            testing::PngFixture fixture;
            fixture.width = 1;
            fixture.height = 1;
            fixture.interlaced = interlaced;
            testing::WritePng(path, fixture);
        };
    };
    auto jpeg = [](bool progressive)
    {
        return [progressive](const std::string& path)
        {
            testing::JpegFixture fixture;
            fixture.progressive = progressive;
            testing::WriteJpeg(path, fixture);
        };
    };
    auto tiff = [](uint16_t compression, uint32_t rowsPerStrip)
    {
        return [compression, rowsPerStrip](const std::string& path, uint32_t side)
        {
            testing::TiffFixture fixture;
            fixture.width = side;
            fixture.height = side;
            fixture.compression = compression;
            fixture.rowsPerStrip = rowsPerStrip;
            fixture.writtenRows = 2;
            testing::WriteTiff(path, fixture);
        };
    };
    const struct
    {
        const char* name;
        std::function<void(const std::string&)> make;
        std::function<void(const std::string&)> declare;
    } cases[] = {
        {"PNG", png(false),
         [](const std::string& path) { testing::DeclarePngSize(path, kDeclaredSide, kDeclaredSide); }},
        {"interlaced PNG", png(true),
         [](const std::string& path) { testing::DeclarePngSize(path, kDeclaredSide, kDeclaredSide); }},
        {"baseline JPEG", jpeg(false),
         [](const std::string& path) { testing::DeclareJpegSize(path, kDeclaredSide, kDeclaredSide); }},
        {"progressive JPEG", jpeg(true),
         [](const std::string& path) { testing::DeclareJpegSize(path, kDeclaredSide, kDeclaredSide); }},
        // Two rows written where the tags declare the rest: one short strip, or strips without bytes.
        {"TIFF of one strip", [&](const std::string& path) { tiff(1, 2)(path, 2); },
         [&](const std::string& path) { tiff(1, kDeclaredSide)(path, kDeclaredSide); }},
        {"LZW TIFF of one strip", [&](const std::string& path) { tiff(5, 2)(path, 2); },
         [&](const std::string& path) { tiff(5, 64)(path, kDeclaredSide); }},
        {"TIFF of missing strips", [&](const std::string& path) { tiff(1, 1)(path, 2); },
         [&](const std::string& path) { tiff(1, 1)(path, kDeclaredSide); }},
    };
    for (const auto& declared : cases)
    {
        SCOPED_TRACE(declared.name);
        ScratchFolder folder;
        const std::string path = folder.File("image");
        declared.make(path);
        EXPECT_EQ(Open(path), ImagingStatus::Ok) << "as written, the file holds its pixels";
        declared.declare(path);
        EXPECT_EQ(Open(path), ImagingStatus::Failed);
    }
}

TEST(DeclaredSize, LargeImagesOfOneColourStillOpen)
{
    for (const bool progressive : {false, true})
    {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        ScratchFolder folder;
        const std::string path = folder.File("grey.jpg");
        testing::JpegFixture fixture;
        fixture.width = 4096;
        fixture.height = 4096;
        fixture.components = 1;
        fixture.progressive = progressive;
        fixture.pixels.assign(size_t{fixture.width} * fixture.height, 128);
        testing::WriteJpeg(path, fixture);
        EXPECT_EQ(Open(path), ImagingStatus::Ok);
    }
}

} // namespace
} // namespace imaging
