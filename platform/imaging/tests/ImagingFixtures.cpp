/*
 * Builds image fixtures for tests and then rewrites their bytes. JPEG, PNG and TIFF files are
 * written through libjpeg, libpng and libtiff from fixture structs, with pixels taken from the
 * deterministic PatternSample or SmoothSample so a test can recompute every expected value. Other
 * TIFFs are laid out byte by byte to get fields the libraries do not write. Byte-level helpers
 * patch declared sizes, reorder JPEG scans, insert or read JPEG segments and PNG chunks, and add a
 * multi-picture index. Exiv2 adds and reads EXIF, IPTC and XMP, lcms serialises ICC profiles, and
 * ScratchFolder holds the files for the life of a test.
 */
#include "platform/imaging/tests/ImagingFixtures.h"

#include <exiv2/exiv2.hpp>
#include <jpeglib.h>
#include <lcms2.h>
#include <png.h>
#include <tiffio.h>

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <tuple>

namespace imaging::testing
{

// Creates a fresh directory under the system temporary path and throws if none can be made.
// mkdtemp overwrites the trailing XXXXXX in place, which is why the pattern is kept in a writable
// std::string.
ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-imaging-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a scratch folder");
    path_ = pattern;
}

// Restores owner permissions first, so remove_all can enter and delete folders a test made
// unreadable or unwritable. Errors go into a discarded error_code, because an exception leaving a
// destructor would terminate the program.
ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

// Mixes the coordinates and channel into one 32-bit value, letting unsigned arithmetic wrap, then
// reduces it to 0..maximum. The same inputs always give the same sample, so tests can recompute
// any pixel. For maximum 3 the result is one of 0, 1, 2 or 3.
uint16_t PatternSample(uint32_t x, uint32_t y, uint32_t c, uint32_t maximum)
{
    const uint32_t mixed = x * 2654435761u ^ (y + 1) * 40503u ^ (c + 7) * 9176u;
    return static_cast<uint16_t>((mixed >> 7) % (maximum + 1));
}

// Ramps across x and y, offset by 0.3 per channel, scaled by maximum. At most 0.4% noise from
// PatternSample is added, so neighbouring samples still differ slightly. At x = y = c = 0 the ramp
// term is 0 and only the noise remains.
uint16_t SmoothSample(uint32_t x, uint32_t y, uint32_t c, uint32_t maximum, uint32_t width, uint32_t height)
{
    const double along = (double(x) / width + double(y) / height + c * 0.3) / 2.6;
    const double noise = PatternSample(x, y, c, 255) / 255.0 * 0.004;
    return static_cast<uint16_t>((along + noise) * maximum);
}

// Returns the whole file as bytes. A missing or unreadable file gives an empty vector rather than
// an error.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the file's contents. A failure to open or write is not reported.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Opens the parent directory to everyone, hands the file to kOtherOwner and kSharedGroup, then
// makes it 0664. Returns false at the first step that fails. Changing a file's owner normally
// needs privileges, so an unprivileged run gets false. The parent's opened permissions stay even
// when chown fails.
bool GiveToAnotherUser(const std::string& path)
{
    std::error_code error;
    std::filesystem::permissions(std::filesystem::path(path).parent_path(), std::filesystem::perms::all,
                                 error);
    if (error || chown(path.c_str(), kOtherOwner, kSharedGroup) != 0)
        return false;
    std::filesystem::permissions(path, std::filesystem::perms(0664), error);
    return !error;
}

// Compresses a generated image with libjpeg, setting parameters in the order the library needs:
// input colour space, then defaults, then overrides, quality, progression and scan scripts, all
// before jpeg_start_compress. Throws only if the file cannot be opened; codec errors go to
// libjpeg's standard error manager.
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
    // Any component count other than 1 or 3 is taken as CMYK input.
    info.in_color_space = fixture.components == 1   ? JCS_GRAYSCALE
                          : fixture.components == 3 ? JCS_RGB
                                                    : JCS_CMYK;
    jpeg_set_defaults(&info);
    // Must follow jpeg_set_defaults, which resets the stored colour space. jpeg_set_colorspace
    // also decides whether JFIF and Adobe markers are written, so the two optional overrides below
    // come after it in order to win.
    if (fixture.storedColourSpace != 0)
        jpeg_set_colorspace(&info, static_cast<J_COLOR_SPACE>(fixture.storedColourSpace));
    if (fixture.jfifSegment)
        info.write_JFIF_header = *fixture.jfifSegment ? TRUE : FALSE;
    if (fixture.adobeSegment)
        info.write_Adobe_marker = *fixture.adobeSegment ? TRUE : FALSE;
    info.density_unit = fixture.densityUnit;
    info.X_density = fixture.densityX;
    info.Y_density = fixture.densityY;
    // TRUE limits quantisation values to the baseline range.
    jpeg_set_quality(&info, fixture.quality, TRUE);
    if (fixture.progressive)
        jpeg_simple_progression(&info);
    info.arith_code = fixture.arithmetic ? TRUE : FALSE;
    // When restart_in_rows is nonzero, libjpeg derives the restart interval from it instead of
    // using the MCU count.
    info.restart_in_rows = fixture.restartRows;
    info.restart_interval = fixture.restartMcus;
    // Gives the first component the same 1×1 sampling as the chroma components, so colour images
    // are stored without chroma subsampling.
    if (fixture.fullChroma)
        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    // libjpeg keeps a pointer to the scan script until compression ends, so the vector must live
    // to the end of this function.
    std::vector<jpeg_scan_info> scans(static_cast<size_t>(fixture.components));
    // Each component gets a sequential scan of its own covering all 64 coefficients, with no
    // successive approximation, instead of one interleaved scan.
    if (fixture.scanPerComponent)
    {
        for (int c = 0; c < fixture.components; ++c)
            scans[static_cast<size_t>(c)] = {1, {c}, 0, 63, 0, 0};
        info.scan_info = scans.data();
        info.num_scans = fixture.components;
    }
    if (fixture.progressiveScans != 0)
    {
        // DC in 11 passes of successive approximation, the most libjpeg takes, then each AC
        // coefficient in a scan of its own, the first so many in two passes.
        scans.clear();
        scans.push_back({1, {0}, 0, 0, 0, 10});
        for (int bit = 9; bit >= 0; --bit)
            scans.push_back({1, {0}, 0, 0, bit + 1, bit});
        // Counts the scans beyond 11 DC and 63 AC scans. For progressiveScans 80, refined is 6:
        // scans total 11 + 63 + 6 = 80, and coefficients 1 to 6 are first sent with their lowest
        // bit dropped. Every scan in this script covers component 0 only.
        const int refined = fixture.progressiveScans - 11 - 63;
        for (int k = 1; k < 64; ++k)
            scans.push_back({1, {0}, k, k, 0, k <= refined ? 1 : 0});
        for (int k = 1; k <= refined; ++k)
            scans.push_back({1, {0}, k, k, 1, 0});
        info.scan_info = scans.data();
        info.num_scans = static_cast<int>(scans.size());
    }
    // TRUE writes complete Huffman and quantisation tables into the stream.
    jpeg_start_compress(&info, TRUE);
    // libjpeg accepts the profile only after jpeg_start_compress and before the first scanline.
    if (!fixture.icc.empty())
        jpeg_write_icc_profile(&info, fixture.icc.data(), static_cast<unsigned>(fixture.icc.size()));
    std::vector<uint8_t> row(fixture.width * fixture.components);
    for (uint32_t y = 0; y < fixture.height; ++y)
    {
        // Without pixels, samples come from PatternSample with one channel per interleaved byte.
        // Otherwise pixels are read in raster order and wrap around through the modulo, so a short
        // list repeats over the whole image.
        for (uint32_t i = 0; i < row.size(); ++i)
            row[i] =
                fixture.pixels.empty()
                    ? static_cast<uint8_t>(
                          PatternSample(i / fixture.components, y, i % fixture.components, 255))
                    : fixture.pixels[(y * fixture.width * fixture.components + i) % fixture.pixels.size()];
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // The data is flushed before the compressor is destroyed and the file closed.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
    // The reorder works on the finished, closed file and throws unless it finds a frame header and
    // at least two scans.
    if (fixture.acScanFirst)
        MoveFirstScanLast(path);
}

// One 4200 × 4200 grey frame, every one of its 17,640,000 samples 128.
void WriteLargeGreyJpeg(const std::string& path)
{
    JpegFixture fixture;
    fixture.width = 4200;
    fixture.height = 4200;
    fixture.components = 1;
    fixture.pixels.assign(size_t{fixture.width} * fixture.height, 128);
    WriteJpeg(path, fixture);
}

// Square TIFF whose header declares side rows while its body holds only the first two, leaving the
// later strips unwritten.
void WriteShortTiff(const std::string& path, uint32_t side, uint32_t rowsPerStrip, uint16_t compression)
{
    TiffFixture fixture;
    fixture.compression = compression;
    fixture.width = side;
    fixture.height = side;
    fixture.rowsPerStrip = rowsPerStrip;
    fixture.writtenRows = 2;
    WriteTiff(path, fixture);
}

namespace
{
// Writes the low count bytes of value, most significant first, over bytes that already exist from
// index at. For count 2 and value 0x0102, it writes 01 then 02.
void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * (count - 1 - i)));
}
} // namespace

// Reorders a multi-scan JPEG so its first scan, with the tables in front of it, moves to the end.
// With a frame header, scans A, B and C and an end marker, the result is frame header, B, C, A,
// end marker.
void MoveFirstScanLast(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadBytes(path);
    // Each scan runs from the tables just before it to the end of its data; the first starts
    // after the frame header.
    std::vector<size_t> scanEnds;
    size_t firstScan = 0;
    size_t at = 2;
    // Walks marker segments from just past the start marker. It stops at the end-of-image marker
    // or at any byte that does not begin a marker.
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF && bytes[at + 1] != 0xD9)
    {
        const uint8_t marker = bytes[at + 1];
        // Skips the two marker bytes plus the segment length, which counts its own two length
        // bytes.
        at += 2 + (size_t{bytes[at + 2]} << 8 | bytes[at + 3]);
        // A frame header is any marker from C0 to CF other than C4 and CC. The first scan's tables
        // begin where it ends.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xCC)
            firstScan = at;
        if (marker != 0xDA)
            continue;
        // Entropy-coded data runs until an FF followed by a byte that is neither 00 (a stuffed FF)
        // nor a restart marker from D0 to D7.
        while (at + 1 < bytes.size() &&
               !(bytes[at] == 0xFF && bytes[at + 1] != 0 && (bytes[at + 1] < 0xD0 || bytes[at + 1] > 0xD7)))
            ++at;
        scanEnds.push_back(at);
    }
    if (firstScan == 0 || scanEnds.size() < 2)
        throw std::runtime_error("no two scans in " + path);
    const auto begin = bytes.begin();
    // Keeps everything up to the end of the frame header.
    std::vector<uint8_t> moved(begin, begin + static_cast<std::ptrdiff_t>(firstScan));
    // Next come the scans from the second to the last, each with the tables before it.
    moved.insert(moved.end(), begin + static_cast<std::ptrdiff_t>(scanEnds[0]),
                 begin + static_cast<std::ptrdiff_t>(scanEnds.back()));
    // Then the tables after the frame header and the first scan's data.
    moved.insert(moved.end(), begin + static_cast<std::ptrdiff_t>(firstScan),
                 begin + static_cast<std::ptrdiff_t>(scanEnds[0]));
    // Finally whatever follows the last scan, normally the end marker.
    moved.insert(moved.end(), begin + static_cast<std::ptrdiff_t>(scanEnds.back()), bytes.end());
    WriteBytes(path, moved);
}

// Overwrites the size in the first frame header (markers C0 to C2 or C9 to CA) without touching
// the coded data, so a file can claim a size its scans do not have. The header payload is
// precision, height, width, which puts height 5 bytes and width 7 bytes past the FF. Throws if no
// such header is found.
void DeclareJpegSize(const std::string& path, uint16_t width, uint16_t height)
{
    std::vector<uint8_t> bytes = ReadBytes(path);
    // Segments from the start of the image: FF, marker, two bytes of length, payload.
    for (size_t at = 2; at + 9 < bytes.size(); at += 2 + (size_t{bytes[at + 2]} << 8 | bytes[at + 3]))
        if (bytes[at] == 0xFF && ((bytes[at + 1] >= 0xC0 && bytes[at + 1] <= 0xC2) ||
                                  (bytes[at + 1] >= 0xC9 && bytes[at + 1] <= 0xCA)))
        {
            PutBigEndian(bytes, at + 5, height, 2);
            PutBigEndian(bytes, at + 7, width, 2);
            WriteBytes(path, bytes);
            return;
        }
    throw std::runtime_error("no frame header in " + path);
}

// Rewrites the declared size in the header chunk and recomputes its CRC so decoders still accept
// the chunk. kHeaderType is 12: 8 signature bytes plus the 4-byte length. Width sits at 16 and
// height at 20. The CRC covers 4 type bytes plus 13 data bytes, so it goes at 29.
void DeclarePngSize(const std::string& path, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> bytes = ReadBytes(path);
    // The header chunk follows the signature: length, "IHDR", width, height, ..., checksum.
    constexpr size_t kHeaderType = 12;
    PutBigEndian(bytes, kHeaderType + 4, width, 4);
    PutBigEndian(bytes, kHeaderType + 8, height, 4);
    // zlib's crc32 seeded with 0 is the CRC that PNG chunks carry.
    const uLong checksum = crc32(0, bytes.data() + kHeaderType, 4 + 13);
    PutBigEndian(bytes, kHeaderType + 4 + 13, static_cast<uint32_t>(checksum), 4);
    WriteBytes(path, bytes);
}

// Encodes a generated image with libpng. Header, palette, transparency, profile, resolution,
// colour chunks and texts are set on info and written by png_write_info. Rows are then sent once
// per pass, and png_write_end writes the trailing chunks. Null error callbacks leave failures to
// libpng's defaults.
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
    // Samples per pixel for the colour type; grey and palette take one.
    const int channels = fixture.colourType == PNG_COLOR_TYPE_RGB    ? 3
                         : fixture.colourType == PNG_COLOR_TYPE_RGBA ? 4
                         : fixture.colourType == PNG_COLOR_TYPE_GA   ? 2
                                                                     : 1;
    if (fixture.colourType == PNG_COLOR_TYPE_PALETTE)
    {
        // Only four entries, which is why palette samples are capped at 3 below.
        png_color palette[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {10, 20, 30}};
        png_set_PLTE(png, info, palette, 4);
    }
    // For palette images, the single alpha entry makes index 0 fully transparent. For other types,
    // the zeroed colour makes samples of value zero transparent.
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
        // Converts dots per inch to the pixels per metre that PNG stores, rounded: 300 dpi gives
        // 11811.02 + 0.5, stored as 11811.
        const auto perMetre = static_cast<png_uint_32>(fixture.dpi / 0.0254 + 0.5);
        png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    }
    if (fixture.colourChunks)
    {
        png_set_gAMA_fixed(png, info, 45455);
        png_set_cHRM_fixed(png, info, 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000);
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    }
    // The arrays are non-const because png_text holds char pointers. Each sizeof minus one leaves
    // out the terminator. They stay in scope until png_write_end.
    char title[] = "Title", titleText[] = "Harbour at dusk", comment[] = "Comment",
         commentText[] = "A long comment that is stored compressed, a long comment that is stored compressed",
         author[] = "Author", authorText[] = "Lumora Tester", language[] = "en", translated[] = "Autor";
    if (fixture.texts)
    {
        png_text texts[2]{};
        texts[0] = {PNG_TEXT_COMPRESSION_NONE, title, titleText, sizeof titleText - 1, 0, nullptr, nullptr};
        texts[1] = {
            PNG_TEXT_COMPRESSION_zTXt, comment, commentText, sizeof commentText - 1, 0, nullptr, nullptr};
        png_set_text(png, info, texts, 2);
    }
    png_write_info(png, info);
    // Rows are filled by memcpy of native 16-bit values, but PNG stores samples big-endian, so on
    // little-endian machines libpng swaps each byte pair.
    if (fixture.bitDepth == 16 && std::endian::native == std::endian::little)
        png_set_swap(png);
    // Each sub-byte sample sits in a byte of its own in the row, and libpng packs them.
    if (fixture.bitDepth < 8)
        png_set_packing(png);
    // Returns 7 for Adam7 and 1 otherwise. libpng expects every row once per pass and picks out
    // the pixels each pass needs, so the same rows are sent each time.
    const int passes = png_set_interlace_handling(png);
    // Palette samples stay within the four entries. Other samples span 2^bitDepth - 1, for example
    // 15 at 4 bits.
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
    // Because this text is set after png_write_info, png_write_end writes it after the image data.
    if (fixture.texts)
    {
        png_text text{PNG_ITXT_COMPRESSION_NONE, author,   authorText, 0,
                      sizeof authorText - 1,     language, translated};
        png_set_text(png, info, &text, 1);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// Splits a PNG after its 8-byte signature into the type and data of each chunk, dropping lengths
// and CRCs. Each chunk takes 12 bytes plus its data. A length running past the file is clipped to
// the remaining bytes. The walk stops once fewer than 12 bytes remain.
std::vector<PngChunk> PngChunksOf(const std::vector<uint8_t>& png)
{
    std::vector<PngChunk> chunks;
    for (size_t at = 8; at + 12 <= png.size();)
    {
        const size_t length =
            size_t{png[at]} << 24 | size_t{png[at + 1]} << 16 | size_t{png[at + 2]} << 8 | png[at + 3];
        const auto data = png.begin() + static_cast<std::ptrdiff_t>(at + 8);
        chunks.push_back({std::string(png.begin() + static_cast<std::ptrdiff_t>(at + 4), data),
                          {data, data + static_cast<std::ptrdiff_t>(std::min(length, png.size() - at - 8))}});
        at += 12 + length;
    }
    return chunks;
}

// Builds a PNG from the chunks in order, recomputing each length and CRC so edited chunks stay
// valid. Each type string needs at least four characters. An empty list gives only the signature.
std::vector<uint8_t> PngOfChunks(const std::vector<PngChunk>& chunks)
{
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const PngChunk& chunk : chunks)
    {
        const size_t start = png.size();
        png.resize(start + 8);
        PutBigEndian(png, start, static_cast<uint32_t>(chunk.data.size()), 4);
        std::copy_n(chunk.type.begin(), 4, png.begin() + static_cast<std::ptrdiff_t>(start + 4));
        png.insert(png.end(), chunk.data.begin(), chunk.data.end());
        // The CRC covers type and data but not the length.
        const uLong checksum = crc32(0, png.data() + start + 4, static_cast<uInt>(4 + chunk.data.size()));
        png.resize(png.size() + 4);
        PutBigEndian(png, png.size() - 4, static_cast<uint32_t>(checksum), 4);
    }
    return png;
}

namespace
{
// Fills row with image row y, each sample packed at bitsPerSample. Planar data passes samples 1
// and the plane as firstSample; contiguous data passes all channels and 0. The row is zeroed and
// rounded up to whole bytes, which the sub-byte OR below relies on: 3 samples of 4 bits take 2
// bytes.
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
        const uint16_t value = fixture.smooth ? SmoothSample(x, y, c, maximum, fixture.width, fixture.height)
                                              : PatternSample(x, y, c, maximum);
        if (fixture.sampleFormat == SAMPLEFORMAT_IEEEFP && bits == 32)
        {
            // Floats carry the 16-bit value scaled to the range 0..1.
            const float sample = value / 65535.0f;
            std::memcpy(&row[i * 4], &sample, 4);
        }
        else if (bits == 32)
        {
            // Multiplying by 65537 spreads 16 bits over 32: 65535 becomes 4294967295, and 0 stays
            // 0.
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

// A 2 × 1 grey image with one unassociated alpha channel and explicit sample ranges; every other
// field keeps its default.
TiffFixture GreyAlphaWithSampleRange()
{
    TiffFixture fixture;
    fixture.width = 2;
    fixture.height = 1;
    fixture.samplesPerPixel = 2;
    fixture.photometric = PHOTOMETRIC_MINISBLACK;
    fixture.extraAlpha = EXTRASAMPLE_UNASSALPHA;
    fixture.sampleRange = true;
    return fixture;
}

// Writes fixture.pages directories with libtiff. For each page it sets the fields, writes tiles or
// strips generated row by row through FillTiffRow, and closes the page with TIFFWriteDirectory.
// Throws if the file cannot be opened or a scanline is refused; other libtiff return values are
// not checked.
void WriteTiff(const std::string& path, const TiffFixture& fixture)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr)
        throw std::runtime_error("cannot write " + path);
    // Fields are set again on every page, because each TIFFWriteDirectory leaves an empty
    // directory to fill.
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
            // The colour map needs 2^bitsPerSample entries per channel, for example 16 at 4 bits.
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
        if (fixture.sampleRange)
        {
            const auto maximum = static_cast<uint16_t>((1u << fixture.bitsPerSample) - 1);
            TIFFSetField(tiff, TIFFTAG_MINSAMPLEVALUE, uint16_t{0});
            TIFFSetField(tiff, TIFFTAG_MAXSAMPLEVALUE, maximum);
            // SMinSampleValue and SMaxSampleValue are passed as doubles, the type libtiff reads
            // them as.
            TIFFSetField(tiff, TIFFTAG_SMINSAMPLEVALUE, 0.0);
            TIFFSetField(tiff, TIFFTAG_SMAXSAMPLEVALUE, static_cast<double>(maximum));
        }
        // In this mode libtiff takes RGB rows and converts them to YCbCr while encoding, so the
        // rows below stay RGB.
        if (fixture.compression == COMPRESSION_JPEG && fixture.photometric == PHOTOMETRIC_YCBCR)
            TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        if (!fixture.icc.empty())
            TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(fixture.icc.size()),
                         fixture.icc.data());
        if (!fixture.xmp.empty())
            TIFFSetField(tiff, TIFFTAG_XMLPACKET, static_cast<uint32_t>(fixture.xmp.size()),
                         fixture.xmp.data());
        if (fixture.dpi > 0)
        {
            TIFFSetField(tiff, TIFFTAG_XRESOLUTION, fixture.dpi);
            TIFFSetField(tiff, TIFFTAG_YRESOLUTION, fixture.dpiY > 0 ? fixture.dpiY : fixture.dpi);
            TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        }
        // Separate planes write each channel as its own plane of one-sample rows. Contiguous data
        // is a single plane of whole pixels.
        const uint32_t planes = fixture.separatePlanes ? fixture.samplesPerPixel : 1;
        const uint32_t samples = fixture.separatePlanes ? 1 : fixture.samplesPerPixel;
        std::vector<uint8_t> row;
        if (fixture.tileSide != 0)
        {
            TIFFSetField(tiff, TIFFTAG_TILEWIDTH, fixture.tileSide);
            TIFFSetField(tiff, TIFFTAG_TILELENGTH, fixture.tileSide);
            // Buffer sizes come from libtiff and depend on the tile fields, so those fields must
            // be set first.
            std::vector<uint8_t> tile(TIFFTileSize(tiff));
            const size_t tileRowBytes = TIFFTileRowSize(tiff);
            for (uint32_t plane = 0; plane < planes; ++plane)
                for (uint32_t top = 0; top < fixture.height; top += fixture.tileSide)
                    for (uint32_t left = 0; left < fixture.width; left += fixture.tileSide)
                    {
                        // Zeroing each tile leaves the parts past the right and bottom edges
                        // blank.
                        std::fill(tile.begin(), tile.end(), 0);
                        for (uint32_t r = 0; r < fixture.tileSide && top + r < fixture.height; ++r)
                        {
                            FillTiffRow(fixture, top + r, plane, samples, row);
                            // Byte offset of column left within the row: for 8-bit RGB and left
                            // 64, that is 64 × 8 × 3 / 8 = 192. The copy is clipped to what is
                            // left of the row at the right edge.
                            const size_t offset =
                                static_cast<size_t>(left) * fixture.bitsPerSample * samples / 8;
                            std::memcpy(&tile[r * tileRowBytes], &row[offset],
                                        std::min(tileRowBytes, row.size() - offset));
                        }
                        // TIFFComputeTile turns the tile's top-left pixel and plane into libtiff's
                        // tile number.
                        TIFFWriteEncodedTile(
                            tiff, TIFFComputeTile(tiff, left, top, 0, static_cast<uint16_t>(plane)),
                            tile.data(), static_cast<tmsize_t>(tile.size()));
                    }
        }
        else
        {
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, fixture.rowsPerStrip);
            // A nonzero writtenRows stops the rows short of height, leaving later strips
            // unwritten.
            const uint32_t rows = fixture.writtenRows != 0 ? fixture.writtenRows : fixture.height;
            // All rows of one plane are written before the next, in increasing row order, as
            // libtiff requires for scanline writes.
            for (uint32_t plane = 0; plane < planes; ++plane)
                for (uint32_t y = 0; y < rows; ++y)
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

// Opens the file with Exiv2 and reads its existing metadata so it is kept. Sets EXIF, IPTC and XMP
// values from the fixture, then writes all three back.
void AddMetadata(const std::string& path, const MetadataFixture& fixture)
{
    auto image = Exiv2::ImageFactory::open(path, false);
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    // Stores the ISO rating as ASCII text instead of a number when asked.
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
        // Resolution unit 2 means inches.
        exif["Exif.Image.ResolutionUnit"] = uint16_t{2};
    }
    if (fixture.orientation != 0)
        exif["Exif.Image.Orientation"] = fixture.orientation;
    // The caption and label are set on every call.
    image->iptcData()["Iptc.Application2.Caption"] = fixture.caption;
    image->xmpData()["Xmp.xmp.Label"] = fixture.label;
    image->writeMetadata();
}

// Collects each EXIF, IPTC and XMP item as its key and text. EXIF items of the Image group are
// left out except Model, and XMP items of the tiff group are left out.
MetadataItems ReadMetadataItems(const std::string& path)
{
    auto image = Exiv2::ImageFactory::open(path, false);
    image->readMetadata();
    MetadataItems items;
    for (const Exiv2::Exifdatum& item : image->exifData())
        if (item.groupName() != "Image" || item.tagName() == "Model")
            items.exif.emplace_back(item.key(), item.toString());
    for (const Exiv2::Iptcdatum& item : image->iptcData())
        items.iptc.emplace_back(item.key(), item.toString());
    for (const Exiv2::Xmpdatum& item : image->xmpData())
        if (item.groupName() != "tiff")
            items.xmp.emplace_back(item.key(), item.toString());
    return items;
}

namespace
{
// Appends the low 16 bits of value in the chosen byte order.
void Put16(std::vector<uint8_t>& bytes, uint32_t value, bool littleEndian)
{
    if (littleEndian)
        bytes.insert(bytes.end(), {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
    else
        bytes.insert(bytes.end(), {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
}

// Appends 32 bits as two 16-bit halves, low half first for little-endian and high half first for
// big-endian, so all four bytes come out in that byte order.
void Put32(std::vector<uint8_t>& bytes, uint32_t value, bool littleEndian)
{
    Put16(bytes, littleEndian ? value & 0xFFFF : value >> 16, littleEndian);
    Put16(bytes, littleEndian ? value >> 16 : value & 0xFFFF, littleEndian);
}

// Reads four bytes starting at at as a little-endian value; the caller keeps at + 4 within the
// vector.
uint32_t Get32LittleEndian(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void PutText(std::vector<uint8_t>& bytes, std::string_view text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// A little-endian TIFF directory entry whose value or offset is `value`.
void PutField(std::vector<uint8_t>& bytes, uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
{
    Put16(bytes, tag, true);
    Put16(bytes, type, true);
    Put32(bytes, count, true);
    Put32(bytes, value, true);
}

// Builds an APP1 payload with an Exif prefix, a little-endian TIFF header and three directories.
// The first holds the model and a link to the EXIF directory; that one holds a short value and a
// maker note, which is itself a one-entry directory. Each directory takes 2 + 12 per entry + 4
// bytes, which fixes every offset: the maker note's 18 bytes plus 8 bytes of values give its count
// of 26.
std::vector<uint8_t> ExifWithMakerNote()
{
    using namespace std::string_view_literals;
    std::vector<uint8_t> exif;
    // The sv suffix keeps the embedded zero bytes, where a plain string literal would end at the
    // first one.
    PutText(exif, "Exif\0\0II*\0"sv);
    Put32(exif, 8, true);
    // Offsets count from the TIFF header: first directory at 8, model at 38, EXIF directory at
    // 58, maker note at 88 with its values at 106.
    Put16(exif, 2, true);
    // Count 19 is the 18-character model plus its terminator. The text is padded to 20 bytes so
    // the next directory starts where the EXIF link points.
    PutField(exif, 0x0110, 2, 19, 38);
    PutField(exif, 0x8769, 4, 1, 58);
    Put32(exif, 0, true);
    PutText(exif, "Lumora Test Camera\0\0"sv);
    Put16(exif, 2, true);
    PutField(exif, 0x8827, 3, 1, 400);
    PutField(exif, 0x927C, 7, 26, 88);
    Put32(exif, 0, true);
    Put16(exif, 1, true);
    // Two 4-byte values need 8 bytes, more than an entry holds, so they are stored out of line.
    PutField(exif, 0x0001, 4, 2, 106); // shot counter and a second value
    Put32(exif, 0, true);
    Put32(exif, 12345, true);
    Put32(exif, 0xC0FFEE, true);
    return exif;
}

// Builds a main XMP packet that names a GUID through HasExtendedXMP, then an extension document
// padded with PatternSample letters a..z until it reaches extensionBytes. The extension is split
// into APP1 parts, each repeating the extension prefix and GUID and giving the full length and the
// part's offset, both big-endian.
std::vector<JpegSegment> ExtendedXmp(size_t extensionBytes)
{
    using namespace std::string_view_literals;
    constexpr std::string_view guid = "0123456789ABCDEF0123456789ABCDEF";
    std::vector<JpegSegment> segments(1);
    segments[0].marker = 0xE1;
    PutText(segments[0].payload, "http://ns.adobe.com/xap/1.0/\0"sv);
    PutText(segments[0].payload,
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
            "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
            "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\" "
            "xmp:Label=\"Selected\" xmpNote:HasExtendedXMP=\"" +
                std::string(guid) + "\"/></rdf:RDF></x:xmpmeta>");
    std::string extension = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                            "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                            "rdf:about=\"\" xmlns:lumora=\"http://lumora.test/1.0/\" lumora:Depth=\"";
    // Padding stops at extensionBytes, and the closing tags follow, so the extension ends a little
    // longer than asked.
    for (uint32_t i = 0; extension.size() < extensionBytes; ++i)
        extension += static_cast<char>('a' + PatternSample(i, 0, 0, 25));
    extension += "\"/></rdf:RDF></x:xmpmeta>";
    // Each part carries up to 60000 bytes after a 35-byte prefix, the 32-byte GUID and 8 bytes of
    // length and offset, 60075 bytes in all, within the 65533 a segment allows. A 130000-byte
    // extension makes three parts, at offsets 0, 60000 and 120000.
    constexpr size_t kChunk = 60000;
    for (size_t offset = 0; offset < extension.size(); offset += kChunk)
    {
        JpegSegment& part = segments.emplace_back();
        part.marker = 0xE1;
        PutText(part.payload, "http://ns.adobe.com/xmp/extension/\0"sv);
        PutText(part.payload, guid);
        Put32(part.payload, static_cast<uint32_t>(extension.size()), false);
        Put32(part.payload, static_cast<uint32_t>(offset), false);
        PutText(part.payload, std::string_view(extension).substr(offset, kChunk));
    }
    return segments;
}

// Puts the caption into IPTC datasets, the caption's with a big-endian length. These sit inside an
// image resource block: the 14-byte prefix, the 8BIM signature, the resource id, an empty name
// padded to two bytes, a 4-byte data length, then the data.
std::vector<uint8_t> PhotoshopIptc(std::string_view caption)
{
    using namespace std::string_view_literals;
    std::vector<uint8_t> iptc{0x1C, 2, 0, 0, 2, 0, 4, 0x1C, 2, 120};
    Put16(iptc, static_cast<uint32_t>(caption.size()), false);
    PutText(iptc, caption);
    std::vector<uint8_t> block;
    PutText(block, "Photoshop 3.0\0"
                   "8BIM"sv);
    Put16(block, 0x0404, false);
    Put16(block, 0, false); // empty name, padded
    Put32(block, static_cast<uint32_t>(iptc.size()), false);
    block.insert(block.end(), iptc.begin(), iptc.end());
    // The resource header is 14 + 4 + 2 + 2 + 4 = 26 bytes, an even number, so only an odd-length
    // IPTC record adds the pad byte.
    if (block.size() % 2 != 0)
        block.push_back(0);
    return block;
}

// Offset of the payload of the first multi-picture index, or 0.
size_t MultiPictureIndexAt(const std::vector<uint8_t>& jpeg)
{
    // Walks the segments before the first scan. An APP2 segment whose payload starts with MPF and
    // a zero byte is the index, and i + 4 skips its marker and length. A result of 0 cannot be a
    // real payload offset.
    for (size_t i = 2; i + 8 <= jpeg.size() && jpeg[i] == 0xFF && jpeg[i + 1] != 0xDA;
         i += 2 + (size_t{jpeg[i + 2]} << 8 | jpeg[i + 3]))
        if (jpeg[i + 1] == 0xE2 && std::memcmp(&jpeg[i + 4], "MPF\0", 4) == 0)
            return i + 4;
    return 0;
}
} // namespace

// Lays out a little-endian grey TIFF by hand, so strips can point anywhere inside the supplied
// blocks. stripBlocks picks each strip's block, and a block may be shared. stripStarts, when
// given, moves a strip's start into its block. With 9 fields the directory ends at 8 + 2 + 108 + 4
// = 122; for two strips, offsets sit at 122, counts at 130 and the first block at 138.
void WriteRawStripTiff(const std::string& path, const RawStripTiff& tiff)
{
    using namespace std::string_view_literals;
    constexpr uint16_t kFields = 9;
    const auto strips = static_cast<uint32_t>(tiff.stripBlocks.size());
    std::vector<uint8_t> bytes;
    PutText(bytes, "II*\0"sv);
    Put32(bytes, 8, true);
    // The directory, then the two strip arrays, then the blocks.
    const uint32_t offsetsAt = 8 + 2 + kFields * 12 + 4;
    const uint32_t countsAt = offsetsAt + 4 * strips;
    std::vector<uint32_t> blockAt;
    uint32_t at = countsAt + 4 * strips;
    for (const std::vector<uint8_t>& block : tiff.blocks)
    {
        blockAt.push_back(at);
        at += static_cast<uint32_t>(block.size());
    }
    // Without stripStarts, every strip starts at the first byte of its block.
    auto startOf = [&](size_t strip) { return tiff.stripStarts.empty() ? 0u : tiff.stripStarts.at(strip); };
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> counts;
    for (size_t i = 0; i < strips; ++i)
    {
        // at() throws if a strip names a block that does not exist, or if stripStarts is shorter
        // than the strip list.
        offsets.push_back(blockAt.at(tiff.stripBlocks[i]) + startOf(i));
        // The count shrinks by the start, so the strip still ends where its block ends.
        counts.push_back(static_cast<uint32_t>(tiff.blocks.at(tiff.stripBlocks[i]).size()) - startOf(i));
    }
    // An array of one value is held in its field.
    auto arrayAt = [strips](const std::vector<uint32_t>& values, uint32_t at)
    { return strips == 1 ? values[0] : at; };
    // The fields go in ascending tag order.
    Put16(bytes, kFields, true);
    PutField(bytes, TIFFTAG_IMAGEWIDTH, TIFF_LONG, 1, tiff.width);
    PutField(bytes, TIFFTAG_IMAGELENGTH, TIFF_LONG, 1, tiff.height);
    PutField(bytes, TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, 1, tiff.bitsPerSample);
    PutField(bytes, TIFFTAG_COMPRESSION, TIFF_SHORT, 1, tiff.compression);
    PutField(bytes, TIFFTAG_PHOTOMETRIC, TIFF_SHORT, 1, PHOTOMETRIC_MINISBLACK);
    PutField(bytes, TIFFTAG_STRIPOFFSETS, TIFF_LONG, strips, arrayAt(offsets, offsetsAt));
    PutField(bytes, TIFFTAG_SAMPLESPERPIXEL, TIFF_SHORT, 1, 1);
    PutField(bytes, TIFFTAG_ROWSPERSTRIP, TIFF_LONG, 1, tiff.rowsPerStrip);
    PutField(bytes, TIFFTAG_STRIPBYTECOUNTS, TIFF_LONG, strips, arrayAt(counts, countsAt));
    Put32(bytes, 0, true);
    // The arrays are written even for a single strip, where nothing refers to them, which keeps
    // the block positions computed above correct.
    for (const uint32_t offset : offsets)
        Put32(bytes, offset, true);
    for (const uint32_t count : counts)
        Put32(bytes, count, true);
    for (const std::vector<uint8_t>& block : tiff.blocks)
        bytes.insert(bytes.end(), block.begin(), block.end());
    WriteBytes(path, bytes);
}

// Encodes an LZW stream that starts with a clear code and a literal 0. Each later code is the
// entry the decoder is about to define, which decodes to the previous string plus its first byte.
// The outputs are therefore runs of zeros 2, 3, 4 and more bytes long. codes counts the literal
// and the codes after it; any code past 4095 is written as 4095.
std::vector<uint8_t> LzwOfLargestExpansion(uint32_t codes)
{
    constexpr uint32_t kClear = 256;
    std::vector<uint8_t> bytes;
    uint64_t pending = 0;
    uint32_t pendingBits = 0;
    // Packs codes most significant bit first and emits each whole byte as it fills. Bits already
    // sent stay in the 64-bit buffer but are cut off by the byte cast.
    auto put = [&](uint32_t code, uint32_t width)
    {
        pending = pending << width | code;
        for (pendingBits += width; pendingBits >= 8; pendingBits -= 8)
            bytes.push_back(static_cast<uint8_t>(pending >> (pendingBits - 8)));
    };
    put(kClear, 9);
    put(0, 9);
    // Each code names the entry the decoder is about to add, one byte longer than the last, until
    // codes reach 4095; the decoder widens its codes as the table passes 2^width - 2 entries.
    uint32_t width = 9;
    for (uint32_t next = 258; next < 257 + codes; ++next)
    {
        put(std::min(next, 4095u), width);
        // With width 9, writing code 510 makes next + 1 = 511 exceed 2^9 - 2 = 510, so code 511
        // onward goes out in 10 bits. The width stops at 12.
        if (next + 1 > (1u << width) - 2 && width < 12)
            ++width;
    }
    // The last partial byte is padded with zero bits on the right.
    if (pendingBits > 0)
        bytes.push_back(static_cast<uint8_t>(pending << (8 - pendingBits)));
    return bytes;
}

// Rebuilds the file with the segments inserted at byte offset at. Each is written as FF, its
// marker, a big-endian length counting the two length bytes, then the payload. A payload may be at
// most 65533 bytes for its length to fit, and at must lie within the file.
void InsertJpegSegments(const std::string& path, const std::vector<JpegSegment>& segments, size_t at)
{
    const std::vector<uint8_t> jpeg = ReadBytes(path);
    const auto split = jpeg.begin() + static_cast<std::ptrdiff_t>(at);
    std::vector<uint8_t> bytes(jpeg.begin(), split);
    for (const JpegSegment& segment : segments)
    {
        bytes.insert(bytes.end(), {0xFF, segment.marker});
        Put16(bytes, static_cast<uint32_t>(segment.payload.size() + 2), false);
        bytes.insert(bytes.end(), segment.payload.begin(), segment.payload.end());
    }
    bytes.insert(bytes.end(), split, jpeg.end());
    WriteBytes(path, bytes);
}

// Lists marker segments from just past the start marker up to the first scan, each as its marker
// and payload without the length bytes. A length running past the end is clipped, and the walk
// stops at the first byte that is not FF.
std::vector<JpegSegment> ReadJpegSegments(const std::vector<uint8_t>& jpeg)
{
    std::vector<JpegSegment> segments;
    for (size_t i = 2; i + 4 <= jpeg.size() && jpeg[i] == 0xFF && jpeg[i + 1] != 0xDA;)
    {
        const size_t length = size_t{jpeg[i + 2]} << 8 | jpeg[i + 3];
        segments.push_back(
            {jpeg[i + 1],
             {jpeg.begin() + static_cast<std::ptrdiff_t>(i + 4),
              jpeg.begin() + static_cast<std::ptrdiff_t>(std::min(i + 2 + length, jpeg.size()))}});
        i += 2 + length;
    }
    return segments;
}

// Segments in a fixed order: EXIF with a maker note, the main and extended XMP, the IPTC resource
// block, a vendor APP4 segment holding a name and 64 PatternSample bytes, then a comment.
std::vector<JpegSegment> CameraSegments(size_t xmpExtensionBytes)
{
    using namespace std::string_view_literals;
    std::vector<JpegSegment> segments{{0xE1, ExifWithMakerNote()}};
    for (JpegSegment& part : ExtendedXmp(xmpExtensionBytes))
        segments.push_back(std::move(part));
    segments.push_back({0xED, PhotoshopIptc("Harbour at dusk")});
    JpegSegment& vendor = segments.emplace_back();
    vendor.marker = 0xE4;
    PutText(vendor.payload, "LumoraVendor\0"sv);
    for (uint32_t i = 0; i < 64; ++i)
        vendor.payload.push_back(static_cast<uint8_t>(PatternSample(i, 1, 0, 255)));
    JpegSegment& comment = segments.emplace_back();
    comment.marker = 0xFE;
    PutText(comment.payload, "Shot on the test rig"sv);
    return segments;
}

namespace
{
// The index's positions count from its TIFF header, 10 bytes into the file as the first segment.
constexpr uint32_t kIndexHeaderAt = 10;

// What the first image of a file grows to with an index of that many entries put before its
// other segments.
uint32_t FirstPictureSizeWithIndex(const std::string& path, uint32_t entries)
{
    // The index segment adds 58 bytes plus 16 per entry: 4 for marker and length, 4 for the MPF
    // tag, 8 for the TIFF header, 2 for the entry count, 36 for three fields and 4 for the
    // next-directory link. With two entries, a 10000-byte file grows to 10090.
    return static_cast<uint32_t>(ReadBytes(path).size()) + 58 + 16 * entries;
}

// Puts a multi-picture index of the entries (attribute, size, offset) first in the JPEG.
void InsertPictureIndex(const std::string& path, const std::vector<std::array<uint32_t, 3>>& entries)
{
    using namespace std::string_view_literals;
    // The entry table follows this directory at 8 + 2 + 3 × 12 + 4 = 50 from the TIFF header,
    // which is the offset the third field records. Each entry is 16 bytes: attribute, size, offset
    // and a zero.
    std::vector<uint8_t> index;
    PutText(index, "MPF\0II*\0"sv);
    Put32(index, 8, true);
    Put16(index, 3, true);
    PutField(index, 0xB000, 7, 4, 0x30303130); // version "0100"
    PutField(index, 0xB001, 4, 1, static_cast<uint32_t>(entries.size()));
    PutField(index, 0xB002, 7, static_cast<uint32_t>(16 * entries.size()), 50);
    Put32(index, 0, true);
    for (const auto& [attribute, size, offset] : entries)
    {
        Put32(index, attribute, true);
        Put32(index, size, true);
        Put32(index, offset, true);
        Put32(index, 0, true);
    }
    InsertJpegSegments(path, {{0xE2, index}});
}
} // namespace

// Gives the file an index of two pictures, then appends second. The first picture's size is the
// file size once the index is in, and its offset is 0. The second begins at byte firstSize of the
// file, which is firstSize - 10 from the index header. misplacement shifts the recorded offset
// away from that real start.
void AddSecondPicture(const std::string& path, const std::vector<uint8_t>& second, uint32_t misplacement)
{
    const uint32_t firstSize = FirstPictureSizeWithIndex(path, 2);
    InsertPictureIndex(path, {{0x20030000u, firstSize, 0u},
                              {0x00010001u, static_cast<uint32_t>(second.size()),
                               firstSize - kIndexHeaderAt + misplacement}});
    std::vector<uint8_t> bytes = ReadBytes(path);
    bytes.insert(bytes.end(), second.begin(), second.end());
    WriteBytes(path, bytes);
}

// A one-entry index that describes only the file's own picture, using its size after the index is
// inserted.
void AddIndexOfItselfAlone(const std::string& path)
{
    InsertPictureIndex(path, {{0x20030000u, FirstPictureSizeWithIndex(path, 1), 0u}});
}

// Reads back an index laid out as InsertPictureIndex writes it and returns each entry's file
// position and size. An entry whose offset is 0 keeps 0. header skips the 4-byte MPF tag. The
// third field's value, 8 + 2 + 2 × 12 + 8 bytes into the header, locates the table. Its byte
// count, 4 bytes earlier, gives 16 bytes per entry. A file without an index gives an empty list.
std::vector<PictureEntry> MultiPictureEntries(const std::vector<uint8_t>& jpeg)
{
    const size_t index = MultiPictureIndexAt(jpeg);
    if (index == 0)
        return {};
    const size_t header = index + 4;
    // The fixture's layout: one directory, the entry table at 50 from the header.
    const size_t table = header + Get32LittleEndian(jpeg, header + 8 + 2 + 2 * 12 + 8);
    const uint32_t count = Get32LittleEndian(jpeg, header + 8 + 2 + 2 * 12 + 4) / 16;
    std::vector<PictureEntry> entries;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t offset = Get32LittleEndian(jpeg, table + 16 * i + 8);
        // Nonzero offsets count from the index header, so adding header turns them into file
        // positions.
        entries.push_back({offset == 0 ? 0 : header + offset, Get32LittleEndian(jpeg, table + 16 * i + 4)});
    }
    return entries;
}

// Builds either a grey profile with a 2.2 gamma curve on the D50 white point, or an RGB profile
// from the given white point and primaries with one 2.2 curve shared by all three channels.
// Returns the profile serialised. Each curve is freed once its profile is built.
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
    return SaveAndCloseProfile(profile);
}

// Serialises with lcms's two calls: the first, with no buffer, reports the size, and the second
// fills it. Then the profile is closed, so the caller gives up the handle. The parameter is void*
// because lcms profile handles are void pointers.
std::vector<uint8_t> SaveAndCloseProfile(void* profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

} // namespace imaging::testing

namespace imaging::testing
{

// Opens an existing TIFF for update and adds page, naming, date, chromaticity, target-printer and
// clip-path fields to its directory, then rewrites the directory. The && chain stops at the first
// call that fails. The file is closed either way before any error is thrown.
void DescribeAsCopied(const std::string& path)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "r+");
    if (tiff == nullptr)
        throw std::runtime_error("cannot open " + path);
    const float whitePoint[] = {0.3127f, 0.329f};
    const float primaries[] = {0.64f, 0.33f, 0.3f, 0.6f, 0.15f, 0.06f};
    const uint8_t clipPath[] = {0x50, 0x41, 0x54, 0x48, 0x00, 0x01, 0x00, 0x02};
    const bool described =
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE) &&
        TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) &&
        TIFFSetField(tiff, TIFFTAG_DOCUMENTNAME, "harbour.tif") &&
        TIFFSetField(tiff, TIFFTAG_PAGENAME, "Harbour") && TIFFSetField(tiff, TIFFTAG_ARTIST, "A. Painter") &&
        TIFFSetField(tiff, TIFFTAG_DATETIME, "2026:03:14 15:09:26") &&
        TIFFSetField(tiff, TIFFTAG_PAGENUMBER, 0, 1) && TIFFSetField(tiff, TIFFTAG_WHITEPOINT, whitePoint) &&
        TIFFSetField(tiff, TIFFTAG_PRIMARYCHROMATICITIES, primaries) &&
        TIFFSetField(tiff, TIFFTAG_TARGETPRINTER, "Proof press") &&
        TIFFSetField(tiff, TIFFTAG_CLIPPATH, static_cast<uint32_t>(sizeof clipPath), clipPath) &&
        TIFFSetField(tiff, TIFFTAG_XCLIPPATHUNITS, uint32_t{100}) &&
        TIFFSetField(tiff, TIFFTAG_YCLIPPATHUNITS, uint32_t{120}) && TIFFRewriteDirectory(tiff);
    TIFFClose(tiff);
    if (!described)
        throw std::runtime_error("cannot describe " + path);
}

namespace
{
// One entry of a directory written byte by byte, its values in the file's byte order.
struct RawTiffEntry
{
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    // Bytes already in big-endian order, copied unchanged by BigEndianTiff. Four bytes or fewer
    // fit inside the entry itself.
    std::vector<uint8_t> value;
};

// Two bytes per value, most significant first.
std::vector<uint8_t> BigEndianShorts(std::initializer_list<uint32_t> values)
{
    std::vector<uint8_t> bytes;
    for (const uint32_t value : values)
        Put16(bytes, value, false);
    return bytes;
}

std::vector<uint8_t> BigEndianLongs(std::initializer_list<uint32_t> values)
{
    std::vector<uint8_t> bytes;
    for (const uint32_t value : values)
        Put32(bytes, value, false);
    return bytes;
}

// ASCII entry whose count includes the terminating zero: "harbour.tif" gives a count of 12.
RawTiffEntry TextEntry(uint16_t tag, std::string_view text)
{
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return {tag, TIFF_ASCII, static_cast<uint32_t>(bytes.size()), bytes};
}

// A big-endian TIFF of the entries, sorted by tag, and one strip of `pixels` right after the
// values that do not fit their entries; StripOffsets must be among the entries, its value is set here.
std::vector<uint8_t> BigEndianTiff(std::vector<RawTiffEntry> entries, const std::vector<uint8_t>& pixels)
{
    // 8 header bytes, the entry count, 12 bytes per entry and the next-directory link; out-of-line
    // values start right after.
    const size_t directoryEnd = 8 + 2 + 12 * entries.size() + 4;
    // A first pass sizes the out-of-line values, each padded to even length, so the strip's
    // position is known before anything is written. StripOffsets holds 4 bytes, stays inline and
    // does not change this sum.
    size_t valuesBytes = 0;
    for (const RawTiffEntry& entry : entries)
        if (entry.value.size() > 4)
            valuesBytes += (entry.value.size() + 1) & ~size_t{1};
    // Whatever StripOffsets held is replaced by the computed position.
    for (RawTiffEntry& entry : entries)
        if (entry.tag == TIFFTAG_STRIPOFFSETS)
            entry.value = BigEndianLongs({static_cast<uint32_t>(directoryEnd + valuesBytes)});
    std::vector<uint8_t> file = {'M', 'M', 0, 42};
    Put32(file, 8, false);
    Put16(file, static_cast<uint32_t>(entries.size()), false);
    std::vector<uint8_t> values;
    // Entries are written in the order given; nothing here sorts them.
    for (const RawTiffEntry& entry : entries)
    {
        Put16(file, entry.tag, false);
        Put16(file, entry.type, false);
        Put32(file, entry.count, false);
        // Values over 4 bytes go after the directory, each at an even offset. Smaller values are
        // padded with zeros on the right, where a big-endian short belongs in its field.
        if (entry.value.size() > 4)
        {
            Put32(file, static_cast<uint32_t>(directoryEnd + values.size()), false);
            values.insert(values.end(), entry.value.begin(), entry.value.end());
            values.resize((values.size() + 1) & ~size_t{1});
        }
        else
        {
            std::vector<uint8_t> inlineValue = entry.value;
            inlineValue.resize(4);
            file.insert(file.end(), inlineValue.begin(), inlineValue.end());
        }
    }
    Put32(file, 0, false);
    file.insert(file.end(), values.begin(), values.end());
    // The strip follows all the values, where StripOffsets points.
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}
} // namespace

// Writes a 4 × 3, 8-bit RGB image as one uncompressed strip in a big-endian TIFF. Besides the
// basic fields, the directory carries FillOrder, OldSubfileType, SMaxSampleValue and three EXIF
// tags. Its 26 entries end the directory at 8 + 2 + 312 + 4 = 326. 164 bytes of padded values
// follow, so the 36 pixel bytes start at 490.
void WriteConvertedTiff(const std::string& path)
{
    constexpr uint32_t kWidth = 4;
    constexpr uint32_t kHeight = 3;
    std::vector<uint8_t> pixels(kWidth * kHeight * 3);
    // Sample bytes step by 37 from 11, wrapping modulo 256: 11, 48, 85 and so on.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 37 + 11);
    const std::vector<uint8_t> oecf = {0, 1, 0, 1, 'L', 0, 0, 0};
    WriteBytes(path,
               BigEndianTiff(
                   {
                       {TIFFTAG_OSUBFILETYPE, TIFF_SHORT, 1, BigEndianShorts({OFILETYPE_PAGE})},
                       {TIFFTAG_IMAGEWIDTH, TIFF_SHORT, 1, BigEndianShorts({kWidth})},
                       {TIFFTAG_IMAGELENGTH, TIFF_SHORT, 1, BigEndianShorts({kHeight})},
                       {TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, 3, BigEndianShorts({8, 8, 8})},
                       {TIFFTAG_COMPRESSION, TIFF_SHORT, 1, BigEndianShorts({COMPRESSION_NONE})},
                       {TIFFTAG_PHOTOMETRIC, TIFF_SHORT, 1, BigEndianShorts({PHOTOMETRIC_RGB})},
                       {TIFFTAG_FILLORDER, TIFF_SHORT, 1, BigEndianShorts({FILLORDER_LSB2MSB})},
                       TextEntry(TIFFTAG_DOCUMENTNAME, "harbour.tif"),
                       TextEntry(TIFFTAG_IMAGEDESCRIPTION, "Harbour at dusk"),
                       {TIFFTAG_STRIPOFFSETS, TIFF_LONG, 1, {}},
                       {TIFFTAG_ORIENTATION, TIFF_SHORT, 1, BigEndianShorts({ORIENTATION_TOPLEFT})},
                       {TIFFTAG_SAMPLESPERPIXEL, TIFF_SHORT, 1, BigEndianShorts({3})},
                       {TIFFTAG_ROWSPERSTRIP, TIFF_SHORT, 1, BigEndianShorts({kHeight})},
                       {TIFFTAG_STRIPBYTECOUNTS, TIFF_LONG, 1,
                        BigEndianLongs({static_cast<uint32_t>(pixels.size())})},
                       {TIFFTAG_XRESOLUTION, TIFF_RATIONAL, 1, BigEndianLongs({72, 1})},
                       {TIFFTAG_YRESOLUTION, TIFF_RATIONAL, 1, BigEndianLongs({72, 1})},
                       {TIFFTAG_PLANARCONFIG, TIFF_SHORT, 1, BigEndianShorts({PLANARCONFIG_CONTIG})},
                       {TIFFTAG_RESOLUTIONUNIT, TIFF_SHORT, 1, BigEndianShorts({RESUNIT_INCH})},
                       {TIFFTAG_PAGENUMBER, TIFF_SHORT, 2, BigEndianShorts({0, 1})},
                       TextEntry(TIFFTAG_SOFTWARE, "Converter 7.1"),
                       {TIFFTAG_WHITEPOINT, TIFF_RATIONAL, 2, BigEndianLongs({3127, 10000, 3290, 10000})},
                       {TIFFTAG_PRIMARYCHROMATICITIES, TIFF_RATIONAL, 6,
                        BigEndianLongs({64, 100, 33, 100, 30, 100, 60, 100, 15, 100, 6, 100})},
                       {TIFFTAG_SMAXSAMPLEVALUE, TIFF_SHORT, 3, BigEndianShorts({255, 255, 255})},
                       TextEntry(0x8824, "Three colour filters"), // SpectralSensitivity
                       {0x8828, TIFF_UNDEFINED, static_cast<uint32_t>(oecf.size()), oecf},
                       {0x9217, TIFF_SHORT, 1, BigEndianShorts({2})}, // SensingMethod
                   },
                   pixels));
}

} // namespace imaging::testing
