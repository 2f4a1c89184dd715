// Pixels read back through the decoder match what the codec wrote, in every stored layout.

#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstring>
#include <functional>

namespace imaging
{
namespace
{
using testing::PatternSample;
using testing::ScratchFolder;

using Expected = std::function<uint16_t(uint32_t x, uint32_t y, uint32_t c)>;

// One layout to check: `make` writes the file at the given path, the decoder converts it to
// `target`, and every sample read back must lie within `tolerance` of what `expected` gives for
// the pixel's image coordinates and output channel.
struct PixelCase
{
    const char* name;
    std::function<void(const std::string& path)> make;
    PixelFormat target;
    Expected expected;
    int tolerance = 0;
};

// Expected samples for a case whose output keeps the pattern's channels as written, at full scale
// `maximum`.
Expected Pattern(uint32_t maximum)
{
    return [maximum](uint32_t x, uint32_t y, uint32_t c) { return PatternSample(x, y, c, maximum); };
}

// Expected grey for a source of `bits` bits, widened to `maximum`: the pattern is taken at the
// source's own range, then scaled by multiplying before dividing, so the result stays exact.
Expected GrayPattern(uint32_t bits, uint32_t maximum, bool inverted = false)
{
    return [=](uint32_t x, uint32_t y, uint32_t)
    {
        // The source's largest value, e.g. 15 for 4 bits; 4 bits to 65535 turns 5 into 5 * 65535 /
        // 15 = 21845.
        const uint32_t top = (1u << bits) - 1;
        uint32_t value = PatternSample(x, y, 0, top);
        if (inverted)
            value = top - value;
        // The product fits in 32 bits, since `top` is at most 15 here and `maximum` at most 65535.
        return static_cast<uint16_t>(value * maximum / top);
    };
}

// A maker for a 37 × 29 TIFF. With 16-pixel tiles it ends in partial tiles, 37 = 2 × 16 + 5 and 29
// = 16 + 13, so edge tiles are covered too.
std::function<void(const std::string&)> Tiff(std::function<void(testing::TiffFixture&)> change)
{
    return [change](const std::string& path)
    {
        testing::TiffFixture fixture;
        fixture.width = 37;
        fixture.height = 29;
        change(fixture);
        testing::WriteTiff(path, fixture);
    };
}

// A maker for a 23 × 19 PNG with the case's changes applied before it is written.
std::function<void(const std::string&)> Png(std::function<void(testing::PngFixture&)> change)
{
    return [change](const std::string& path)
    {
        testing::PngFixture fixture;
        fixture.width = 23;
        fixture.height = 19;
        change(fixture);
        testing::WritePng(path, fixture);
    };
}

// Built once, as a function-local static, so the test and the suite's name generator index the
// same vector.
const std::vector<PixelCase>& PixelCases()
{
    static const std::vector<PixelCase> cases = {
        {"PNG RGB 8", Png([](auto&) {}), PixelFormat::Format24bppRGB, Pattern(255)},
        {"PNG RGB 16", Png([](auto& f) { f.bitDepth = 16; }), PixelFormat::Format48bppRGB, Pattern(65535)},
        {"PNG RGB 16 interlaced", Png([](auto& f) { f.bitDepth = 16, f.interlaced = true; }),
         PixelFormat::Format48bppRGB, Pattern(65535)},
        {"PNG gray 8", Png([](auto& f) { f.colourType = PNG_COLOR_TYPE_GRAY; }), PixelFormat::Format8bppGray,
         Pattern(255)},
        {"PNG gray 16", Png([](auto& f) { f.colourType = PNG_COLOR_TYPE_GRAY, f.bitDepth = 16; }),
         PixelFormat::Format16bppGray, Pattern(65535)},
        {"PNG gray 4 to 16", Png([](auto& f) { f.colourType = PNG_COLOR_TYPE_GRAY, f.bitDepth = 4; }),
         PixelFormat::Format16bppGray, GrayPattern(4, 65535)},
        {"PNG gray 8 as RGB", Png([](auto& f) { f.colourType = PNG_COLOR_TYPE_GRAY; }),
         PixelFormat::Format24bppRGB,
         [](uint32_t x, uint32_t y, uint32_t) { return PatternSample(x, y, 0, 255); }},
        {"PNG palette as RGB", Png([](auto& f) { f.colourType = PNG_COLOR_TYPE_PALETTE, f.bitDepth = 2; }),
         PixelFormat::Format24bppRGB,
         [](uint32_t x, uint32_t y, uint32_t c)
         {
             // The four colours the 2-bit index can pick. The index is the pattern's first channel
             // at maximum 3, the full range two bits hold.
             static const uint8_t palette[4][3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {10, 20, 30}};
             return static_cast<uint16_t>(palette[PatternSample(x, y, 0, 3)][c]);
         }},
        {"PNG RGBA as BGRA", Png([](auto& f) { f.colourType = PNG_COLOR_TYPE_RGBA; }),
         PixelFormat::Format32bppBGRA,
         [](uint32_t x, uint32_t y, uint32_t c) { return PatternSample(x, y, c == 3 ? 3 : 2 - c, 255); }},
        {"TIFF RGB 8 strips", Tiff([](auto&) {}), PixelFormat::Format24bppRGB, Pattern(255)},
        {"TIFF RGB 16 LZW", Tiff([](auto& f) { f.bitsPerSample = 16, f.compression = COMPRESSION_LZW; }),
         PixelFormat::Format48bppRGB, Pattern(65535)},
        {"TIFF RGB 16 to 8", Tiff([](auto& f) { f.bitsPerSample = 16; }), PixelFormat::Format24bppRGB,
         [](uint32_t x, uint32_t y, uint32_t c)
         { return static_cast<uint16_t>((PatternSample(x, y, c, 65535) * 255u + 32767u) / 65535u); }},
        {"TIFF RGB tiled", Tiff([](auto& f) { f.tileSide = 16; }), PixelFormat::Format24bppRGB, Pattern(255)},
        {"TIFF RGB separate planes", Tiff([](auto& f) { f.separatePlanes = true; }),
         PixelFormat::Format24bppRGB, Pattern(255)},
        {"TIFF RGB separate tiled",
         Tiff([](auto& f)
              { f.separatePlanes = true, f.tileSide = 16, f.compression = COMPRESSION_ADOBE_DEFLATE; }),
         PixelFormat::Format24bppRGB, Pattern(255)},
        {"TIFF RGB PackBits", Tiff([](auto& f) { f.compression = COMPRESSION_PACKBITS; }),
         PixelFormat::Format24bppRGB, Pattern(255)},
        {"TIFF gray 16",
         Tiff([](auto& f) { f.samplesPerPixel = 1, f.bitsPerSample = 16, f.photometric = 1; }),
         PixelFormat::Format16bppGray, Pattern(65535)},
        {"TIFF 1-bit min-is-white",
         Tiff([](auto& f)
              { f.samplesPerPixel = 1, f.bitsPerSample = 1, f.photometric = PHOTOMETRIC_MINISWHITE; }),
         PixelFormat::Format8bppGray, GrayPattern(1, 255, true)},
        {"TIFF 2-bit gray tiled",
         Tiff([](auto& f)
              { f.samplesPerPixel = 1, f.bitsPerSample = 2, f.photometric = 1, f.tileSide = 16; }),
         PixelFormat::Format8bppGray, GrayPattern(2, 255)},
        {"TIFF 4-bit palette",
         Tiff([](auto& f)
              { f.samplesPerPixel = 1, f.bitsPerSample = 4, f.photometric = PHOTOMETRIC_PALETTE; }),
         PixelFormat::Format48bppRGB,
         [](uint32_t x, uint32_t y, uint32_t c)
         {
             // Each of the 16 indices a 4-bit sample holds maps to three 16-bit entries; for index
             // 15 they are 15000, 58035 and 1155, all within 65535.
             const uint32_t index = PatternSample(x, y, 0, 15);
             const uint32_t entries[3] = {index * 1000, 65535 - index * 500, index * 77};
             return static_cast<uint16_t>(entries[c]);
         }},
        {"TIFF CMYK as RGB",
         Tiff([](auto& f) { f.samplesPerPixel = 4, f.photometric = PHOTOMETRIC_SEPARATED; }),
         PixelFormat::Format24bppRGB,
         [](uint32_t x, uint32_t y, uint32_t c)
         {
             // CMYK to RGB: each channel is (255 − ink) scaled by (255 − K) / 255. For example,
             // ink 100 with K 51 gives 155 × 204 / 255 = 124, and the case allows 1 of rounding.
             const uint32_t white = 255 - PatternSample(x, y, 3, 255);
             return static_cast<uint16_t>((255 - PatternSample(x, y, c, 255)) * white / 255);
         },
         1},
        {"TIFF gray with alpha as RGBA",
         Tiff(
             [](auto& f) {
                 // Grey plus unassociated alpha at 16 bits. The expected function repeats grey,
                 // source channel 0, across R, G and B, and takes alpha from source channel 1.
                 f.samplesPerPixel = 2, f.photometric = 1, f.extraAlpha = EXTRASAMPLE_UNASSALPHA,
                 f.bitsPerSample = 16;
             }),
         PixelFormat::Format64bppRGBA,
         [](uint32_t x, uint32_t y, uint32_t c) { return PatternSample(x, y, c == 3 ? 1 : 0, 65535); }},
    };
    return cases;
}

// The parameter is an index into PixelCases().
class DecoderPixelsTest : public ::testing::TestWithParam<size_t>
{
};

// Reads one output sample. Two-byte samples are copied in host byte order, and memcpy is used
// because the padded stride leaves rows at odd offsets.
uint16_t SampleAt(const std::vector<uint8_t>& buffer, size_t offset, uint32_t bytesPerSample)
{
    if (bytesPerSample == 1)
        return buffer[offset];
    uint16_t word;
    std::memcpy(&word, &buffer[offset], 2);
    return word;
}

// Reads the rows bottom-up in two rectangles so that the codecs also have to go back.
TEST_P(DecoderPixelsTest, MatchWhatWasWritten)
{
    // The case name is traced so that a failure names its layout.
    const PixelCase& pixelCase = PixelCases()[GetParam()];
    SCOPED_TRACE(pixelCase.name);
    ScratchFolder folder;
    const std::string path = folder.File("image");
    pixelCase.make(path);
    std::unique_ptr<ImageDecoder> decoder;
    ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(path, decoder), ImagingStatus::Ok);
    const PixelFormatInfo& info = DescribePixelFormat(pixelCase.target);
    const uint32_t channels = info.channelCount;
    // Bytes per sample, e.g. 48 / 3 / 8 = 2 for 48-bit RGB and 32 / 4 / 8 = 1 for BGRA.
    const uint32_t sampleBytes = info.bitsPerPixel / channels / 8;
    // The rectangle starts at column 3 and runs to the right edge, so a left offset and the last
    // column are both read.
    const uint32_t width = decoder->Width() - 3;
    // Five bytes of padding per row. The decoder must step by the stride given, not by the packed
    // row size.
    const uint32_t stride = width * channels * sampleBytes + 5;
    int64_t worst = 0;
    // The lower half is read first, then the top, so the decoder must go back to rows before those
    // it has already passed. With 29 rows that is rows 14 to 28, then rows 0 to 13.
    for (const uint32_t top : {decoder->Height() / 2, 0u})
    {
        // The halves together cover every row once, even when the height is odd.
        const uint32_t height = top == 0 ? decoder->Height() / 2 : decoder->Height() - top;
        // Sized to exactly `height` strides, trailing padding of the last row included.
        std::vector<uint8_t> buffer(stride * height);
        const PixelRect rect{3, static_cast<int32_t>(top), static_cast<int32_t>(width),
                             static_cast<int32_t>(height)};
        ASSERT_EQ(decoder->CopyPixels(rect, pixelCase.target, stride, buffer.size(), buffer.data()),
                  ImagingStatus::Ok);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                for (uint32_t c = 0; c < channels; ++c)
                {
                    const size_t offset = y * stride + (x * channels + c) * sampleBytes;
                    // Buffer coordinates shift back to image coordinates, by 3 columns and `top`
                    // rows, before the lookup.
                    const int64_t difference = int64_t{SampleAt(buffer, offset, sampleBytes)} -
                                               int64_t{pixelCase.expected(x + 3, y + top, c)};
                    worst = std::max(worst, difference < 0 ? -difference : difference);
                }
    }
    // One bound over both rectangles and all channels: the largest absolute difference seen.
    EXPECT_LE(worst, pixelCase.tolerance);
}

// One test per case index. gtest names allow only letters, digits and underscores, so the case
// name is mapped to those, e.g. "PNG RGB 16 interlaced" becomes PNG_RGB_16_interlaced.
INSTANTIATE_TEST_SUITE_P(Layouts, DecoderPixelsTest, ::testing::Range<size_t>(0, PixelCases().size()),
                         [](const auto& info)
                         {
                             std::string name = PixelCases()[info.param].name;
                             // The cast to unsigned char keeps isalnum defined for bytes above
                             // 127.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// JPEG inside TIFF goes through the codec's own colour conversion and upsampling; libtiff's RGBA
// reader, which does both its own way, serves as the reference.
TEST(DecoderPixels, JpegInTiffMatchesLibtiffsOwnRgbaReader)
{
    ScratchFolder folder;
    const std::string path = folder.File("jpeg.tif");
    testing::TiffFixture fixture;
    fixture.width = 40;
    fixture.height = 35;
    fixture.compression = COMPRESSION_JPEG;
    fixture.photometric = PHOTOMETRIC_YCBCR;
    // With 16 rows per strip, 35 rows make three strips, the last one of three rows.
    fixture.rowsPerStrip = 16;
    testing::WriteTiff(path, fixture);

    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(tiff, nullptr);
    std::vector<uint32_t> reference(fixture.width * fixture.height);
    // Top-left orientation gives rows top-down, the order the decoder's buffer uses. The final 0
    // lets the read go on past errors rather than stop.
    ASSERT_TRUE(TIFFReadRGBAImageOriented(tiff, fixture.width, fixture.height, reference.data(),
                                          ORIENTATION_TOPLEFT, 0));
    TIFFClose(tiff);

    std::unique_ptr<ImageDecoder> decoder;
    ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(path, decoder), ImagingStatus::Ok);
    std::vector<uint8_t> rgb(fixture.width * fixture.height * 3);
    // A stride of 120 is 40 pixels × 3 bytes, so rows are packed and pixel i sits at byte i × 3.
    ASSERT_EQ(decoder->CopyPixels({0, 0, 40, 35}, PixelFormat::Format24bppRGB, 120, rgb.size(), rgb.data()),
              ImagingStatus::Ok);
    int worst = 0;
    for (size_t i = 0; i < reference.size(); ++i)
    {
        // Unpacks the reference's packed 32-bit pixel into its red, green and blue bytes.
        const int channels[3] = {static_cast<int>(TIFFGetR(reference[i])),
                                 static_cast<int>(TIFFGetG(reference[i])),
                                 static_cast<int>(TIFFGetB(reference[i]))};
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(rgb[i * 3 + c] - channels[c]));
    }
    // Eight levels of slack, since the two readers convert colour and upsample each their own way.
    EXPECT_LE(worst, 8);
}

// Photoshop stores CMYK JPEGs inverted and marks them; pure red must come out red.
TEST(DecoderPixels, InvertedAdobeCmykJpegBecomesRgb)
{
    ScratchFolder folder;
    const std::string path = folder.File("cmyk.jpg");
    testing::JpegFixture fixture;
    fixture.components = 4;
    fixture.pixels = {255, 0, 0, 255}; // C 0, M 100 %, Y 100 %, K 0, inverted
    testing::WriteJpeg(path, fixture);
    std::unique_ptr<ImageDecoder> decoder;
    ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(path, decoder), ImagingStatus::Ok);
    std::vector<uint8_t> rgb(3 * fixture.width);
    // A single row, 5, with a stride equal to the buffer, which holds exactly that one row.
    ASSERT_EQ(decoder->CopyPixels({0, 5, static_cast<int32_t>(fixture.width), 1}, PixelFormat::Format24bppRGB,
                                  static_cast<uint32_t>(rgb.size()), rgb.size(), rgb.data()),
              ImagingStatus::Ok);
    EXPECT_GE(rgb[0], 250);
    EXPECT_LE(rgb[1], 5);
    EXPECT_LE(rgb[2], 5);
}

// How a JPEG's samples are stored is told by its Adobe segment's transform where it has no JFIF
// segment (0 RGB or CMYK, 1 YCbCr, 2 YCCK), and else by its components; Adobe applications store
// CMYK inverted and mark it with that segment. A segment too short to hold its transform tells
// nothing, rather than transform 0. Each file holds one colour, which must come out as written,
// within the rounding of a flat colour's encode.
TEST(DecoderPixels, JpegColourFollowsItsAdobeSegment)
{
    const std::vector<uint8_t> rgb = {200, 80, 40};
    // Each ink is 255 minus the RGB value: 255 − 200 = 55, 255 − 80 = 175, 255 − 40 = 215.
    const std::vector<uint8_t> cmyk = {55, 175, 215, 0};          // the same colour
    // Adobe's inverted form stores 255 minus each ink, so K 0 becomes 255.
    const std::vector<uint8_t> invertedCmyk = {200, 80, 40, 255}; // as Adobe applications store it
    // Signature, version, flags; the transform byte is missing.
    const testing::JpegSegment shortAdobe = {0xEE, {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0}};
    // The designated initialisers below must follow the order of JpegFixture's members.
    const struct
    {
        const char* name;
        testing::JpegFixture fixture;
        std::vector<testing::JpegSegment> added;
    } cases[] = {
        {"RGB, transform 0", {.storedColourSpace = JCS_RGB, .pixels = rgb}, {}},
        {"YCbCr without JFIF, transform 1", {.jfifSegment = false, .adobeSegment = true, .pixels = rgb}, {}},
        {"YCCK, transform 2", {.components = 4, .storedColourSpace = JCS_YCCK, .pixels = invertedCmyk}, {}},
        {"CMYK without an Adobe segment", {.components = 4, .adobeSegment = false, .pixels = cmyk}, {}},
        {"CMYK with a short Adobe segment",
         {.components = 4, .adobeSegment = false, .pixels = cmyk},
         {shortAdobe}},
        {"YCbCr without JFIF, with a short Adobe segment",
         {.jfifSegment = false, .pixels = rgb},
         {shortAdobe}},
    };
    for (const auto& colourCase : cases)
    {
        SCOPED_TRACE(colourCase.name);
        ScratchFolder folder;
        const std::string path = folder.File("colour.jpg");
        testing::WriteJpeg(path, colourCase.fixture);
        // Most cases add nothing; the short Adobe segment is inserted into those that list it.
        testing::InsertJpegSegments(path, colourCase.added);
        std::unique_ptr<ImageDecoder> decoder;
        ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(path, decoder), ImagingStatus::Ok);
        const uint32_t width = decoder->Width();
        const uint32_t height = decoder->Height();
        // size_t{3} keeps the product from being computed in 32 bits.
        std::vector<uint8_t> pixels(size_t{3} * width * height);
        ASSERT_EQ(decoder->CopyPixels({0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)},
                                      PixelFormat::Format24bppRGB, 3 * width, pixels.size(), pixels.data()),
                  ImagingStatus::Ok);
        int worst = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            worst = std::max(worst, std::abs(pixels[i] - rgb[i % 3]));
        EXPECT_LE(worst, 3);
    }
}

// A JPEG cut short, or whose scan breaks off at a marker, fails when its missing rows are read,
// rather than passing grey for pixels.
TEST(DecoderPixels, DamagedJpegFails)
{
    ScratchFolder folder;
    const std::string path = folder.File("damaged.jpg");
    testing::JpegFixture fixture;
    fixture.width = 64;
    fixture.height = 64;
    testing::WriteJpeg(path, fixture);
    const std::vector<uint8_t> bytes = testing::ReadBytes(path);
    // Keeps the first `keep` bytes of the intact file.
    const auto cut = [&](size_t keep)
    { return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep)); };
    // Overwrites two bytes two thirds of the way in with 0xFF and `marker`. It steps forward until
    // neither the byte before nor the byte at the spot is 0xFF, so the new marker does not merge
    // with a preceding 0xFF or split an existing 0xFF pair.
    const auto markerMidScan = [&](uint8_t marker)
    {
        std::vector<uint8_t> damaged = bytes;
        size_t at = damaged.size() * 2 / 3;
        while (damaged[at - 1] == 0xFF || damaged[at] == 0xFF)
            ++at;
        damaged[at] = 0xFF;
        damaged[at + 1] = marker;
        return damaged;
    };
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut in the scan", cut(bytes.size() * 2 / 3)},
        {"cut in the tables", cut(200)},
        {"cut in the header", cut(20)},
        {"cut after the start marker", cut(3)},
        {"end marker in the scan", markerMidScan(0xD9)},
        {"segment marker in the scan", markerMidScan(0xE1)},
    };
    for (const auto& damage : cases)
    {
        SCOPED_TRACE(damage.name);
        testing::WriteBytes(path, damage.bytes);
        std::unique_ptr<ImageDecoder> decoder;
        // Damage may be caught when the file is opened or only when its pixels are copied. Either
        // failure passes; success at both steps does not.
        ImagingStatus status = ImagingFactory().CreateDecoderFromFilename(path, decoder);
        if (status == ImagingStatus::Ok)
        {
            std::vector<uint8_t> rgb(3 * 64 * 64);
            status = decoder->CopyPixels({0, 0, 64, 64}, PixelFormat::Format24bppRGB, 3 * 64, rgb.size(),
                                         rgb.data());
        }
        EXPECT_NE(status, ImagingStatus::Ok);
    }
}

TEST(DecoderPixels, RefusesRectanglesOutsideTheFrameAndShortBuffers)
{
    ScratchFolder folder;
    const std::string path = folder.File("image.png");
    // The cases below treat the default fixture's frame as 16 × 12. The buffer holds that frame at
    // 8 bytes a pixel, so only the arguments, never the allocation, are short.
    testing::WritePng(path, {});
    std::unique_ptr<ImageDecoder> decoder;
    ASSERT_EQ(ImagingFactory().CreateDecoderFromFilename(path, decoder), ImagingStatus::Ok);
    std::vector<uint8_t> buffer(16 * 12 * 8);
    const struct
    {
        PixelRect rect;
        PixelFormat format;
        uint32_t stride;
        uint64_t size;
    } cases[] = {
        {{-1, 0, 4, 4}, PixelFormat::Format24bppRGB, 48, buffer.size()},
        {{0, 0, 17, 1}, PixelFormat::Format24bppRGB, 51, buffer.size()},
        {{0, 10, 4, 3}, PixelFormat::Format24bppRGB, 12, buffer.size()},
        {{0, 0, 16, 12}, PixelFormat::Format24bppRGB, 47, buffer.size()},
        {{0, 0, 16, 12}, PixelFormat::Format48bppRGB, 96, 96 * 11},
        {{0, 0, 4, 4}, PixelFormat::Format8bppIndexed, 16, buffer.size()},
    };
    // Each case must be refused as an invalid argument rather than failing or writing past the
    // buffer.
    for (const auto& bad : cases)
        EXPECT_EQ(decoder->CopyPixels(bad.rect, bad.format, bad.stride, bad.size, buffer.data()),
                  ImagingStatus::InvalidArgument);
}

} // namespace
} // namespace imaging
