#include "platform/imaging/tests/JpegDataFaults.h"

#include "platform/imaging/tests/ImagingFixtures.h"

#include <stdexcept>

namespace imaging::testing
{

std::vector<EntropyCodedSegment> EntropyCodedSegments(const std::vector<uint8_t>& jpeg)
{
    std::vector<EntropyCodedSegment> segments;
    // Marker segments from the start of the image: FF, marker, two bytes of length, payload; each
    // scan header is followed by its data, which ends at a marker other than a restart.
    size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xD9)
    {
        const uint8_t marker = jpeg[at + 1];
        at += 2 + (size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
        if (marker != 0xDA)
            continue;
        size_t begin = at;
        for (; at + 1 < jpeg.size(); ++at)
        {
            // FF 00 is a stuffed FF byte of the data.
            if (jpeg[at] != 0xFF || jpeg[at + 1] == 0)
                continue;
            segments.push_back({begin, at});
            if (jpeg[at + 1] < 0xD0 || jpeg[at + 1] > 0xD7)
                break;
            begin = at + 2;
        }
    }
    return segments;
}

void CutEntropyCodedSegment(const std::string& path, size_t segment, size_t keptBytes, bool withItsMarker)
{
    std::vector<uint8_t> bytes = ReadBytes(path);
    const std::vector<EntropyCodedSegment> segments = EntropyCodedSegments(bytes);
    if (segment >= segments.size() || keptBytes > segments[segment].end - segments[segment].begin)
        throw std::runtime_error("no such data in " + path);
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(segments[segment].begin + keptBytes),
                bytes.begin() + static_cast<std::ptrdiff_t>(segments[segment].end + (withItsMarker ? 2 : 0)));
    WriteBytes(path, bytes);
}

} // namespace imaging::testing
