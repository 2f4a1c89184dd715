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
    // as libjpeg's own reader gives none. Taken once: the chunks, which writers store in order, are
    // read into the profile's own memory as they come, so that a profile of megabytes is not copied.
    std::optional<std::vector<uint8_t>> TakeProfile();

private:
    bool Holds(uint8_t sequence) const { return sequence <= inOrder_ || later_.contains(sequence); }
    // Reads the chunk into its place; false where the input ends first.
    bool ReadChunk(j_decompress_ptr info, uint8_t sequence, size_t bytes);

    std::vector<uint8_t> profile_;                  // chunks 1 to inOrder_, one after the other
    uint8_t inOrder_ = 0;                           // the chunks in profile_
    std::map<uint8_t, std::vector<uint8_t>> later_; // by sequence number, those that came early
    uint8_t count_ = 0;
    bool inconsistent_ = false;
};

} // namespace imaging
