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

namespace
{
// Hands `take` the next `count` bytes of the codec's input, a piece at a time as the input holds
// them; false where the input ends first.
template <typename Take> bool TakeSegmentPieces(j_decompress_ptr info, size_t count, Take take)
{
    while (count > 0)
    {
        if (info->src->bytes_in_buffer == 0 && !info->src->fill_input_buffer(info))
            return false;
        const size_t taken = std::min(count, info->src->bytes_in_buffer);
        take(info->src->next_input_byte, taken);
        info->src->next_input_byte += taken;
        info->src->bytes_in_buffer -= taken;
        count -= taken;
    }
    return true;
}
} // namespace

bool ReadSegmentBytes(j_decompress_ptr info, uint8_t* into, size_t count)
{
    return TakeSegmentPieces(info, count,
                             [&into](const JOCTET* bytes, size_t taken)
                             {
                                 std::memcpy(into, bytes, taken);
                                 into += taken;
                             });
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
                        (count_ != 0 && count != count_) || Holds(sequence);
        count_ = count;
        if (!inconsistent_)
        {
            // The codec's error exit jumps out of the read past this frame: the chunk's memory is
            // the gatherer's own, and the gatherer is inconsistent until the read has ended.
            inconsistent_ = true;
            if (ReadChunk(info, sequence, static_cast<size_t>(rest)))
                inconsistent_ = false;
            return;
        }
    }
    // Other APP2 data, and the chunks of a profile that gives none already, are passed over unread.
    if (rest > 0)
        info->src->skip_input_data(info, rest);
}

bool JpegProfileChunks::ReadChunk(j_decompress_ptr info, uint8_t sequence, size_t bytes)
{
    if (sequence != inOrder_ + 1)
    {
        std::vector<uint8_t>& chunk = later_[sequence];
        chunk.resize(bytes);
        return ReadSegmentBytes(info, chunk.data(), chunk.size());
    }
    // Writers fill every chunk but the last.
    if (sequence == 1)
        profile_.reserve(bytes * count_);
    if (!TakeSegmentPieces(info, bytes,
                           [this](const JOCTET* piece, size_t taken)
                           { profile_.insert(profile_.end(), piece, piece + taken); }))
        return false;
    ++inOrder_;
    return true;
}

std::optional<std::vector<uint8_t>> JpegProfileChunks::TakeProfile()
{
    if (inconsistent_ || inOrder_ + later_.size() != count_ || count_ == 0)
        return std::nullopt;
    for (const auto& [sequence, chunk] : later_)
        profile_.insert(profile_.end(), chunk.begin(), chunk.end());
    later_.clear();
    if (profile_.empty())
        return std::nullopt;
    return std::move(profile_);
}

} // namespace imaging
