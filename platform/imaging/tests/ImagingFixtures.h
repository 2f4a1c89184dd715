#pragma once

// Writers of small test images through the codec libraries themselves, and a scratch folder.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace imaging::testing
{

// A private folder removed with everything in it when the object goes.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Sample value of channel c at (x, y), scaled to the given maximum: a pattern in which
// neighbouring pixels and channels differ.
uint16_t PatternSample(uint32_t x, uint32_t y, uint32_t c, uint32_t maximum);
// Sample value of channel c at (x, y) of a width × height picture of smooth gradients with a
// little noise.
uint16_t SmoothSample(uint32_t x, uint32_t y, uint32_t c, uint32_t maximum, uint32_t width, uint32_t height);

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Ids no account has, for another user's file: its owner, and a writer who is a member of the
// file's group but cannot give files to the owner.
inline constexpr uid_t kOtherOwner = 61001;
inline constexpr uid_t kOtherWriter = 61002;
inline constexpr gid_t kSharedGroup = 61000;
// Makes the file kOtherOwner's, writable by kSharedGroup, in a folder anyone may write to. Needs
// root; false when it could not be done.
bool GiveToAnotherUser(const std::string& path);

struct JpegFixture
{
    uint32_t width = 16;
    uint32_t height = 12;
    int components = 3; // 1 gray, 3 RGB, 4 CMYK (inverted where the Adobe segment marks it, as by default)
    int quality = 95;
    bool progressive = false;
    bool acScanFirst = false;      // progressive, its first scan (of DC coefficients) moved last
    bool arithmetic = false;       // arithmetic coding rather than Huffman
    int restartRows = 0;           // a restart marker every so many MCU rows; none when 0
    unsigned restartMcus = 0;      // a restart marker every so many MCUs; none when 0
    bool fullChroma = false;       // colour sampled as finely as brightness, rather than halved both ways
    bool scanPerComponent = false; // sequential, in a scan for each component rather than one
    int progressiveScans = 0;      // grey, progressive in so many scans (74 to 137); none when 0
    // The JFIF segment's density: its unit (0 none, the two densities an aspect ratio; 1 dots per
    // inch; 2 dots per centimetre) and the horizontal and vertical densities.
    uint8_t densityUnit = 0;
    uint16_t densityX = 1;
    uint16_t densityY = 1;
    int storedColourSpace = 0; // a J_COLOR_SPACE the samples are stored in; the codec's own choice when 0
    // Whether the codec writes its JFIF and its Adobe segment; as it does for the stored colour space
    // where not given.
    std::optional<bool> jfifSegment{};
    std::optional<bool> adobeSegment{};
    std::vector<uint8_t> icc{};
    std::vector<uint8_t> pixels{}; // interleaved; empty = the pattern
};
void WriteJpeg(const std::string& path, const JpegFixture& fixture);
// 4200 × 4200 of one grey: 17.6 MB of samples, more than a frame opens with unproven.
void WriteLargeGreyJpeg(const std::string& path);
// A side × side TIFF in strips of so many rows, of which only the first two rows are written.
void WriteShortTiff(const std::string& path, uint32_t side, uint32_t rowsPerStrip, uint16_t compression = 1);
// Moves a JPEG file's first scan, with the tables just before it, after its last scan.
void MoveFirstScanLast(const std::string& path);
// Makes a JPEG file's frame header declare another size; the scans stay.
void DeclareJpegSize(const std::string& path, uint16_t width, uint16_t height);

struct PngFixture
{
    uint32_t width = 16;
    uint32_t height = 12;
    int colourType = 2; // PNG colour type
    int bitDepth = 8;
    bool transparentEntry = false; // a tRNS chunk
    bool interlaced = false;
    std::vector<uint8_t> icc;
    double dpi = 0;
    bool colourChunks = false; // gAMA, cHRM and sRGB
    bool texts = false;        // tEXt and zTXt before the image, iTXt after it
};
void WritePng(const std::string& path, const PngFixture& fixture);
struct PngChunk
{
    std::string type;
    std::vector<uint8_t> data;
    bool operator==(const PngChunk&) const = default;
};
std::vector<PngChunk> PngChunksOf(const std::vector<uint8_t>& png);
// A PNG file of these chunks after the signature, each with its checksum.
std::vector<uint8_t> PngOfChunks(const std::vector<PngChunk>& chunks);
// Makes a PNG file's header declare another size, its checksum mended; the pixels stay.
void DeclarePngSize(const std::string& path, uint32_t width, uint32_t height);

struct TiffFixture
{
    uint32_t width = 16;
    uint32_t height = 12;
    uint16_t samplesPerPixel = 3;
    uint16_t bitsPerSample = 8;
    uint16_t photometric = 2;  // RGB
    uint16_t compression = 1;  // none
    uint16_t sampleFormat = 1; // unsigned integer
    uint16_t extraAlpha = 0;   // 0, or an EXTRASAMPLE_ value for the last sample
    bool sampleRange = false;  // MinSampleValue, MaxSampleValue and their signed forms, one value per sample
    uint32_t pages = 1;
    uint32_t rowsPerStrip = 5;
    uint32_t tileSide = 0; // tiled when not 0
    bool separatePlanes = false;
    std::vector<uint8_t> icc{};
    std::string xmp{}; // the XMP tag's bytes, none when empty
    float dpi = 0;
    float dpiY = 0;           // the vertical resolution, where it differs from dpi
    bool smooth = false;      // gradients with a little noise, compressing as photographs do
    uint32_t writtenRows = 0; // when not 0, only these first rows of a striped image are written
};
void WriteTiff(const std::string& path, const TiffFixture& fixture);
// 2 × 1 grey with unassociated alpha, its sample range stated for each of the two samples: a
// count that a write-back with other samples must not keep.
TiffFixture GreyAlphaWithSampleRange();

// A little-endian TIFF of one gray sample per pixel in strips, written byte by byte so that
// strips may share bytes: strip i holds blocks[stripBlocks[i]].
struct RawStripTiff
{
    uint32_t width = 16;
    uint32_t height = 12;
    uint32_t rowsPerStrip = 12;
    uint16_t bitsPerSample = 8;
    uint16_t compression = 1;
    std::vector<std::vector<uint8_t>> blocks{};
    std::vector<size_t> stripBlocks{};
    std::vector<uint32_t> stripStarts{}; // where given, strip i starts so far into its block
};
void WriteRawStripTiff(const std::string& path, const RawStripTiff& tiff);
// TIFF LZW data of the largest expansion: a clear code, then `codes` codes each naming the newest
// string. 4862 codes, the most libtiff takes after a clear code, decode to 11298177 zero bytes.
std::vector<uint8_t> LzwOfLargestExpansion(uint32_t codes);

struct MetadataFixture
{
    bool isoAsText = false; // ISO stored as ASCII rather than as an unsigned short
    uint16_t iso = 400;
    std::string model = "  Lumora Test Camera   ";
    std::string caption = "Harbour at dusk";
    std::string label = "Selected";
    uint32_t dpi = 0;         // EXIF resolution in dots per inch; none when 0
    uint16_t orientation = 0; // the EXIF orientation tag; none when 0
};
// Adds EXIF (ISO, model, exposure time), IPTC (caption) and XMP (label) with Exiv2.
void AddMetadata(const std::string& path, const MetadataFixture& fixture);

// A marker segment of a JPEG file: its marker and payload, without the length field.
struct JpegSegment
{
    uint8_t marker = 0;
    std::vector<uint8_t> payload;
    bool operator==(const JpegSegment&) const = default;
};
// Inserts segments into a JPEG file, in order, `at` bytes into it, which end a segment: by default
// right after its start-of-image marker.
void InsertJpegSegments(const std::string& path, const std::vector<JpegSegment>& segments, size_t at = 2);
// The marker segments of a JPEG file before its first scan.
std::vector<JpegSegment> ReadJpegSegments(const std::vector<uint8_t>& jpeg);

// Metadata as cameras write it, whose layout a parse-and-rewrite loses: EXIF (model, ISO 400)
// with a maker note that points at its values by offsets from the start of the EXIF block, as
// several makers' notes do; XMP (label) announcing an extension split over three segments; an
// IPTC caption in a Photoshop block; a vendor segment and a comment.
std::vector<JpegSegment> CameraSegments(size_t xmpExtensionBytes = 150000);

// Makes a JPEG file a multi-picture one: an index segment first, and `second` stored after the
// end of the first image. `misplacement` moves the index's pointer to the second image.
void AddSecondPicture(const std::string& path, const std::vector<uint8_t>& second, uint32_t misplacement = 0);
// Gives a JPEG file an index that names the file itself alone, as some cameras write it: one
// entry, at offset 0, with the file's length.
void AddIndexOfItselfAlone(const std::string& path);
// What a multi-picture index states: each image's offset from the start of the file, and size.
struct PictureEntry
{
    uint64_t offset = 0;
    uint32_t size = 0;
};
std::vector<PictureEntry> MultiPictureEntries(const std::vector<uint8_t>& jpeg);

// The EXIF, IPTC and XMP items of a file as Exiv2 reads them, key and text, in file order; EXIF
// and XMP without the items that describe the pixel layout, which a rewrite may change.
struct MetadataItems
{
    std::vector<std::pair<std::string, std::string>> exif;
    std::vector<std::pair<std::string, std::string>> iptc;
    std::vector<std::pair<std::string, std::string>> xmp;
    bool operator==(const MetadataItems&) const = default;
};
MetadataItems ReadMetadataItems(const std::string& path);

// A small RGB or gray ICC profile made with lcms2.
std::vector<uint8_t> MakeProfile(bool gray);
// The ICC bytes of an lcms2 profile (a cmsHPROFILE), which is closed.
std::vector<uint8_t> SaveAndCloseProfile(void* profile);

} // namespace imaging::testing

namespace imaging::testing
{

// Pictures described by tags of their first directory, as other programs' TIFFs hold them.

// Adds to the first directory of a TIFF the tags a copying tool carries over from its input (page,
// document, author, white point and primaries, fill order, target printer, clipping path), through
// libtiff: the layout stays as written.
void DescribeAsCopied(const std::string& path);
// A 4 × 3 RGB picture, big-endian and uncompressed, written byte by byte with the tags a converter
// writes (page, in the obsolete SubfileType too, document, white point and primaries, its largest
// sample values) and a camera's
// (spectral sensitivity, OECF, sensing method). Its bytes are stored last bit first (fill order 2).
void WriteConvertedTiff(const std::string& path);

} // namespace imaging::testing
