#include "platform/imaging/JpegProfileChunks.h"

#include <algorithm>
#include <cstring>

namespace imaging
{

namespace
{
// "ICC_PROFILE" and its NUL, the chunk's sequence number and the count of chunks.
constexpr char kSignature[] = "ICC_PROFILE";
constexpr size_t kChunkHeadBytes = sizeof kSignature + 2;
} // namespace

bool ReadSegmentBytes(j_decompress_ptr info, uint8_t* into, size_t count)
{
    while (count > 0)
    {
        if (info->src->bytes_in_buffer == 0 && !info->src->fill_input_buffer(info))
            return false;
        const size_t taken = std::min(count, info->src->bytes_in_buffer);
        std::memcpy(into, info->src->next_input_byte, taken);
        info->src->next_input_byte += taken;
        info->src->bytes_in_buffer -= taken;
        into += taken;
        count -= taken;
    }
    return true;
}

void JpegProfileChunks::Take(j_decompress_ptr info, long payloadBytes)
{
    uint8_t head[kChunkHeadBytes] = {};
    if (payloadBytes < long{kChunkHeadBytes})
    {
        if (payloadBytes > 0)
            info->src->skip_input_data(info, payloadBytes);
        return;
    }
    if (!ReadSegmentBytes(info, head, sizeof head))
        return;
    const long rest = payloadBytes - long{kChunkHeadBytes};
    const bool profileChunk = std::memcmp(head, kSignature, sizeof kSignature) == 0;
    if (profileChunk)
    {
        const uint8_t sequence = head[sizeof kSignature];
        const uint8_t count = head[sizeof kSignature + 1];
        inconsistent_ = inconsistent_ || sequence == 0 || sequence > count ||
                        (count_ != 0 && count != count_) || chunks_.contains(sequence);
        count_ = count;
        if (!inconsistent_)
        {
            // The codec's error exit jumps out of the read past this frame: the chunk's memory is
            // the gatherer's own, and the gatherer is inconsistent until the read has ended.
            std::vector<uint8_t>& chunk = chunks_[sequence];
            chunk.resize(static_cast<size_t>(rest));
            inconsistent_ = true;
            if (ReadSegmentBytes(info, chunk.data(), chunk.size()))
                inconsistent_ = false;
            return;
        }
    }
    // Other APP2 data, and the chunks of a profile that gives none already, are passed over unread.
    if (rest > 0)
        info->src->skip_input_data(info, rest);
}

std::optional<std::vector<uint8_t>> JpegProfileChunks::Profile() const
{
    if (inconsistent_ || chunks_.empty() || chunks_.size() != count_)
        return std::nullopt;
    std::vector<uint8_t> profile;
    for (const auto& [sequence, chunk] : chunks_)
        profile.insert(profile.end(), chunk.begin(), chunk.end());
    if (profile.empty())
        return std::nullopt;
    return profile;
}

} // namespace imaging
