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
    if (std::memcmp(head, kSignature, sizeof kSignature) != 0)
    {
        if (rest > 0)
            info->src->skip_input_data(info, rest);
        return;
    }
    const uint8_t sequence = head[sizeof kSignature];
    const uint8_t count = head[sizeof kSignature + 1];
    std::vector<uint8_t> chunk(static_cast<size_t>(rest));
    if (!ReadSegmentBytes(info, chunk.data(), chunk.size()))
        return;
    inconsistent_ = inconsistent_ || sequence == 0 || sequence > count || (count_ != 0 && count != count_) ||
                    chunks_.contains(sequence);
    count_ = count;
    chunks_.emplace(sequence, std::move(chunk));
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
