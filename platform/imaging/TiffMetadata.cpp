/*
 * Reads a TIFF's tags for metadata queries through libtiff, opened within the stream head bound.
 * In the first directory, tags libtiff keeps in its own fields are read by the fixed signatures of
 * kOwnFieldTags, and all other tags through their TIFFField description. The EXIF and GPS
 * directories the first points at are then read the same way, through their field descriptions
 * only. Each value goes into TiffMetadata::tags, keyed by directory and tag. A byte-typed XMP
 * packet in the first directory is also copied to xmpPacket, and an allocation failure anywhere
 * yields empty metadata.
 */
#include "platform/imaging/TiffMetadata.h"

#include "platform/imaging/TiffFile.h"

#include <fcntl.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace imaging
{

namespace
{
// How TIFFGetField hands out a tag libtiff keeps in a field of its own.
enum class Signature
{
    // One uint16 handed out through a single pointer.
    Short,
    // One value libtiff holds for every sample, stored once per sample.
    ShortPerSample,
    // One uint32.
    Long,
    // One float, widened to double when read.
    Float,
    // Two uint16 values handed out through two pointers.
    ShortPair,
};

struct OwnFieldTag
{
    uint16_t tag;
    Signature signature;
};

// The strip and tile tables are left out: reading them costs their whole length, and no query
// wants them.
constexpr OwnFieldTag kOwnFieldTags[] = {
    {TIFFTAG_SUBFILETYPE, Signature::Long},
    {TIFFTAG_IMAGEWIDTH, Signature::Long},
    {TIFFTAG_IMAGELENGTH, Signature::Long},
    {TIFFTAG_BITSPERSAMPLE, Signature::ShortPerSample},
    {TIFFTAG_COMPRESSION, Signature::Short},
    {TIFFTAG_PHOTOMETRIC, Signature::Short},
    {TIFFTAG_THRESHHOLDING, Signature::Short},
    {TIFFTAG_FILLORDER, Signature::Short},
    {TIFFTAG_ORIENTATION, Signature::Short},
    {TIFFTAG_SAMPLESPERPIXEL, Signature::Short},
    {TIFFTAG_ROWSPERSTRIP, Signature::Long},
    {TIFFTAG_MINSAMPLEVALUE, Signature::ShortPerSample},
    {TIFFTAG_MAXSAMPLEVALUE, Signature::ShortPerSample},
    {TIFFTAG_XRESOLUTION, Signature::Float},
    {TIFFTAG_YRESOLUTION, Signature::Float},
    {TIFFTAG_PLANARCONFIG, Signature::Short},
    {TIFFTAG_XPOSITION, Signature::Float},
    {TIFFTAG_YPOSITION, Signature::Float},
    {TIFFTAG_RESOLUTIONUNIT, Signature::Short},
    {TIFFTAG_PAGENUMBER, Signature::ShortPair},
    {TIFFTAG_PREDICTOR, Signature::Short},
    {TIFFTAG_TILEWIDTH, Signature::Long},
    {TIFFTAG_TILELENGTH, Signature::Long},
    {TIFFTAG_DOTRANGE, Signature::ShortPair},
    {TIFFTAG_SAMPLEFORMAT, Signature::Short},
    {TIFFTAG_YCBCRSUBSAMPLING, Signature::ShortPair},
    {TIFFTAG_YCBCRPOSITIONING, Signature::Short},
};

// A linear search over the table, done for each custom tag of the first directory.
bool IsOwnFieldTag(uint32_t tag)
{
    return std::any_of(std::begin(kOwnFieldTags), std::end(kOwnFieldTags),
                       [tag](const OwnFieldTag& own) { return own.tag == tag; });
}

// Each case passes out-parameters of the width TIFFGetField writes for that signature. An unset
// tag gives none.
std::optional<MetadataValue> ReadOwnFieldTag(TIFF* tiff, const OwnFieldTag& own)
{
    uint16_t first = 0;
    uint16_t second = 0;
    uint32_t wide = 0;
    float real = 0;
    switch (own.signature)
    {
    case Signature::Short:
        if (TIFFGetField(tiff, own.tag, &first))
            return first;
        break;
    case Signature::ShortPerSample:
        if (TIFFGetField(tiff, own.tag, &first))
        {
            // libtiff holds one value for all samples, so it is repeated. BitsPerSample 8 with 3
            // samples gives {8, 8, 8}; with one sample, the scalar 8.
            uint16_t samples = 1;
            TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
            if (samples <= 1)
                return first;
            return std::vector<uint16_t>(samples, first);
        }
        break;
    case Signature::Long:
        if (TIFFGetField(tiff, own.tag, &wide))
            return wide;
        break;
    case Signature::Float:
        if (TIFFGetField(tiff, own.tag, &real))
            return static_cast<double>(real);
        break;
    case Signature::ShortPair:
        // For example, YCbCrSubsampling reads as {2, 2}.
        if (TIFFGetField(tiff, own.tag, &first, &second))
            return std::vector<uint16_t>{first, second};
        break;
    }
    return std::nullopt;
}

// Copied out with memcpy, so libtiff's buffer needs no particular alignment.
template <typename Stored> Stored ElementAt(const void* data, uint64_t index)
{
    Stored element;
    std::memcpy(&element, static_cast<const uint8_t*>(data) + index * sizeof(Stored), sizeof(Stored));
    return element;
}

// Elements as libtiff holds them, `elementBytes` each: rationals as float or double, everything else
// in its stored width.
std::optional<MetadataValue> ValueOfElements(TIFFDataType type, int elementBytes, uint64_t count,
                                             const void* data)
{
    if (data == nullptr || count == 0)
        return std::nullopt;
    const bool rational = type == TIFF_RATIONAL || type == TIFF_SRATIONAL;
    if (rational)
    {
        // Only a single rational is kept; lists of rationals read as absent.
        if (count != 1 || (elementBytes != 4 && elementBytes != 8))
            return std::nullopt;
        return elementBytes == 8 ? ElementAt<double>(data, 0)
                                 : static_cast<double>(ElementAt<float>(data, 0));
    }
    // Elements held at another width than the type's stored one are not interpreted.
    if (elementBytes != TIFFDataWidth(type))
        return std::nullopt;
    if (type == TIFF_ASCII)
    {
        // strnlen stops at count, so a value without a NUL is still bounded. For "abc\0\0\0",
        // count 6 gives "abc".
        const auto* text = static_cast<const char*>(data);
        // ASCII values end in NUL; what follows it is padding, never text.
        return std::string(text, strnlen(text, count));
    }
    if (type == TIFF_SHORT && count > 1)
    {
        std::vector<uint16_t> list(count);
        std::memcpy(list.data(), data, count * sizeof(uint16_t));
        return list;
    }
    // Single integers keep their type, with SSHORT widened to int32.
    if (count == 1)
        switch (type)
        {
        case TIFF_BYTE:
            return ElementAt<uint8_t>(data, 0);
        case TIFF_SHORT:
            return ElementAt<uint16_t>(data, 0);
        case TIFF_LONG:
            return ElementAt<uint32_t>(data, 0);
        case TIFF_SSHORT:
            return int32_t{ElementAt<int16_t>(data, 0)};
        case TIFF_SLONG:
            return ElementAt<int32_t>(data, 0);
        default:
            break;
        }
    // Any other value becomes raw bytes, count times elementBytes. On big-endian hosts each
    // element is reversed so the bytes are in little-endian order.
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(data),
                               static_cast<const uint8_t*>(data) + count * elementBytes);
    if constexpr (std::endian::native == std::endian::big)
        for (auto element = bytes.begin(); element != bytes.end(); element += elementBytes)
            std::reverse(element, element + elementBytes);
    return bytes;
}

// A tag kept among the directory's custom values, read by the signature its field gives it.
std::optional<MetadataValue> ReadCustomTag(TIFF* tiff, uint32_t tag)
{
    // A tag libtiff has no field for reads as absent.
    const TIFFField* field = TIFFFieldWithTag(tiff, tag);
    if (field == nullptr)
        return std::nullopt;
    const TIFFDataType type = TIFFFieldDataType(field);
    const int readCount = TIFFFieldReadCount(field);
    const int writeCount = TIFFFieldWriteCount(field);
    // A single value lands here; lists are handed out as a pointer to libtiff's copy.
    alignas(8) uint8_t single[8] = {};
    void* data = single;
    uint64_t count = 1;
    // Pass-count fields hand out the count before the data. TIFF_VARIABLE2 uses a 32-bit count,
    // the others a 16-bit one.
    if (TIFFFieldPassCount(field))
    {
        if (readCount == TIFF_VARIABLE2)
        {
            uint32_t passed = 0;
            if (!TIFFGetField(tiff, tag, &passed, &data))
                return std::nullopt;
            count = passed;
        }
        else
        {
            uint16_t passed = 0;
            if (!TIFFGetField(tiff, tag, &passed, &data))
                return std::nullopt;
            count = passed;
        }
    }
    else if (type == TIFF_ASCII)
    {
        // An ASCII field without a count comes as a NUL-terminated string.
        const char* text = nullptr;
        if (!TIFFGetField(tiff, tag, &text) || text == nullptr)
            return std::nullopt;
        return std::string(text);
    }
    else if (readCount == 1 && writeCount == 1)
    {
        // A single value is written into `single`, whose 8 aligned bytes fit any element libtiff
        // hands out alone.
        if (!TIFFGetField(tiff, tag, single))
            return std::nullopt;
    }
    else if (readCount > 1 && writeCount == readCount)
    {
        // A fixed-length list comes as a pointer to libtiff's copy, of readCount elements.
        if (!TIFFGetField(tiff, tag, &data))
            return std::nullopt;
        count = static_cast<uint64_t>(readCount);
    }
    else
        return std::nullopt;
    // TIFFFieldSetGetSize gives each element's width as libtiff holds it, e.g. 4 or 8 bytes for
    // rationals.
    return ValueOfElements(type, TIFFFieldSetGetSize(field), count, data);
}

// Existing entries are never replaced, because emplace keeps the first value for a key.
void ReadDirectory(TIFF* tiff, TiffDirectory directory, TiffMetadata& metadata)
{
    const bool first = directory == TiffDirectory::First;
    if (first)
        for (const OwnFieldTag& own : kOwnFieldTags)
            if (std::optional<MetadataValue> value = ReadOwnFieldTag(tiff, own))
                metadata.tags.emplace(std::pair{directory, own.tag}, std::move(*value));
    const int custom = TIFFGetTagListCount(tiff);
    for (int i = 0; i < custom; ++i)
    {
        const uint32_t tag = TIFFGetTagListEntry(tiff, i);
        // Those have their own signatures, read above.
        if (tag > UINT16_MAX || (first && IsOwnFieldTag(tag)))
            continue;
        if (std::optional<MetadataValue> value = ReadCustomTag(tiff, tag))
            metadata.tags.emplace(std::pair{directory, static_cast<uint16_t>(tag)}, std::move(*value));
    }
}

std::optional<toff_t> OffsetOfDirectory(TIFF* tiff, uint32_t tag)
{
    toff_t offset = 0;
    // A zero offset counts as no directory.
    if (!TIFFGetField(tiff, tag, &offset) || offset == 0)
        return std::nullopt;
    return offset;
}

TiffMetadata ReadWithinHeadBound(const std::string& path, const ImagingLimits& limits)
{
    TiffMetadata metadata;
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened yields empty metadata, like every other failure here.
    if (descriptor < 0)
        return metadata;
    // libtiff's reads are limited by the stream head bound and its memory by maxCodecMemory.
    TiffReads reads{.maxHeadBytes = limits.maxStreamHeadBytes};
    const TiffFile tiff = OpenTiffReader(descriptor, limits.maxCodecMemory, reads);
    if (tiff == nullptr)
        return metadata;
    ReadDirectory(tiff.get(), TiffDirectory::First, metadata);
    // Both offsets are taken before either directory replaces the first.
    const std::optional<toff_t> exif = OffsetOfDirectory(tiff.get(), TIFFTAG_EXIFIFD);
    const std::optional<toff_t> gps = OffsetOfDirectory(tiff.get(), TIFFTAG_GPSIFD);
    // A directory that fails to read is skipped; the GPS read still uses the offset taken from the
    // first directory.
    if (exif && TIFFReadEXIFDirectory(tiff.get(), *exif))
        ReadDirectory(tiff.get(), TiffDirectory::Exif, metadata);
    if (gps && TIFFReadGPSDirectory(tiff.get(), *gps))
        ReadDirectory(tiff.get(), TiffDirectory::Gps, metadata);
    const auto xmp = metadata.tags.find({TiffDirectory::First, TIFFTAG_XMLPACKET});
    // Only a packet held as bytes is copied; any other type leaves xmpPacket unchanged.
    if (xmp != metadata.tags.end())
        if (const auto* packet = std::get_if<std::vector<uint8_t>>(&xmp->second))
            metadata.xmpPacket.assign(packet->begin(), packet->end());
    return metadata;
}
} // namespace

TiffMetadata ReadTiffMetadata(const std::string& path, const ImagingLimits& limits)
{
    try
    {
        return ReadWithinHeadBound(path, limits);
    }
    catch (const std::bad_alloc&)
    {
        // Metadata too large to hold leaves every query absent; the pixels may still be fine.
        return {};
    }
}

} // namespace imaging
