#include "platform/imaging/JpegSegments.h"

#include <sys/types.h>

namespace imaging
{

namespace
{
constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;

// Markers that stand alone, without a length: TEM and the restart markers.
bool IsStandalone(uint8_t marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// The next marker at or after the file position, past any bytes that are not one. The walk
// reads a whole image byte by byte; the file is ours alone, so stdio's locking is skipped.
int NextMarker(std::FILE* file)
{
    int byte = getc_unlocked(file);
    while (byte != EOF)
    {
        if (byte == kMarkerPrefix)
        {
            do
                byte = getc_unlocked(file);
            while (byte == kMarkerPrefix);
            if (byte != 0 && byte != EOF)
                return byte;
        }
        else
            byte = getc_unlocked(file);
    }
    return EOF;
}

std::optional<uint32_t> ReadLength(std::FILE* file)
{
    const int high = getc_unlocked(file);
    const int low = getc_unlocked(file);
    if (high == EOF || low == EOF || (high << 8 | low) < 2)
        return std::nullopt;
    return static_cast<uint32_t>((high << 8 | low) - 2);
}
} // namespace

bool ReadAt(std::FILE* file, uint64_t offset, uint8_t* bytes, size_t count)
{
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 &&
           std::fread(bytes, 1, count, file) == count;
}

std::optional<JpegSegmentPlace> WalkJpegSegments(std::FILE* file,
                                                 const std::function<bool(const JpegSegmentPlace&)>& visit)
{
    if (fseeko(file, 0, SEEK_SET) != 0 || getc_unlocked(file) != kMarkerPrefix ||
        getc_unlocked(file) != kStartOfImage)
        return std::nullopt;
    for (;;)
    {
        const int marker = NextMarker(file);
        if (marker == EOF || marker == kEndOfImage || marker == kStartOfImage)
            return std::nullopt;
        if (IsStandalone(static_cast<uint8_t>(marker)))
            continue;
        const std::optional<uint32_t> length = ReadLength(file);
        const off_t payload = ftello(file);
        if (!length || payload < 0)
            return std::nullopt;
        const JpegSegmentPlace place{static_cast<uint8_t>(marker), static_cast<uint64_t>(payload), *length};
        if (!visit(place))
            return std::nullopt;
        if (marker == kJpegStartOfScan)
            return place;
        // The visit may have read elsewhere: the next segment is found from this one's end.
        if (fseeko(file, static_cast<off_t>(place.payloadOffset + place.payloadLength), SEEK_SET) != 0)
            return std::nullopt;
    }
}

std::optional<uint64_t> FindJpegEnd(std::FILE* file, const JpegSegmentPlace& firstScan)
{
    if (fseeko(file, static_cast<off_t>(firstScan.payloadOffset + firstScan.payloadLength), SEEK_SET) != 0)
        return std::nullopt;
    // Entropy-coded data holds no marker but restarts; any other marker is a segment between
    // scans, or the end.
    for (;;)
    {
        const int marker = NextMarker(file);
        if (marker == EOF || marker == kStartOfImage)
            return std::nullopt;
        if (marker == kEndOfImage)
        {
            const off_t end = ftello(file);
            return end < 0 ? std::nullopt : std::optional<uint64_t>(static_cast<uint64_t>(end));
        }
        if (IsStandalone(static_cast<uint8_t>(marker)))
            continue;
        const std::optional<uint32_t> length = ReadLength(file);
        if (!length || fseeko(file, static_cast<off_t>(*length), SEEK_CUR) != 0)
            return std::nullopt;
    }
}

} // namespace imaging
