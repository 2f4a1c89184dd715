// Writes the decoder fuzzer's seed corpus, one small file for each layout the decoders handle,
// and, given a second folder, the ICC profile fuzzer's: one profile of each kind lcms2 makes.
// Usage: platform_imaging_make_corpus <decoder folder> [<profile folder>]

#include "platform/imaging/PixelFormat.h"
#include "platform/imaging/tests/HeadFixtures.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "platform/imaging/tests/TiffStripFixtures.h"

#include <lcms2.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace imaging::testing;

namespace
{
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void WriteProfileCorpus(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    WriteBytes(folder / "rgb.icc", MakeProfile(false));
    WriteBytes(folder / "gray.icc", MakeProfile(true));
    WriteBytes(folder / "srgb.icc", SaveAndCloseProfile(cmsCreate_sRGBProfile()));
    WriteBytes(folder / "lab-v4.icc", SaveAndCloseProfile(cmsCreateLab4Profile(nullptr)));
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 1.8);
    cmsToneCurve* curves[4] = {curve, curve, curve, curve};
    WriteBytes(folder / "cmyk-link.icc",
               SaveAndCloseProfile(cmsCreateLinearizationDeviceLink(cmsSigCmykData, curves)));
    cmsFreeToneCurve(curve);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::fprintf(stderr, "usage: %s <decoder folder> [<profile folder>]\n", argv[0]);
        return 2;
    }
    if (argc == 3)
        WriteProfileCorpus(argv[2]);
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    auto file = [&](const char* name) { return (folder / name).string(); };

    JpegFixture jpeg;
    jpeg.width = 8;
    jpeg.height = 8;
    WriteJpeg(file("rgb.jpg"), jpeg);
    jpeg.components = 1;
    WriteJpeg(file("gray.jpg"), jpeg);
    jpeg.components = 4;
    WriteJpeg(file("cmyk.jpg"), jpeg);
    jpeg.components = 3;
    jpeg.arithmetic = true;
    WriteJpeg(file("arithmetic.jpg"), jpeg);
    jpeg.arithmetic = false;
    jpeg.icc = MakeProfile(false);
    WriteJpeg(file("metadata.jpg"), jpeg);
    AddMetadata(file("metadata.jpg"), {});
    jpeg.icc.clear();
    WriteJpeg(file("camera.jpg"), jpeg);
    InsertJpegSegments(file("camera.jpg"), CameraSegments(2000));
    AddSecondPicture(file("camera.jpg"), ReadBytes(file("rgb.jpg")));
    // Stored on its side: read upright, it trades width and height.
    jpeg.height = 5;
    WriteJpeg(file("turned.jpg"), jpeg);
    MetadataFixture turned;
    turned.orientation = 6;
    AddMetadata(file("turned.jpg"), turned);
    jpeg.height = 8;

    PngFixture png;
    png.width = 8;
    png.height = 6;
    WritePng(file("rgb.png"), png);
    png.colourChunks = true;
    png.texts = true;
    WritePng(file("texts.png"), png);
    png.colourChunks = png.texts = false;
    png.colourType = PNG_COLOR_TYPE_PALETTE;
    png.bitDepth = 4;
    png.transparentEntry = true;
    WritePng(file("palette-trns.png"), png);
    png = {};
    png.width = 8;
    png.height = 6;
    png.colourType = PNG_COLOR_TYPE_GRAY;
    png.bitDepth = 16;
    png.interlaced = true;
    png.icc = MakeProfile(true);
    png.dpi = 300;
    WritePng(file("gray16-interlaced.png"), png);
    // More private chunks before the palette and the image data than the window's open reads.
    png = {};
    png.width = 8;
    png.height = 6;
    png.colourType = PNG_COLOR_TYPE_PALETTE;
    WritePngWithLargePrivateChunks(file("private-chunks.png"), png, 400, 8);

    TiffFixture tiff;
    tiff.width = 8;
    tiff.height = 6;
    WriteTiff(file("rgb-strips.tif"), tiff);
    tiff.separatePlanes = true;
    tiff.tileSide = 16;
    tiff.compression = COMPRESSION_ADOBE_DEFLATE;
    WriteTiff(file("rgb-tiled-planes.tif"), tiff);
    tiff = {};
    tiff.width = 8;
    tiff.height = 6;
    tiff.bitsPerSample = 16;
    tiff.compression = COMPRESSION_LZW;
    tiff.icc = MakeProfile(false);
    tiff.dpi = 300;
    WriteTiff(file("rgb16-lzw.tif"), tiff);
    AddMetadata(file("rgb16-lzw.tif"), {});
    WriteTiff(file("turned.tif"), tiff);
    turned.orientation = 7;
    AddMetadata(file("turned.tif"), turned);
    tiff = {};
    tiff.width = 8;
    tiff.height = 6;
    tiff.samplesPerPixel = 1;
    tiff.bitsPerSample = 1;
    tiff.photometric = PHOTOMETRIC_MINISWHITE;
    tiff.compression = COMPRESSION_PACKBITS;
    WriteTiff(file("bilevel.tif"), tiff);
    tiff.bitsPerSample = 4;
    tiff.photometric = PHOTOMETRIC_PALETTE;
    tiff.compression = COMPRESSION_NONE;
    WriteTiff(file("palette.tif"), tiff);
    tiff = {};
    tiff.width = 16;
    tiff.height = 16;
    tiff.photometric = PHOTOMETRIC_YCBCR;
    tiff.compression = COMPRESSION_JPEG;
    tiff.rowsPerStrip = 16;
    WriteTiff(file("ycbcr-jpeg.tif"), tiff);
    tiff = {};
    tiff.width = 8;
    tiff.height = 6;
    tiff.samplesPerPixel = 4;
    tiff.photometric = PHOTOMETRIC_SEPARATED;
    WriteTiff(file("cmyk.tif"), tiff);
    // Its last byte asks the write-back fuzzer for four samples, which the range must not follow.
    WriteTiff(file("grey-alpha-sample-range.tif"), GreyAlphaWithSampleRange());
    std::vector<uint8_t> greyAlpha = ReadBytes(file("grey-alpha-sample-range.tif"));
    greyAlpha.push_back(static_cast<uint8_t>(imaging::PixelFormat::Format32bppBGRA));
    WriteBytes(file("grey-alpha-sample-range.tif"), greyAlpha);

    // An ICC profile spread over segments before the EXIF, which the metadata walk seeks past.
    jpeg = {};
    WriteJpeg(file("profile-before-exif.jpg"), jpeg);
    AddMetadata(file("profile-before-exif.jpg"), turned);
    std::vector<JpegSegment> profile;
    for (uint8_t i = 1; i <= 3; ++i)
    {
        const std::string signature("ICC_PROFILE\0", 12);
        profile.push_back({0xE2, {signature.begin(), signature.end()}});
        profile.back().payload.push_back(i);
        profile.back().payload.push_back(3);
        profile.back().payload.resize(600, i);
    }
    InsertJpegSegments(file("profile-before-exif.jpg"), profile);

    // Segments on both sides of the frame header, among them a JFIF of an unknown version and an
    // Adobe segment too short for its fields after it.
    jpeg = {};
    jpeg.width = 8;
    jpeg.height = 8;
    WriteJpeg(file("segments-on-both-sides.jpg"), jpeg);
    auto text = [](uint8_t marker, const std::string& payload) {
        return JpegSegment{marker, {payload.begin(), payload.end()}};
    };
    InsertJpegSegments(file("segments-on-both-sides.jpg"),
                       {text(0xEF, "after the frame header"), text(0xFE, "a comment"), text(0xEE, "Adob"),
                        text(0xE0, std::string("JFIF\0\x02\x01\x01\0\x48\0\x48\0\0", 14))},
                       JpegFrameHeaderEnd(ReadBytes(file("segments-on-both-sides.jpg"))));
    InsertJpegSegments(file("segments-on-both-sides.jpg"), {text(0xEF, "before the frame header")});

    // An EXIF segment of 1,000 bytes cut after 200 by the file's end: the codec's error exit leaves
    // the walk that keeps it in the middle of its read.
    std::vector<uint8_t> exifCut{0xFF, 0xD8, 0xFF, 0xE1, 0x03, 0xEA, 'E', 'x', 'i', 'f', 0, 0};
    exifCut.resize(exifCut.size() + 200, 0x01);
    WriteBytes(file("exif-cut.jpg"), exifCut);

    // Headers declaring far more pixels than the files hold, within the fuzzers' side limit and
    // beyond the frame size they open unproven.
    constexpr uint16_t kDeclaredSide = 250;
    png = {};
    png.width = 1;
    png.height = 1;
    WritePng(file("declared-large.png"), png);
    DeclarePngSize(file("declared-large.png"), kDeclaredSide, kDeclaredSide);
    // Its scan of 8 × 8 pixels holds fewer bits than the declared frame has blocks.
    jpeg = {};
    jpeg.width = 8;
    jpeg.height = 8;
    WriteJpeg(file("declared-large.jpg"), jpeg);
    DeclareJpegSize(file("declared-large.jpg"), kDeclaredSide, kDeclaredSide);
    jpeg.arithmetic = true;
    WriteJpeg(file("declared-large-arithmetic.jpg"), jpeg);
    DeclareJpegSize(file("declared-large-arithmetic.jpg"), kDeclaredSide, kDeclaredSide);
    jpeg = {};
    jpeg.progressive = true;
    jpeg.acScanFirst = true;
    WriteJpeg(file("declared-large-ac-first.jpg"), jpeg);
    DeclareJpegSize(file("declared-large-ac-first.jpg"), kDeclaredSide, kDeclaredSide);
    tiff = {};
    tiff.width = kDeclaredSide;
    tiff.height = kDeclaredSide;
    tiff.rowsPerStrip = 1;
    tiff.writtenRows = 2;
    WriteTiff(file("declared-large.tif"), tiff);
    WriteRawStripTiff(file("strips-sharing-one-row.tif"),
                      {.width = kDeclaredSide,
                       .height = kDeclaredSide,
                       .rowsPerStrip = 1,
                       .blocks = {std::vector<uint8_t>(kDeclaredSide, 7)},
                       .stripBlocks = std::vector<size_t>(kDeclaredSide, 0)});
    WriteRawStripTiff(file("bilevel-lzw-largest-expansion.tif"), {.width = kDeclaredSide,
                                                                  .height = kDeclaredSide,
                                                                  .rowsPerStrip = kDeclaredSide,
                                                                  .bitsPerSample = 1,
                                                                  .compression = COMPRESSION_LZW,
                                                                  .blocks = {LzwOfLargestExpansion(4862)},
                                                                  .stripBlocks = {0}});
    jpeg = {};
    // Within the fuzzers' unproven frame size, so that their reads meet the cut strip.
    constexpr uint16_t kJpegSide = 56;
    jpeg.width = kJpegSide;
    jpeg.height = kJpegSide / 2;
    jpeg.components = 1;
    jpeg.pixels = {90};
    WriteJpeg(file("strip.jpg"), jpeg);
    std::vector<uint8_t> strip = ReadBytes(file("strip.jpg"));
    std::filesystem::remove(file("strip.jpg"));
    std::vector<uint8_t> cutStrip(strip.begin(),
                                  strip.begin() + static_cast<std::ptrdiff_t>(strip.size() / 2));
    WriteRawStripTiff(file("jpeg-strip-cut.tif"), {.width = kJpegSide,
                                                   .height = kJpegSide,
                                                   .rowsPerStrip = kJpegSide / 2,
                                                   .compression = COMPRESSION_JPEG,
                                                   .blocks = {strip, cutStrip},
                                                   .stripBlocks = {0, 1}});
    // JPEG strips whose frame headers the proof reads, each too short for its blocks: 250 × 25
    // pixels are 128 blocks of brightness alone, a bit each.
    WriteTiffOfStrips(file("jpeg-strips-declared-large.tif"),
                      {.width = kDeclaredSide,
                       .height = kDeclaredSide,
                       .rowsPerStrip = kDeclaredSide / 10,
                       .samplesPerPixel = 3,
                       .photometric = PHOTOMETRIC_YCBCR,
                       .compression = COMPRESSION_JPEG,
                       .strips = std::vector<std::vector<uint8_t>>(
                           10, JpegStreamOfLength(kDeclaredSide, kDeclaredSide / 10, true, 12))});

    // XMP that Exiv2 cannot parse, which a write-back carries over as it is.
    tiff = {};
    tiff.width = 8;
    tiff.height = 6;
    tiff.xmp = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description lumora:Label=\"Kept";
    WriteTiff(file("unparsed-xmp.tif"), tiff);
    return 0;
}
