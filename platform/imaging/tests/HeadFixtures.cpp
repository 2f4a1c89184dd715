/*
 * Builds test images on disk that carry unusually many or unusually large metadata segments,
 * directories and tags, from PNG, JPEG and TIFF files. The PNG and JPEG writers read an existing
 * file back, recreate it, and copy its bytes around inserted chunks or segments. Those writers
 * skip each payload with fseeko, so POSIX fills the skipped bytes with zeros once later bytes are
 * written. The TIFF writers lay out every byte themselves, computing offsets before writing the
 * directories that point at them, and WriteLargeTagTiff extends the file with truncate so its
 * largest values are zeros beyond the written bytes.
 */
#include "platform/imaging/tests/HeadFixtures.h"

#include "platform/imaging/JpegSegments.h"

#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace imaging::testing
{

namespace
{
struct FileCloser
{
    // unique_ptr never calls its deleter on null, so a failed fopen does not reach fclose, while
    // every throw below still closes an open stream.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Writes all four bytes, most significant first: 13 becomes 00 00 00 0D, as PNG chunk lengths are
// stored.
void PutBigEndian(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// Writes only the low `size` bytes, least significant first: 42 with size 2 becomes 2A 00, and any
// higher bytes are dropped.
void PutLittleEndian(std::vector<uint8_t>& bytes, uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A classic TIFF directory entry of one value that fits in its field, or of a table at `value`.
void PutEntry(std::vector<uint8_t>& bytes, uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
{
    PutLittleEndian(bytes, tag, 2);
    PutLittleEndian(bytes, type, 2);
    PutLittleEndian(bytes, count, 4);
    PutLittleEndian(bytes, value, 4);
}

// TIFF field type codes, as written into the type field of each entry.
constexpr uint16_t kAscii = 2;
constexpr uint16_t kShort = 3;
constexpr uint16_t kLong = 4;
constexpr uint16_t kUndefined = 7;

// TIFF offsets must be even, so one zero byte is added after a table of odd length.
void PadToWord(std::vector<uint8_t>& bytes)
{
    if (bytes.size() % 2 != 0)
        bytes.push_back(0);
}

// Returns an XMP packet whose tiff:Compression states `compression`, padded with spaces to exactly
// `bytes` bytes when the bare packet is shorter; a smaller `bytes` leaves it unpadded and longer
// than asked.
std::string XmpPacketStating(uint16_t compression, uint64_t bytes)
{
    std::string packet = "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
                         "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
                         "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                         "<rdf:Description rdf:about='' xmlns:tiff='http://ns.adobe.com/tiff/1.0/'>"
                         "<tiff:Compression>" +
                         std::to_string(compression) +
                         "</tiff:Compression></rdf:Description></rdf:RDF></x:xmpmeta>";
    const std::string end = "<?xpacket end='w'?>";
    // Padding, as XMP writers leave room to grow in place.
    if (packet.size() + end.size() < bytes)
        packet.append(bytes - packet.size() - end.size(), ' ');
    return packet + end;
}
} // namespace

// Places `count` private chunks of `chunkBytes` each right after IHDR, so the file grows by count
// * (12 + chunkBytes): 3 chunks of 1000 bytes add 3036.
void WritePngWithLargePrivateChunks(const std::string& path, const PngFixture& fixture, uint32_t count,
                                    uint32_t chunkBytes)
{
    WritePng(path, fixture);
    // The whole file is held in memory, as the remove below deletes the only copy on disk.
    const std::vector<uint8_t> png = ReadBytes(path);
    // The signature and the IHDR chunk.
    constexpr size_t kHeaderEnd = 8 + 12 + 13;
    // A new file rather than one cut to nothing: closing a cut file makes ext4 allocate its blocks
    // at once, thousands of extents to free again.
    std::filesystem::remove(path);
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (file == nullptr || std::fwrite(png.data(), 1, kHeaderEnd, file.get()) != kHeaderEnd)
        throw std::runtime_error("cannot write " + path);
    // Each chunk is a length, the type "prIv" (lowercase first letter: ancillary; lowercase
    // second: private), then data left as a skipped hole and a zero checksum.
    for (uint32_t i = 0; i < count; ++i)
    {
        std::vector<uint8_t> header;
        PutBigEndian(header, chunkBytes);
        header.insert(header.end(), {'p', 'r', 'I', 'v'});
        // Zero data and a checksum no reader checks: the chunk is to be skipped unread.
        const uint8_t checksum[4] = {};
        if (std::fwrite(header.data(), 1, header.size(), file.get()) != header.size() ||
            fseeko(file.get(), static_cast<off_t>(chunkBytes), SEEK_CUR) != 0 ||
            std::fwrite(checksum, 1, sizeof checksum, file.get()) != sizeof checksum)
            throw std::runtime_error("cannot write " + path);
    }
    // The remaining chunks follow unchanged, including IDAT and IEND.
    const size_t rest = png.size() - kHeaderEnd;
    if (std::fwrite(png.data() + kHeaderEnd, 1, rest, file.get()) != rest)
        throw std::runtime_error("cannot write " + path);
}

void WriteJpegWithSegments(const std::string& path, const JpegFixture& fixture, JpegSegmentsAt at,
                           uint8_t marker, uint32_t count, uint16_t payloadBytes)
{
    WriteJpeg(path, fixture);
    AddJpegSegments(path, at, marker, count, payloadBytes);
}

// Finds where to insert, after SOI for StartOfImage, otherwise after the leading run of segments
// `passes` accepts, then rewrites the file around that point.
void AddJpegSegments(const std::string& path, JpegSegmentsAt at, uint8_t marker, uint32_t count,
                     uint16_t payloadBytes)
{
    const std::vector<uint8_t> jpeg = ReadBytes(path);
    size_t split = 2; // past the start of image
    // BeforeFirstScan passes every marker but SOS (0xDA); any other placement passes only APP0 to
    // APP15.
    auto passes = [&](uint8_t segment)
    { return at == JpegSegmentsAt::BeforeFirstScan ? segment != 0xDA : segment >= 0xE0 && segment <= 0xEF; };
    // Each step adds 2 plus the big-endian length: an APP0 of length 16 at offset 2 moves the
    // split to 20; the walk also stops at a byte other than 0xFF or fewer than four bytes left.
    if (at != JpegSegmentsAt::StartOfImage)
        while (split + 4 <= jpeg.size() && jpeg[split] == 0xFF && passes(jpeg[split + 1]))
            split += 2 + (size_t{jpeg[split + 2]} << 8 | jpeg[split + 3]);
    WriteJpegWithSegmentsAfter(path, jpeg, split, marker, count, payloadBytes);
}

// `split` must lie within `jpeg`; the bytes before it are copied, then the new segments, then the
// rest.
void WriteJpegWithSegmentsAfter(const std::string& path, const std::vector<uint8_t>& jpeg, size_t split,
                                uint8_t marker, uint32_t count, uint16_t payloadBytes)
{
    std::filesystem::remove(path);
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (file == nullptr || std::fwrite(jpeg.data(), 1, split, file.get()) != split)
        throw std::runtime_error("cannot write " + path);
    for (uint32_t i = 0; i < count; ++i)
    {
        // The length field counts its own two bytes, so a 100-byte payload gives length 102,
        // written FF marker 00 66.
        const uint32_t length = payloadBytes + 2u;
        const uint8_t header[4] = {0xFF, marker, static_cast<uint8_t>(length >> 8),
                                   static_cast<uint8_t>(length)};
        if (std::fwrite(header, 1, sizeof header, file.get()) != sizeof header ||
            fseeko(file.get(), payloadBytes, SEEK_CUR) != 0)
            throw std::runtime_error("cannot write " + path);
    }
    const size_t rest = jpeg.size() - split;
    if (std::fwrite(jpeg.data() + split, 1, rest, file.get()) != rest)
        throw std::runtime_error("cannot write " + path);
}

// Moves the first EXIF segment found before the scan so it sits after every other header segment
// and behind `count` empty APP15 segments, right before SOS.
void PutExifBehindSegments(const std::string& path, uint32_t count)
{
    const std::vector<uint8_t> jpeg = ReadBytes(path);
    const auto at = [&](size_t offset) { return jpeg.begin() + static_cast<std::ptrdiff_t>(offset); };
    size_t exifStart = 0;
    size_t exifEnd = 0;
    size_t split = 2; // past the start of image
    // The walk ends at SOS, at a byte other than 0xFF, or when fewer than four bytes remain.
    for (; split + 4 <= jpeg.size() && jpeg[split] == 0xFF && jpeg[split + 1] != 0xDA;)
    {
        const size_t end = split + 2 + (size_t{jpeg[split + 2]} << 8 | jpeg[split + 3]);
        // Only the first APP1 counts, and it needs at least ten bytes: the marker, the length and
        // the six-byte "Exif" identifier. exifEnd stays 0 until then, as any real end is larger.
        if (exifEnd == 0 && jpeg[split + 1] == 0xE1 && end <= jpeg.size() && end - split >= 10 &&
            std::memcmp(&jpeg[split + 4], "Exif\0\0", 6) == 0)
        {
            exifStart = split;
            exifEnd = end;
        }
        split = end;
    }
    // A stop at a byte other than 0xFF does not throw; the scan part then starts there.
    if (exifEnd == 0 || split + 4 > jpeg.size())
        throw std::runtime_error("no EXIF or no scan in " + path);
    // The new order is what came before EXIF, the segments between EXIF and the scan, the empty
    // segments, EXIF itself, then the scan to the end.
    std::vector<uint8_t> moved(jpeg.begin(), at(exifStart));
    moved.insert(moved.end(), at(exifEnd), at(split));
    for (uint32_t i = 0; i < count; ++i)
        moved.insert(moved.end(), {0xFF, 0xEF, 0x00, 0x02});
    moved.insert(moved.end(), at(exifStart), at(exifEnd));
    moved.insert(moved.end(), at(split), jpeg.end());
    WriteBytes(path, moved);
}

// Walks segments after SOI by their lengths until IsJpegFrameMarker accepts the marker byte,
// returning the offset of that segment's 0xFF, or an offset near the end if none was accepted.
size_t JpegFrameHeaderOffset(const std::vector<uint8_t>& jpeg)
{
    size_t at = 2;
    while (at + 4 <= jpeg.size() && !IsJpegFrameMarker(jpeg[at + 1]))
        at += 2 + (size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
    return at;
}

// Callers need a frame marker within the file, since the length is read at the returned offset to
// give the offset just past that segment.
size_t JpegFrameHeaderEnd(const std::vector<uint8_t>& jpeg)
{
    const size_t at = JpegFrameHeaderOffset(jpeg);
    return at + 2 + (size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
}

// Writes a little-endian, uncompressed 64x64 8-bit grey TIFF with model, optional XMP, ICC, shared
// EXIF blob, the first directory, the EXIF directory, and zeros for source data and the large EXIF
// tag.
void WriteLargeTagTiff(const std::string& path, const LargeTagTiff& tiff)
{
    constexpr uint32_t side = 64;
    // The four bytes after 42 are the first directory offset, patched once the data before it is
    // laid out.
    std::vector<uint8_t> bytes{'I', 'I', 42, 0, 0, 0, 0, 0};
    const auto pixels = static_cast<uint32_t>(bytes.size());
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
            bytes.push_back(LargeTagTiffPixel(x, y));
    const auto model = static_cast<uint32_t>(bytes.size());
    // The count includes the terminating NUL, which the insert copies too.
    const auto modelBytes = static_cast<uint32_t>(std::string_view(kLargeTagTiffModel).size()) + 1;
    bytes.insert(bytes.end(), kLargeTagTiffModel, kLargeTagTiffModel + modelBytes);
    PadToWord(bytes);
    const auto xmp = static_cast<uint32_t>(bytes.size());
    const std::string packet = tiff.xmpBytes > 0 ? XmpPacketStating(tiff.xmpCompression, tiff.xmpBytes) : "";
    bytes.insert(bytes.end(), packet.begin(), packet.end());
    PadToWord(bytes);
    const auto icc = static_cast<uint32_t>(bytes.size());
    bytes.insert(bytes.end(), tiff.iccProfile.begin(), tiff.iccProfile.end());
    PadToWord(bytes);
    // Every shared EXIF tag points at this one block of kSharedExifTagBytes bytes.
    const auto shared = static_cast<uint32_t>(bytes.size());
    if (tiff.sharedExifTags > 0)
        bytes.resize(bytes.size() + kSharedExifTagBytes, 0x5A);
    // The large values lie past the directories, in the hole the file ends with.
    const uint32_t firstEntries =
        12 + (tiff.xmpBytes > 0) + (tiff.sourceDataBytes > 0) + !tiff.iccProfile.empty();
    // Twelve entries are always written to the first directory; each optional value adds one, and
    // the EXIF directory always holds ISO.
    const uint32_t exifEntries = 1 + tiff.sharedExifTags + (tiff.exifTagBytes > 0);
    const auto first = static_cast<uint32_t>(bytes.size());
    // A directory is a 2-byte count, 12 bytes per entry and a 4-byte next offset: 12 entries take
    // 150 bytes.
    const uint32_t exif = first + 2 + 12 * firstEntries + 4;
    // Computed in 64 bits, as large sizes can pass 4 GiB; the written bytes end exactly here.
    const uint64_t sourceData = exif + 2 + 12 * uint64_t{exifEntries} + 4;
    const uint64_t exifTag = sourceData + tiff.sourceDataBytes;
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<uint8_t>(first >> (8 * i));

    // Entries go in ascending tag order, so 700, 34665, 34675 and 37724 are placed in that order.
    PutLittleEndian(bytes, firstEntries, 2);
    PutEntry(bytes, 256, kShort, 1, side);
    PutEntry(bytes, 257, kShort, 1, side);
    PutEntry(bytes, 258, kShort, 1, 8);
    PutEntry(bytes, 259, kShort, 1, 1);
    PutEntry(bytes, 262, kShort, 1, 1);
    PutEntry(bytes, 272, kAscii, modelBytes, model);
    PutEntry(bytes, 273, kLong, 1, pixels);
    PutEntry(bytes, 274, kShort, 1, tiff.orientation);
    PutEntry(bytes, 277, kShort, 1, 1);
    PutEntry(bytes, 278, kShort, 1, side);
    PutEntry(bytes, 279, kLong, 1, side * side);
    if (tiff.xmpBytes > 0)
        PutEntry(bytes, 700, kUndefined, static_cast<uint32_t>(packet.size()), xmp);
    PutEntry(bytes, 34665, kLong, 1, exif);
    if (!tiff.iccProfile.empty())
        PutEntry(bytes, 34675, kUndefined, static_cast<uint32_t>(tiff.iccProfile.size()), icc);
    if (tiff.sourceDataBytes > 0)
        PutEntry(bytes, 37724, kUndefined, static_cast<uint32_t>(tiff.sourceDataBytes),
                 static_cast<uint32_t>(sourceData));
    PutLittleEndian(bytes, 0, 4);

    PutLittleEndian(bytes, exifEntries, 2);
    PutEntry(bytes, 34855, kShort, 1, kLargeTagTiffIso);
    for (uint32_t i = 0; i < tiff.sharedExifTags; ++i)
        PutEntry(bytes, static_cast<uint16_t>(40000 + i), kUndefined, kSharedExifTagBytes, shared);
    if (tiff.exifTagBytes > 0)
        PutEntry(bytes, 65000, kUndefined, static_cast<uint32_t>(tiff.exifTagBytes),
                 static_cast<uint32_t>(exifTag));
    PutLittleEndian(bytes, 0, 4);
    WriteBytes(path, bytes);
    // Extends the file with zeros to cover the source data and the EXIF tag; with both sizes zero,
    // the length stays as written.
    if (truncate(path.c_str(), static_cast<off_t>(exifTag + tiff.exifTagBytes)) != 0)
        throw std::runtime_error("cannot extend " + path);
}

// Writes one full page and `directories` reduced 1 x `strips` images chained after it, each
// reduced strip being one byte read from the page's first pixel.
void WriteTiffWithReducedDirectories(const std::string& path, uint32_t directories, uint32_t strips)
{
    constexpr uint32_t side = kReducedTiffSide;
    std::vector<uint8_t> bytes{'I', 'I', 42, 0};
    PutLittleEndian(bytes, 0, 4);
    // Pixel bytes are i * 7 kept to 8 bits: i = 37 gives 259, stored as 3.
    const uint32_t pixels = static_cast<uint32_t>(bytes.size());
    for (uint32_t i = 0; i < side * side; ++i)
        bytes.push_back(static_cast<uint8_t>(i * 7));
    // The tables of strip offsets and byte counts, shared by every reduced directory.
    const uint32_t offsets = static_cast<uint32_t>(bytes.size());
    for (uint32_t i = 0; i < strips; ++i)
        PutLittleEndian(bytes, pixels, 4);
    const uint32_t counts = static_cast<uint32_t>(bytes.size());
    for (uint32_t i = 0; i < strips; ++i)
        PutLittleEndian(bytes, 1, 4);
    const auto model = static_cast<uint32_t>(bytes.size());
    const uint32_t modelBytes = static_cast<uint32_t>(std::string_view(kReducedTiffModel).size()) + 1;
    bytes.insert(bytes.end(), kReducedTiffModel, kReducedTiffModel + modelBytes);
    // Directories start on a word boundary.
    if (bytes.size() % 2 != 0)
        bytes.push_back(0);
    // The EXIF directory and every directory after it are 2 + 12n + 4 bytes, an even size, so all
    // stay word aligned.
    const auto exif = static_cast<uint32_t>(bytes.size());
    PutLittleEndian(bytes, 1, 2);
    PutEntry(bytes, 34855, kShort, 1, kReducedTiffIso);
    PutLittleEndian(bytes, 0, 4);
    // Where the offset of the next directory goes: the header's field first, then each directory's.
    size_t nextField = 4;
    // Writes directories + 1 directories: the page, then one per reduced image.
    for (uint32_t d = 0; d <= directories; ++d)
    {
        const auto here = static_cast<uint32_t>(bytes.size());
        // Patches the previous link with this directory's offset; the last one's next offset stays
        // 0, ending the chain.
        for (int i = 0; i < 4; ++i)
            bytes[nextField + i] = static_cast<uint8_t>(here >> (8 * i));
        const bool page = d == 0;
        PutLittleEndian(bytes, page ? 12 : 10, 2);
        if (!page)
            PutEntry(bytes, 254, kLong, 1, 1); // a reduced image
        PutEntry(bytes, 256, kShort, 1, page ? side : 1);
        PutEntry(bytes, 257, kLong, 1, page ? side : strips);
        PutEntry(bytes, 258, kShort, 1, 8);
        PutEntry(bytes, 259, kShort, 1, 1);
        PutEntry(bytes, 262, kShort, 1, 1);
        if (page)
            PutEntry(bytes, 272, kAscii, modelBytes, model);
        // For the page, a single strip holds all the pixels; reduced images point at the offset
        // table instead.
        PutEntry(bytes, 273, kLong, page ? 1 : strips, page ? pixels : offsets);
        if (page)
            PutEntry(bytes, 274, kShort, 1, 1);
        PutEntry(bytes, 277, kShort, 1, 1);
        PutEntry(bytes, 278, kLong, 1, page ? side : 1);
        PutEntry(bytes, 279, kLong, page ? 1 : strips, page ? side * side : counts);
        if (page)
            PutEntry(bytes, 34665, kLong, 1, exif);
        nextField = bytes.size();
        PutLittleEndian(bytes, 0, 4);
    }
    WriteBytes(path, bytes);
}

} // namespace imaging::testing
