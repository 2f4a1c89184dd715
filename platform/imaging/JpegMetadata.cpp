#include "platform/imaging/JpegMetadata.h"

#include "platform/imaging/JpegSegments.h"

#include <sys/types.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>

namespace imaging
{

namespace
{
constexpr uint8_t kFirstApplicationMarker = 0xE0;
constexpr uint8_t kLastApplicationMarker = 0xEF;
constexpr uint8_t kCommentMarker = 0xFE;
constexpr uint16_t kMpEntryTag = 0xB002;
constexpr size_t kMpEntryBytes = 16;
// The index's TIFF structure follows its signature; its positions count from there.
constexpr size_t kMpHeaderStart = 4;

using namespace std::string_view_literals;

bool StartsWith(const std::vector<uint8_t>& payload, std::string_view signature)
{
    return payload.size() >= signature.size() &&
           std::memcmp(payload.data(), signature.data(), signature.size()) == 0;
}

bool IsMultiPictureIndex(uint8_t marker, const std::vector<uint8_t>& payload)
{
    return marker == kFirstApplicationMarker + 2 && StartsWith(payload, "MPF\0"sv);
}

// Segments that describe the encoding rather than the image: the encoder writes its own.
bool DescribesTheImage(uint8_t marker, const std::vector<uint8_t>& payload)
{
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
bool IndexPointsIntoTrailer(const std::vector<uint8_t>& payload, const JpegTrailer& trailer)
{
    const std::optional<MpEntries> entries = MpEntries::Find(payload);
    if (!entries)
        return false;
    for (size_t i = 1; i < entries->Count(); ++i)
    {
        const uint64_t offset = entries->Offset(payload, i);
        if (offset == 0)
            continue; // an image not stored in this file
        const uint64_t start = trailer.multiPictureBase + offset;
        if (start < trailer.offset || start + entries->Size(payload, i) > trailer.offset + trailer.size)
            return false;
    }
    return true;
}

std::optional<uint64_t> SizeOf(std::FILE* file)
{
    const off_t size = fseeko(file, 0, SEEK_END) == 0 ? ftello(file) : -1;
    return size < 0 ? std::nullopt : std::optional<uint64_t>(static_cast<uint64_t>(size));
}

bool CopyRange(std::FILE* from, uint64_t offset, uint64_t size, std::FILE* to)
{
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

ImagingStatus ReadJpegMetadata(const std::string& path, uint64_t maxBytes,
                               std::vector<CarriedBlock>& segments, JpegTrailer& trailer)
{
    segments.clear();
    trailer = {};
    StdioFile file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr)
        return ImagingStatus::MetadataNotKept;
    const std::optional<std::vector<JpegSegmentPlace>> places = ListJpegSegments(file.get());
    if (!places)
        return ImagingStatus::MetadataNotKept;
    uint64_t total = 0;
    std::optional<uint64_t> multiPictureBase;
    for (const JpegSegmentPlace& place : *places)
    {
        const bool application =
            place.marker >= kFirstApplicationMarker && place.marker <= kLastApplicationMarker;
        if (!application && place.marker != kCommentMarker)
            continue;
        CarriedBlock segment{place.marker, std::vector<uint8_t>(place.payloadLength)};
        if (!ReadAt(file.get(), place.payloadOffset, segment.data.data(), segment.data.size()))
        {
            segments.clear();
            return ImagingStatus::MetadataNotKept;
        }
        if (!DescribesTheImage(place.marker, segment.data))
            continue;
        total += segment.data.size();
        if (total > maxBytes)
        {
            segments.clear();
            return ImagingStatus::MetadataNotKept;
        }
        if (IsMultiPictureIndex(place.marker, segment.data) && !trailer.multiPicture)
        {
            trailer.multiPicture = segments.size();
            multiPictureBase = place.payloadOffset + kMpHeaderStart;
        }
        segments.push_back(std::move(segment));
    }

    const std::optional<uint64_t> end = FindJpegEnd(file.get(), places->back());
    const std::optional<uint64_t> size = SizeOf(file.get());
    if (end && size && *end < *size)
    {
        trailer.offset = *end;
        trailer.size = *size - *end;
        trailer.source = std::move(file);
    }
    if (!trailer.multiPicture)
        return ImagingStatus::Ok;
    trailer.multiPictureBase = *multiPictureBase;
    // An index of the first image alone needs no trailer: it is re-pointed all the same.
    if (IndexPointsIntoTrailer(segments[*trailer.multiPicture].data, trailer))
        return ImagingStatus::Ok;
    segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(*trailer.multiPicture));
    trailer.multiPicture.reset();
    return ImagingStatus::MetadataNotKept;
}

ImagingStatus AppendJpegTrailer(std::FILE* file, const std::vector<CarriedBlock>& segments,
                                const JpegTrailer& trailer)
{
    if (trailer.size == 0 && !trailer.multiPicture)
        return ImagingStatus::Ok;
    const std::optional<uint64_t> imageEnd = std::fflush(file) == 0 ? SizeOf(file) : std::nullopt;
    if (!imageEnd)
        return ImagingStatus::WriteFailed;
    if (trailer.multiPicture)
    {
        std::vector<uint8_t> index = segments[*trailer.multiPicture].data;
        const std::optional<std::vector<JpegSegmentPlace>> places = ListJpegSegments(file);
        if (!places)
            return ImagingStatus::WriteFailed;
        // The encoder wrote the carried segments unchanged; the first index among them is ours.
        const auto place = std::find_if(places->begin(), places->end(),
                                        [&](const JpegSegmentPlace& candidate)
                                        {
                                            std::array<uint8_t, kMpHeaderStart> signature{};
                                            return candidate.marker == kFirstApplicationMarker + 2 &&
                                                   candidate.payloadLength == index.size() &&
                                                   ReadAt(file, candidate.payloadOffset, signature.data(),
                                                          signature.size()) &&
                                                   std::memcmp(signature.data(), "MPF\0", 4) == 0;
                                        });
        const std::optional<MpEntries> entries = MpEntries::Find(index);
        if (place == places->end() || !entries)
            return ImagingStatus::WriteFailed;
        const uint64_t base = place->payloadOffset + kMpHeaderStart;
        constexpr uint64_t kLargest = std::numeric_limits<uint32_t>::max();
        if (*imageEnd > kLargest)
            return ImagingStatus::WriteFailed;
        entries->SetSize(index, 0, static_cast<uint32_t>(*imageEnd));
        for (size_t i = 1; i < entries->Count(); ++i)
        {
            const uint64_t offset = entries->Offset(index, i);
            if (offset == 0)
                continue;
            const uint64_t moved = *imageEnd + (trailer.multiPictureBase + offset - trailer.offset) - base;
            if (moved > kLargest)
                return ImagingStatus::WriteFailed;
            entries->SetOffset(index, i, static_cast<uint32_t>(moved));
        }
        if (fseeko(file, static_cast<off_t>(place->payloadOffset), SEEK_SET) != 0 ||
            std::fwrite(index.data(), 1, index.size(), file) != index.size())
            return ImagingStatus::WriteFailed;
    }
    if (trailer.size > 0 && !CopyRange(trailer.source.get(), trailer.offset, trailer.size, file))
        return ImagingStatus::WriteFailed;
    return std::fflush(file) == 0 ? ImagingStatus::Ok : ImagingStatus::WriteFailed;
}

} // namespace imaging
