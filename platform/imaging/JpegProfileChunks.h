#pragma once

#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <map>
#include <optional>
#include <vector>

namespace imaging
{

// Copies the next `count` bytes of the codec's input, as a marker processor of ours reads a segment;
// false where the input ends first.
bool ReadSegmentBytes(j_decompress_ptr info, uint8_t* into, size_t count);

// The ICC profile a JPEG's APP2 segments carry, gathered while the codec reads the head. Only the
// profile's own segments are kept: other APP2 data, however much of it, is passed over unread and
// holds no memory.
class JpegProfileChunks
{
public:
    // Takes the APP2 segment of `payloadBytes` next in the codec's input: kept when it is a chunk of
    // the profile, else passed over.
    void Take(j_decompress_ptr info, long payloadBytes);
    // The profile, its chunks all there once, in order, each telling the same count; none otherwise,
    // as libjpeg's own reader gives none.
    std::optional<std::vector<uint8_t>> Profile() const;

private:
    std::map<uint8_t, std::vector<uint8_t>> chunks_; // by sequence number, from 1
    uint8_t count_ = 0;
    bool inconsistent_ = false;
};

} // namespace imaging
