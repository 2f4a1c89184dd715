// A frame of several scans whose DC coefficients one component never received is not in the file,
// at any size: libjpeg would give that component as flat grey without a warning. Refused as damaged
// in a JPEG file and in a JPEG strip, whether its frame needs a proof or not; every frame that sends
// them, in any order and coding, opens.

#include "platform/imaging/tests/ImagingFixtures.h"
#include "platform/imaging/tests/JpegInEitherContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace imaging
{
namespace
{
using testing::JpegContainer;
using testing::JpegFixture;

// Ends the stream before its last scan.
void DropLastScan(const std::string& path)
{
    std::vector<uint8_t> bytes = testing::ReadBytes(path);
    const std::vector<uint8_t> startOfScan{0xFF, 0xDA};
    bytes.erase(std::find_end(bytes.begin(), bytes.end(), startOfScan.begin(), startOfScan.end()),
                bytes.end());
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    testing::WriteBytes(path, bytes);
}

JpegFixture Sized(JpegFixture fixture, uint32_t width, uint32_t height)
{
    fixture.width = width;
    fixture.height = height;
    return fixture;
}

struct Coding
{
    const char* name;
    JpegFixture fixture;
};

// The last scan of each sends the DC coefficients of one component or more, and no other scan does.
const Coding kLastScanSendsDc[] = {
    {"progressive, its DC scan last", {.components = 1, .progressive = true, .acScanFirst = true}},
    {"progressive colour, its DC scan last", {.components = 3, .progressive = true, .acScanFirst = true}},
    {"arithmetic progressive, its DC scan last",
     {.components = 1, .progressive = true, .acScanFirst = true, .arithmetic = true}},
    {"sequential, a scan for each component", {.components = 3, .scanPerComponent = true}},
};

TEST(JpegIncompleteFrame, AFrameWithoutAComponentsDcIsRefusedAtAnySize)
{
    // Small enough to open unproven, and large enough to need a proof, as a photo of 1600 × 1200 and
    // one of 3000 × 2000 are with the default limits.
    ImagingLimits limits;
    limits.maxUnprovenFrameBytes = 64 * 1024;
    const std::pair<uint32_t, uint32_t> sizes[] = {{128, 96}, {512, 384}};
    testing::ScratchFolder folder;
    for (const Coding& coding : kLastScanSendsDc)
        for (const auto& [width, height] : sizes)
            for (const JpegContainer container : {JpegContainer::File, JpegContainer::TiffStrip})
            {
                // The strips these fixtures write are grey.
                if (container == JpegContainer::TiffStrip && coding.fixture.components != 1)
                    continue;
                SCOPED_TRACE(std::string(coding.name) + ", " + std::to_string(width) + " × " +
                             std::to_string(height) + ", " + testing::NameOf(container));
                const std::string stream = folder.File("stream.jpg");
                testing::WriteJpeg(stream, Sized(coding.fixture, width, height));
                const std::string path = folder.File("image");
                testing::WriteGreyJpeg(path, container, testing::ReadBytes(stream), width, height);
                ASSERT_EQ(testing::DecodeEveryRow(path, limits).status, ImagingStatus::Ok) << "whole";
                DropLastScan(stream);
                testing::WriteGreyJpeg(path, container, testing::ReadBytes(stream), width, height);
                EXPECT_EQ(testing::DecodeEveryRow(path, limits).status, ImagingStatus::Failed);
            }
}

// Each strip of a TIFF is a frame of its own, checked by one decoder: a second strip whose
// component's DC no scan sends is refused, though the first strip sent it.
TEST(JpegIncompleteFrame, AStripWithoutItsDcIsRefusedAfterOneWithIt)
{
    testing::ScratchFolder folder;
    const std::string stream = folder.File("stream.jpg");
    testing::WriteJpeg(stream, Sized(kLastScanSendsDc[0].fixture, 64, 32));
    const std::vector<uint8_t> whole = testing::ReadBytes(stream);
    DropLastScan(stream);
    const std::vector<uint8_t> withoutDc = testing::ReadBytes(stream);
    const std::string path = folder.File("strips.tif");
    for (const bool secondWhole : {true, false})
    {
        SCOPED_TRACE(secondWhole ? "both strips whole" : "the second without its DC");
        testing::WriteTiffOfStrips(path, {.width = 64,
                                          .height = 64,
                                          .rowsPerStrip = 32,
                                          .compression = COMPRESSION_JPEG,
                                          .strips = {whole, secondWhole ? whole : withoutDc}});
        EXPECT_EQ(testing::DecodeEveryRow(path, {}).status,
                  secondWhole ? ImagingStatus::Ok : ImagingStatus::Failed);
    }
}

// Every coding of several scans opens whole, unproven, with the rows of its frame.
TEST(JpegIncompleteFrame, EveryCodingOfSeveralScansOpens)
{
    const Coding codings[] = {
        {"progressive", {.components = 1, .progressive = true}},
        {"progressive colour, chroma halved", {.components = 3, .progressive = true}},
        {"progressive colour, full chroma", {.components = 3, .progressive = true, .fullChroma = true}},
        {"arithmetic progressive", {.components = 3, .progressive = true, .arithmetic = true}},
        {"progressive in 80 scans, DC in successive approximation",
         {.components = 1, .progressiveScans = 80}},
        {"progressive with restarts", {.components = 3, .progressive = true, .restartRows = 1}},
    };
    testing::ScratchFolder folder;
    auto check = [&](const Coding& coding)
    {
        for (const JpegContainer container : {JpegContainer::File, JpegContainer::TiffStrip})
        {
            if (container == JpegContainer::TiffStrip && coding.fixture.components != 1)
                continue;
            SCOPED_TRACE(std::string(coding.name) + ", " + testing::NameOf(container));
            const JpegFixture fixture = Sized(coding.fixture, 80, 56);
            const std::string stream = folder.File("stream.jpg");
            testing::WriteJpeg(stream, fixture);
            const std::string path = folder.File("image");
            testing::WriteGreyJpeg(path, container, testing::ReadBytes(stream), fixture.width,
                                   fixture.height);
            const testing::DecodedRows decoded = testing::DecodeEveryRow(path, {});
            EXPECT_EQ(decoded.status, ImagingStatus::Ok);
            EXPECT_EQ(decoded.pixels.size(), size_t{fixture.width} * fixture.height);
        }
    };
    for (const Coding& coding : codings)
        check(coding);
    for (const Coding& coding : kLastScanSendsDc)
        check(coding);
}

} // namespace
} // namespace imaging
