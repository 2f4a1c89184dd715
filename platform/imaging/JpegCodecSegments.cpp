/*
 * Reads the fixed start of a JFIF or Adobe application segment into libjpeg's decompressor fields,
 * the same ones the codec's built-in marker readers set, then skips whatever remains of the
 * segment. Both readers share one helper that reads a fixed-size prefix and hands it to a check
 * only when the segment held all of it.
 */
#include "platform/imaging/JpegCodecSegments.h"

#include "platform/imaging/JpegProfileChunks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
// jerror.h needs jpeglib.h first.
#include <jerror.h>

namespace imaging
{

namespace
{
// Reads the first N bytes of the segment, the signature and the fields the codec reads after it,
// hands them to `examine` where the segment holds them all, and passes over the rest.
template <size_t N, typename Examine>
void TakeSegmentStart(j_decompress_ptr info, long payloadBytes, Examine examine)
{
    uint8_t start[N] = {};
    // A negative length counts as an empty payload, so nothing is read and nothing is skipped.
    const auto payload = static_cast<size_t>(std::max(payloadBytes, 0L));
    const size_t count = std::min(N, payload);
    if (!ReadSegmentBytes(info, start, count))
        return;
    // A segment shorter than N, such as a 10-byte APP0 against the 14-byte JFIF start, sets no
    // field, but its bytes are still consumed.
    if (count == N)
        examine(start);
    if (payload > count)
        info->src->skip_input_data(info, static_cast<long>(payload - count));
}

uint16_t BigEndian16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}
} // namespace

void TakeJfifSegment(j_decompress_ptr info, long payloadBytes)
{
    TakeSegmentStart<14>(info, payloadBytes,
                         [info](const uint8_t* start)
                         {
                             // Compares five bytes, the four letters plus the literal's
                             // terminating zero, so "JFXX" extension segments and any other APP0
                             // are passed over.
                             if (std::memcmp(start, "JFIF", 5) != 0)
                                 return;
                             info->saw_JFIF_marker = TRUE;
                             info->JFIF_major_version = start[5];
                             info->JFIF_minor_version = start[6];
                             info->density_unit = start[7];
                             info->X_density = BigEndian16(start + 8);
                             info->Y_density = BigEndian16(start + 10);
                             if (info->JFIF_major_version != 1)
                                 WARNMS2(info, JWRN_JFIF_MAJOR, info->JFIF_major_version,
                                         info->JFIF_minor_version);
                         });
}

void TakeAdobeSegment(j_decompress_ptr info, long payloadBytes)
{
    TakeSegmentStart<12>(info, payloadBytes,
                         [info](const uint8_t* start)
                         {
                             if (std::memcmp(start, "Adobe", 5) != 0)
                                 return;
                             info->saw_Adobe_marker = TRUE;
                             info->Adobe_transform = start[11];
                         });
}

} // namespace imaging
