#include "platform/imaging/tests/ImagingFixtures.h"

#include <exiv2/exiv2.hpp>
#include <jpeglib.h>
#include <lcms2.h>
#include <png.h>
#include <tiffio.h>

#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace imaging::testing
{

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-imaging-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a scratch folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

uint16_t PatternSample(uint32_t x, uint32_t y, uint32_t c, uint32_t maximum)
{
    const uint32_t mixed = x * 2654435761u ^ (y + 1) * 40503u ^ (c + 7) * 9176u;
    return static_cast<uint16_t>((mixed >> 7) % (maximum + 1));
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteJpeg(const std::string& path, const JpegFixture& fixture)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = fixture.width;
    info.image_height = fixture.height;
    info.input_components = fixture.components;
    info.in_color_space = fixture.components == 1   ? JCS_GRAYSCALE
                          : fixture.components == 3 ? JCS_RGB
                                                    : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, fixture.quality, TRUE);
    if (fixture.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    if (!fixture.icc.empty())
        jpeg_write_icc_profile(&info, fixture.icc.data(), static_cast<unsigned>(fixture.icc.size()));
    std::vector<uint8_t> row(fixture.width * fixture.components);
    for (uint32_t y = 0; y < fixture.height; ++y)
    {
        for (uint32_t i = 0; i < row.size(); ++i)
            row[i] =
                fixture.pixels.empty()
                    ? static_cast<uint8_t>(
                          PatternSample(i / fixture.components, y, i % fixture.components, 255))
                    : fixture.pixels[(y * fixture.width * fixture.components + i) % fixture.pixels.size()];
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

void WritePng(const std::string& path, const PngFixture& fixture)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, fixture.width, fixture.height, fixture.bitDepth, fixture.colourType,
                 fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const int channels = fixture.colourType == PNG_COLOR_TYPE_RGB    ? 3
                         : fixture.colourType == PNG_COLOR_TYPE_RGBA ? 4
                         : fixture.colourType == PNG_COLOR_TYPE_GA   ? 2
                                                                     : 1;
    if (fixture.colourType == PNG_COLOR_TYPE_PALETTE)
    {
        png_color palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {10, 20, 30}};
        png_set_PLTE(png, info, palette, 4);
    }
    if (fixture.transparentEntry)
    {
        png_byte alpha[1] = {0};
        png_color_16 colour{};
        png_set_tRNS(png, info, alpha, 1, fixture.colourType == PNG_COLOR_TYPE_PALETTE ? nullptr : &colour);
    }
    if (!fixture.icc.empty())
        png_set_iCCP(png, info, "profile", 0, fixture.icc.data(),
                     static_cast<png_uint_32>(fixture.icc.size()));
    if (fixture.dpi > 0)
    {
        const auto perMetre = static_cast<png_uint_32>(fixture.dpi / 0.0254 + 0.5);
        png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    if (fixture.bitDepth == 16 && std::endian::native == std::endian::little)
        png_set_swap(png);
    if (fixture.bitDepth < 8)
        png_set_packing(png);
    const int passes = png_set_interlace_handling(png);
    const uint32_t maximum = fixture.colourType == PNG_COLOR_TYPE_PALETTE ? 3 : (1u << fixture.bitDepth) - 1;
    const uint32_t sampleBytes = fixture.bitDepth == 16 ? 2 : 1;
    std::vector<uint8_t> row(fixture.width * channels * sampleBytes);
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < fixture.height; ++y)
        {
            for (uint32_t i = 0; i < fixture.width * channels; ++i)
            {
                const uint16_t value = PatternSample(i / channels, y, i % channels, maximum);
                if (sampleBytes == 2)
                    std::memcpy(&row[i * 2], &value, 2);
                else
                    row[i] = static_cast<uint8_t>(value);
            }
            png_write_row(png, row.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

namespace
{
void FillTiffRow(const TiffFixture& fixture, uint32_t y, uint32_t firstSample, uint32_t samples,
                 std::vector<uint8_t>& row)
{
    const uint32_t bits = fixture.bitsPerSample;
    const uint32_t count = fixture.width * samples;
    row.assign((static_cast<size_t>(count) * bits + 7) / 8, 0);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t x = i / samples;
        const uint32_t c = firstSample + i % samples;
        const uint32_t maximum = bits >= 16 ? 65535 : (1u << bits) - 1;
        const uint16_t value = PatternSample(x, y, c, maximum);
        if (fixture.sampleFormat == SAMPLEFORMAT_IEEEFP && bits == 32)
        {
            const float sample = value / 65535.0f;
            std::memcpy(&row[i * 4], &sample, 4);
        }
        else if (bits == 32)
        {
            const uint32_t sample = value * 65537u;
            std::memcpy(&row[i * 4], &sample, 4);
        }
        else if (bits == 16)
            std::memcpy(&row[i * 2], &value, 2);
        else if (bits == 8)
            row[i] = static_cast<uint8_t>(value);
        else
            row[i * bits / 8] |= static_cast<uint8_t>(value << (8 - bits - (i * bits) % 8));
    }
}
} // namespace

void WriteTiff(const std::string& path, const TiffFixture& fixture)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr)
        throw std::runtime_error("cannot write " + path);
    for (uint32_t page = 0; page < fixture.pages; ++page)
    {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, fixture.width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, fixture.height);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, fixture.samplesPerPixel);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, fixture.bitsPerSample);
        TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, fixture.sampleFormat);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, fixture.photometric);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, fixture.compression);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG,
                     fixture.separatePlanes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
        if (fixture.photometric == PHOTOMETRIC_PALETTE)
        {
            std::vector<uint16_t> red(1u << fixture.bitsPerSample), green(red.size()), blue(red.size());
            for (size_t i = 0; i < red.size(); ++i)
            {
                red[i] = static_cast<uint16_t>(i * 1000);
                green[i] = static_cast<uint16_t>(65535 - i * 500);
                blue[i] = static_cast<uint16_t>(i * 77);
            }
            TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
        }
        if (fixture.extraAlpha != 0)
        {
            const uint16_t types[1] = {fixture.extraAlpha};
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, types);
        }
        if (fixture.compression == COMPRESSION_JPEG && fixture.photometric == PHOTOMETRIC_YCBCR)
            TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        if (!fixture.icc.empty())
            TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(fixture.icc.size()),
                         fixture.icc.data());
        if (fixture.dpi > 0)
        {
            TIFFSetField(tiff, TIFFTAG_XRESOLUTION, fixture.dpi);
            TIFFSetField(tiff, TIFFTAG_YRESOLUTION, fixture.dpi);
            TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        }
        const uint32_t planes = fixture.separatePlanes ? fixture.samplesPerPixel : 1;
        const uint32_t samples = fixture.separatePlanes ? 1 : fixture.samplesPerPixel;
        std::vector<uint8_t> row;
        if (fixture.tileSide != 0)
        {
            TIFFSetField(tiff, TIFFTAG_TILEWIDTH, fixture.tileSide);
            TIFFSetField(tiff, TIFFTAG_TILELENGTH, fixture.tileSide);
            std::vector<uint8_t> tile(TIFFTileSize(tiff));
            const size_t tileRowBytes = TIFFTileRowSize(tiff);
            for (uint32_t plane = 0; plane < planes; ++plane)
                for (uint32_t top = 0; top < fixture.height; top += fixture.tileSide)
                    for (uint32_t left = 0; left < fixture.width; left += fixture.tileSide)
                    {
                        std::fill(tile.begin(), tile.end(), 0);
                        for (uint32_t r = 0; r < fixture.tileSide && top + r < fixture.height; ++r)
                        {
                            FillTiffRow(fixture, top + r, plane, samples, row);
                            const size_t offset =
                                static_cast<size_t>(left) * fixture.bitsPerSample * samples / 8;
                            std::memcpy(&tile[r * tileRowBytes], &row[offset],
                                        std::min(tileRowBytes, row.size() - offset));
                        }
                        TIFFWriteEncodedTile(
                            tiff, TIFFComputeTile(tiff, left, top, 0, static_cast<uint16_t>(plane)),
                            tile.data(), static_cast<tmsize_t>(tile.size()));
                    }
        }
        else
        {
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, fixture.rowsPerStrip);
            for (uint32_t plane = 0; plane < planes; ++plane)
                for (uint32_t y = 0; y < fixture.height; ++y)
                {
                    FillTiffRow(fixture, y, plane, samples, row);
                    if (TIFFWriteScanline(tiff, row.data(), y, static_cast<uint16_t>(plane)) < 0)
                        throw std::runtime_error("cannot write a TIFF row");
                }
        }
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
}

void AddMetadata(const std::string& path, const MetadataFixture& fixture)
{
    auto image = Exiv2::ImageFactory::open(path, false);
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    if (fixture.isoAsText)
    {
        Exiv2::AsciiValue iso(std::to_string(fixture.iso));
        exif.add(Exiv2::ExifKey("Exif.Photo.ISOSpeedRatings"), &iso);
    }
    else
        exif["Exif.Photo.ISOSpeedRatings"] = fixture.iso;
    exif["Exif.Image.Model"] = fixture.model;
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 125);
    if (fixture.dpi != 0)
    {
        exif["Exif.Image.XResolution"] = Exiv2::URational(static_cast<int32_t>(fixture.dpi), 1);
        exif["Exif.Image.YResolution"] = Exiv2::URational(static_cast<int32_t>(fixture.dpi), 1);
        exif["Exif.Image.ResolutionUnit"] = uint16_t{2};
    }
    image->iptcData()["Iptc.Application2.Caption"] = fixture.caption;
    image->xmpData()["Xmp.xmp.Label"] = fixture.label;
    image->writeMetadata();
}

std::vector<uint8_t> MakeProfile(bool gray)
{
    cmsHPROFILE profile = nullptr;
    if (gray)
    {
        cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
        profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
        cmsFreeToneCurve(curve);
    }
    else
    {
        cmsCIExyY white{0.3127, 0.3290, 1.0};
        cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
        cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
        cmsToneCurve* curves[3] = {curve, curve, curve};
        profile = cmsCreateRGBProfile(&white, &primaries, curves);
        cmsFreeToneCurve(curve);
    }
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

} // namespace imaging::testing
