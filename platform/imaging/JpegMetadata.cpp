/*
 * Copies what a source JPEG carries besides its encoding into a newly encoded JPEG. Read walks the
 * source's head once, keeping only the first APP2 multi-picture index whole and noting where the
 * first image ends, so that what follows it forms the trailer; it holds the source open.
 * WriteSegments is then called for each side of the frame header and re-reads each carried segment
 * from the source as it copies it. While copying, it records where the index landed in the new
 * file. AppendTrailer must come last: it rewrites that index in place with the new image's length
 * and the moved offsets, then copies the trailer. MpEntries finds the index's entry table in its
 * TIFF structure of either byte order.
 */
#include "platform/imaging/JpegMetadata.h"

#include "platform/imaging/JpegSegments.h"

#include <sys/types.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>

namespace imaging
{

namespace
{
constexpr uint8_t kFirstApplicationMarker = 0xE0;
constexpr uint8_t kLastApplicationMarker = 0xEF;
constexpr uint8_t kCommentMarker = 0xFE;
constexpr uint16_t kMpEntryTag = 0xB002;
// Each table entry is 16 bytes, with the image's size at +4 and its offset at +8, as Size and
// Offset read them.
constexpr size_t kMpEntryBytes = 16;
// The index's TIFF structure follows its signature; its positions count from there.
constexpr size_t kMpHeaderStart = 4;

using namespace std::string_view_literals;

// The sv literals keep their embedded NUL, so "JFIF\0" matches only when the fifth byte is zero,
// not any payload that merely starts with JFIF.
bool StartsWith(std::span<const uint8_t> payload, std::string_view signature)
{
    return payload.size() >= signature.size() &&
           std::memcmp(payload.data(), signature.data(), signature.size()) == 0;
}

// Application segments and comments; the others describe the encoding.
bool MayBeCarried(uint8_t marker)
{
    return (marker >= kFirstApplicationMarker && marker <= kLastApplicationMarker) ||
           marker == kCommentMarker;
}

// Segments that describe the encoding rather than the image: the encoder writes its own.
bool DescribesTheImage(uint8_t marker, std::span<const uint8_t> payload)
{
    // Only APP0 JFIF or JFXX, APP2 ICC profile and APP14 Adobe payloads are dropped; any other
    // payload under those markers, such as the APP2 multi-picture index, is carried.
    switch (marker)
    {
    case kFirstApplicationMarker:
        return !StartsWith(payload, "JFIF\0"sv) && !StartsWith(payload, "JFXX\0"sv);
    case kFirstApplicationMarker + 2:
        return !StartsWith(payload, "ICC_PROFILE\0"sv);
    case kFirstApplicationMarker + 14:
        return !StartsWith(payload, "Adobe"sv);
    default:
        return true;
    }
}

// Where the entries of a multi-picture index lie in its segment: a TIFF structure of either
// byte order whose one directory holds the entry table.
class MpEntries
{
public:
    // Offsets are taken relative to the TIFF header and summed in 64 bits, so a huge offset cannot
    // wrap. For example, a directory offset of 8 gives a directory at 12, with 12-byte fields at
    // 14, 26 and so on: tag at +0, byte count at +4 and table offset at +8.
    static std::optional<MpEntries> Find(const std::vector<uint8_t>& payload)
    {
        MpEntries entries;
        const size_t tiff = kMpHeaderStart;
        if (payload.size() < tiff + 8)
            return std::nullopt;
        if (payload[tiff] == 'I' && payload[tiff + 1] == 'I')
            entries.littleEndian_ = true;
        else if (payload[tiff] != 'M' || payload[tiff + 1] != 'M')
            return std::nullopt;
        const uint64_t directory = tiff + uint64_t{entries.Read32(payload, tiff + 4)};
        if (directory + 2 > payload.size())
            return std::nullopt;
        const uint32_t count = entries.Read16(payload, directory);
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint64_t field = directory + 2 + uint64_t{12} * i;
            if (field + 12 > payload.size())
                return std::nullopt;
            if (entries.Read16(payload, field) != kMpEntryTag)
                continue;
            const uint32_t bytes = entries.Read32(payload, field + 4);
            const uint64_t table = tiff + uint64_t{entries.Read32(payload, field + 8)};
            // The table must be a nonzero multiple of 16 bytes lying inside the payload; 32 bytes
            // gives 2 entries. Field and the accessors rely on this check, since they test no
            // bounds.
            if (bytes < kMpEntryBytes || bytes % kMpEntryBytes != 0 || table + bytes > payload.size())
                return std::nullopt;
            entries.table_ = table;
            entries.count_ = bytes / kMpEntryBytes;
            return entries;
        }
        return std::nullopt;
    }

    size_t Count() const { return count_; }
    uint32_t Size(const std::vector<uint8_t>& payload, size_t i) const
    {
        return Read32(payload, Field(i, 4));
    }
    uint32_t Offset(const std::vector<uint8_t>& payload, size_t i) const
    {
        return Read32(payload, Field(i, 8));
    }
    void SetSize(std::vector<uint8_t>& payload, size_t i, uint32_t value) const
    {
        Write32(payload, Field(i, 4), value);
    }
    void SetOffset(std::vector<uint8_t>& payload, size_t i, uint32_t value) const
    {
        Write32(payload, Field(i, 8), value);
    }

private:
    uint64_t Field(size_t i, size_t at) const { return table_ + i * kMpEntryBytes + at; }

    uint32_t Read16(const std::vector<uint8_t>& payload, uint64_t at) const
    {
        // The bytes 0x12 0x34 read as 0x3412 in little-endian order and as 0x1234 in big-endian
        // order.
        return littleEndian_ ? payload[at] | payload[at + 1] << 8 : payload[at] << 8 | payload[at + 1];
    }

    uint32_t Read32(const std::vector<uint8_t>& payload, uint64_t at) const
    {
        return littleEndian_ ? Read16(payload, at) | Read16(payload, at + 2) << 16
                             : Read16(payload, at) << 16 | Read16(payload, at + 2);
    }

    void Write32(std::vector<uint8_t>& payload, uint64_t at, uint32_t value) const
    {
        for (int i = 0; i < 4; ++i)
            payload[at + static_cast<uint64_t>(i)] =
                static_cast<uint8_t>(value >> (littleEndian_ ? 8 * i : 24 - 8 * i));
    }

    bool littleEndian_ = false;
    uint64_t table_ = 0;
    size_t count_ = 0;
};

// Every further image the index names must lie in the trailer, or moving it would break it.
// Positions count from `base`, the index's TIFF structure in the file.
bool IndexPointsInto(const std::vector<uint8_t>& payload, uint64_t base, uint64_t trailerOffset,
                     uint64_t trailerSize)
{
    const std::optional<MpEntries> entries = MpEntries::Find(payload);
    if (!entries)
        return false;
    // Entry 0 is the first image itself, whose size AppendTrailer rewrites, so only the later
    // entries need to lie in the trailer.
    for (size_t i = 1; i < entries->Count(); ++i)
    {
        const uint64_t offset = entries->Offset(payload, i);
        if (offset == 0)
            continue; // an image not stored in this file
        const uint64_t start = base + offset;
        // For example, with base 100, offset 5000 and size 2000, the image spans 5100 to 7100,
        // inside a trailer from 5000 of 3000 bytes. With no trailer (size 0), any stored further
        // image fails.
        if (start < trailerOffset || start + entries->Size(payload, i) > trailerOffset + trailerSize)
            return false;
    }
    return true;
}

std::optional<uint64_t> SizeOf(std::FILE* file)
{
    // This leaves the stream at its end, so each reader here seeks before reading again.
    const off_t size = fseeko(file, 0, SEEK_END) == 0 ? ftello(file) : -1;
    return size < 0 ? std::nullopt : std::optional<uint64_t>(static_cast<uint64_t>(size));
}

bool CopyRange(std::FILE* from, uint64_t offset, uint64_t size, std::FILE* to)
{
    // The destination is seeked to its end because AppendTrailer may have left it inside the
    // rewritten index.
    if (fseeko(from, static_cast<off_t>(offset), SEEK_SET) != 0 || fseeko(to, 0, SEEK_END) != 0)
        return false;
    std::array<uint8_t, 1 << 16> buffer;
    while (size > 0)
    {
        const size_t count = static_cast<size_t>(std::min<uint64_t>(size, buffer.size()));
        if (std::fread(buffer.data(), 1, count, from) != count ||
            std::fwrite(buffer.data(), 1, count, to) != count)
            return false;
        size -= count;
    }
    return true;
}
} // namespace

ImagingStatus JpegMetadata::Read(const std::string& path)
{
    *this = JpegMetadata();
    StdioFile file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr)
        return ImagingStatus::MetadataNotKept;
    // Only the first index is kept, read whole; of other segments nothing but their places is read.
    const auto findIndex = [&](const JpegSegmentPlace& place)
    {
        std::array<uint8_t, kMpHeaderStart> signature{};
        // Returning true goes on walking; returning false ends the walk as a failure.
        if (indexAt_ || place.marker != kFirstApplicationMarker + 2 || place.payloadLength < signature.size())
            return true;
        if (!ReadAt(file.get(), place.payloadOffset, signature.data(), signature.size()))
            return false;
        if (!StartsWith(signature, "MPF\0"sv))
            return true;
        index_.resize(place.payloadLength);
        indexAt_ = place.payloadOffset;
        return ReadAt(file.get(), place.payloadOffset, index_.data(), index_.size());
    };
    const std::optional<JpegSegmentPlace> firstScan = WalkJpegSegments(file.get(), findIndex);
    if (!firstScan)
    {
        *this = JpegMetadata();
        return ImagingStatus::MetadataNotKept;
    }
    const std::optional<uint64_t> end = FindJpegEnd(file.get(), *firstScan);
    const std::optional<uint64_t> size = SizeOf(file.get());
    // A trailer exists only where the first image ends before the file does; otherwise
    // trailerSize_ stays 0.
    if (end && size && *end < *size)
    {
        trailerOffset_ = *end;
        trailerSize_ = *size - *end;
    }
    // The source is kept even if the index is rejected below, so the other segments and the
    // trailer are still copied.
    source_ = std::move(file);
    if (!indexAt_)
        return ImagingStatus::Ok;
    // An index of the first image alone needs no trailer: it is re-pointed all the same.
    indexKept_ = IndexPointsInto(index_, *indexAt_ + kMpHeaderStart, trailerOffset_, trailerSize_);
    return indexKept_ ? ImagingStatus::Ok : ImagingStatus::MetadataNotKept;
}

ImagingStatus JpegMetadata::WriteSegments(std::FILE* file, JpegFrameSide side)
{
    if (source_ == nullptr)
        return ImagingStatus::Ok;
    // A segment with its marker and length is at most 65,537 bytes: one buffer holds any.
    constexpr size_t kHeaderBytes = 4;
    // Payload lengths come from two-byte segment lengths, at most 65,533 bytes. The payload is
    // read after 4 reserved bytes, so one fwrite sends the header and payload together.
    std::vector<uint8_t> segment(kHeaderBytes + 65533);
    bool pastFrameHeader = false;
    // What else ends the walk is the source's: it no longer reads as it did.
    bool writeFailed = false;
    const auto copy = [&](const JpegSegmentPlace& place)
    {
        if (IsJpegFrameMarker(place.marker))
        {
            pastFrameHeader = true;
            // The segments before the frame header are all written: the walk ends here.
            return side == JpegFrameSide::AfterFrameHeader;
        }
        // Only segments on the requested side whose marker is an application segment or a comment
        // are copied.
        if (pastFrameHeader != (side == JpegFrameSide::AfterFrameHeader) || !MayBeCarried(place.marker))
            return true;
        const std::span<uint8_t> payload(segment.data() + kHeaderBytes, place.payloadLength);
        if (!ReadAt(source_.get(), place.payloadOffset, payload.data(), payload.size()))
            return false;
        if (!DescribesTheImage(place.marker, payload))
            return true;
        // The index is recognised by its payload offset in the source, found during Read.
        if (place.payloadOffset == indexAt_)
        {
            if (!indexKept_)
                return true;
            // The index is rewritten in place once the images' new places are known.
            const off_t at = ftello(file);
            writeFailed = at < 0;
            // The re-read index must match the bytes kept at Read, since AppendTrailer rewrites
            // from those. A mismatch ends the walk as Unreadable, because writeFailed stays false.
            if (writeFailed || !std::equal(payload.begin(), payload.end(), index_.begin(), index_.end()))
                return false;
            // This is the position of the payload in the new file, just past the marker and length
            // bytes.
            indexWrittenAt_ = static_cast<uint64_t>(at) + kHeaderBytes;
        }
        // The length counts its own two bytes: a 100-byte payload gives 102, written as 0x00 0x66.
        const uint32_t length = place.payloadLength + 2;
        segment[0] = 0xFF;
        segment[1] = place.marker;
        segment[2] = static_cast<uint8_t>(length >> 8);
        segment[3] = static_cast<uint8_t>(length);
        const size_t bytes = kHeaderBytes + payload.size();
        writeFailed = std::fwrite(segment.data(), 1, bytes, file) != bytes;
        return !writeFailed;
    };
    const bool walked = WalkJpegSegments(source_.get(), copy).has_value() ||
                        (side == JpegFrameSide::BeforeFrameHeader && pastFrameHeader);
    if (walked)
        return ImagingStatus::Ok;
    return writeFailed ? ImagingStatus::WriteFailed : ImagingStatus::Unreadable;
}

ImagingStatus JpegMetadata::AppendTrailer(std::FILE* file) const
{
    if (trailerSize_ == 0 && !indexKept_)
        return ImagingStatus::Ok;
    // Flushing first makes the file's size include everything stdio has buffered; that size is
    // where the trailer will begin.
    const std::optional<uint64_t> imageEnd = std::fflush(file) == 0 ? SizeOf(file) : std::nullopt;
    if (!imageEnd)
        return ImagingStatus::WriteFailed;
    if (indexKept_)
    {
        // Working on a copy leaves index_ as read, so the comparison in WriteSegments still holds.
        std::vector<uint8_t> index = index_;
        const std::optional<MpEntries> entries = MpEntries::Find(index);
        if (!indexWrittenAt_ || !entries)
            return ImagingStatus::WriteFailed;
        const uint64_t base = *indexWrittenAt_ + kMpHeaderStart;
        const uint64_t sourceBase = *indexAt_ + kMpHeaderStart;
        constexpr uint64_t kLargest = std::numeric_limits<uint32_t>::max();
        // The index stores sizes and offsets in 32 bits.
        if (*imageEnd > kLargest)
            return ImagingStatus::WriteFailed;
        entries->SetSize(index, 0, static_cast<uint32_t>(*imageEnd));
        for (size_t i = 1; i < entries->Count(); ++i)
        {
            const uint64_t offset = entries->Offset(index, i);
            if (offset == 0)
                continue;
            // The image keeps its distance from the trailer's start. Source base 1000 and offset
            // 9000 put it at 10000, which is 2000 past a trailer at 8000. With a new image end of
            // 6000 and a new base of 500, the new offset is 6000 + 2000 - 500 = 7500. The
            // subtraction cannot underflow, because Read proved every start lies at or after
            // trailerOffset_.
            const uint64_t moved = *imageEnd + (sourceBase + offset - trailerOffset_) - base;
            if (moved > kLargest)
                return ImagingStatus::WriteFailed;
            entries->SetOffset(index, i, static_cast<uint32_t>(moved));
        }
        // The payload keeps its length, so overwriting it in place shifts nothing after it.
        if (fseeko(file, static_cast<off_t>(*indexWrittenAt_), SEEK_SET) != 0 ||
            std::fwrite(index.data(), 1, index.size(), file) != index.size())
            return ImagingStatus::WriteFailed;
    }
    if (trailerSize_ > 0 && !CopyRange(source_.get(), trailerOffset_, trailerSize_, file))
        return ImagingStatus::WriteFailed;
    // A final flush surfaces any write error still held in stdio's buffer.
    return std::fflush(file) == 0 ? ImagingStatus::Ok : ImagingStatus::WriteFailed;
}

} // namespace imaging
