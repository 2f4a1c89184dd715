/*
 * Keeps the first whole Exif payload and the first whole XMP payload among the marker segments
 * libjpeg hands to Take, and copies them out through Head. Take reads just enough of each payload
 * to tell the kinds apart by signature. It then reads the rest of a wanted payload into that
 * kind's preallocated buffer, or skips it. Once both kinds are whole, every later segment is
 * skipped unread.
 */
#include "platform/imaging/JpegHead.h"

#include "platform/imaging/JpegProfileChunks.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <tuple>

namespace imaging
{

namespace
{
using namespace std::string_view_literals;

constexpr std::string_view kExifSignature = "Exif\0\0"sv;
constexpr std::string_view kXmpSignature = "http://ns.adobe.com/xap/1.0/\0"sv;

bool StartsWith(const uint8_t* bytes, size_t count, std::string_view signature)
{
    return count >= signature.size() && std::memcmp(bytes, signature.data(), signature.size()) == 0;
}
} // namespace

JpegHeadSegments::JpegHeadSegments()
{
    exif_.bytes = std::make_unique_for_overwrite<uint8_t[]>(kLargestPayloadBytes);
    xmp_.bytes = std::make_unique_for_overwrite<uint8_t[]>(kLargestPayloadBytes);
}

std::pair<JpegHeadSegments::Kept*, size_t> JpegHeadSegments::KeptFor(size_t startBytes)
{
    // start_ holds as many bytes as the longer signature, XMP's, so one read of the start tells
    // both kinds apart.
    static_assert(std::tuple_size_v<decltype(start_)> == kXmpSignature.size());
    if (!exif_.whole && StartsWith(start_.data(), startBytes, kExifSignature))
        return {&exif_, kExifSignature.size()};
    if (!xmp_.whole && StartsWith(start_.data(), startBytes, kXmpSignature))
        return {&xmp_, kXmpSignature.size()};
    return {nullptr, 0};
}

void JpegHeadSegments::Take(j_decompress_ptr info, long payloadBytes)
{
    // A negative length counts as an empty payload.
    const auto payload = static_cast<size_t>(std::max(payloadBytes, 0L));
    const size_t startBytes = exif_.whole && xmp_.whole ? 0 : std::min(payload, start_.size());
    if (!ReadSegmentBytes(info, start_.data(), startBytes))
        return;
    const size_t rest = payload - startBytes;
    const auto [kept, signatureBytes] = KeptFor(startBytes);
    if (kept == nullptr)
    {
        if (rest > 0)
            info->src->skip_input_data(info, static_cast<long>(rest));
        return;
    }
    // For a 100-byte Exif payload, 29 bytes are read first: 6 are signature, 23 lead the kept
    // bytes, 71 follow, and length becomes 94.
    const size_t led = startBytes - signatureBytes;
    std::memcpy(kept->bytes.get(), start_.data() + signatureBytes, led);
    if (!ReadSegmentBytes(info, kept->bytes.get() + led, rest))
        return;
    // These are set only once the rest is read, so a failed read leaves the kind open for a later
    // segment.
    kept->length = led + rest;
    kept->whole = true;
}

std::shared_ptr<const JpegHead> JpegHeadSegments::Head() const
{
    auto head = std::make_shared<JpegHead>();
    if (exif_.whole)
        head->exif.assign(exif_.bytes.get(), exif_.bytes.get() + exif_.length);
    if (xmp_.whole)
        head->xmp.assign(xmp_.bytes.get(), xmp_.bytes.get() + xmp_.length);
    return head;
}

} // namespace imaging
