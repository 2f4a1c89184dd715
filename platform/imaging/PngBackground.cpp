/*
 * Converts a PNG bKGD chunk from the source layout to the written one. It first resolves the chunk
 * to three samples at a source depth; palette entries are 8-bit, and a grey sample is repeated
 * three times. It then checks that each sample fits that depth and rescales it to the written
 * depth. Finally it emits two big-endian bytes per sample: one sample for grey output, three for
 * colour.
 */
#include "platform/imaging/PngBackground.h"

#include <array>

namespace imaging
{

namespace
{
constexpr uint8_t kPaletteColourType = 3;
// This bit is set for colour types 2, 3 and 6, and clear for grey types 0 and 4.
constexpr uint8_t kColourBit = 2;

uint32_t BigEndian16(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) << 8 | bytes[1];
}

// A sample at another depth, as decoders widen low depths (by repeating the bits) and narrow 16.
uint32_t Rescaled(uint32_t value, uint8_t fromDepth, uint8_t toDepth)
{
    const uint32_t from = (1u << fromDepth) - 1;
    const uint32_t to = (1u << toDepth) - 1;
    // Rounds to the nearest value. For example, 4-bit 1 becomes (255 + 7) / 15 = 17 at 8 bits, and
    // 16-bit 0x1234 becomes 0x12. Even 65535 × 65535 + 32767 fits in 32 bits.
    return (value * to + from / 2) / from;
}
} // namespace

std::optional<std::vector<uint8_t>> PngBackgroundFor(const std::vector<uint8_t>& background,
                                                     PngSampleLayout source,
                                                     const std::vector<uint8_t>& palette,
                                                     PngSampleLayout written)
{
    std::array<uint32_t, 3> colour{};
    uint8_t depth = source.bitDepth;
    if (source.colourType == kPaletteColourType)
    {
        // A palette bKGD is one index byte, and its three-byte entry must lie within PLTE. Index
        // 2, for example, needs at least 9 bytes.
        if (background.size() != 1 || size_t{background[0]} * 3 + 3 > palette.size())
            return std::nullopt;
        for (size_t i = 0; i < 3; ++i)
            colour[i] = palette[size_t{background[0]} * 3 + i];
        depth = 8;
    }
    else if ((source.colourType & kColourBit) == 0)
    {
        if (background.size() != 2)
            return std::nullopt;
        colour.fill(BigEndian16(background.data()));
    }
    else
    {
        if (background.size() != 6)
            return std::nullopt;
        for (size_t i = 0; i < 3; ++i)
            colour[i] = BigEndian16(background.data() + 2 * i);
    }
    // Depth 0 would make Rescaled divide by zero, and depths above 16 are outside what the shifts
    // and the two-byte output allow.
    if (depth == 0 || depth > 16 || written.bitDepth == 0 || written.bitDepth > 16)
        return std::nullopt;
    for (uint32_t& sample : colour)
    {
        // A sample must fit its depth. At depth 4, for example, 16 is rejected.
        if (sample >> depth != 0)
            return std::nullopt;
        sample = Rescaled(sample, depth, written.bitDepth);
    }
    const bool grey = (written.colourType & kColourBit) == 0;
    // A grey layout can state only a colour whose three samples are equal.
    if (grey && (colour[1] != colour[0] || colour[2] != colour[0]))
        return std::nullopt;
    std::vector<uint8_t> data;
    for (size_t i = 0; i < (grey ? 1u : 3u); ++i)
    {
        // bKGD stores each sample in two bytes even at depths below 16.
        data.push_back(static_cast<uint8_t>(colour[i] >> 8));
        data.push_back(static_cast<uint8_t>(colour[i]));
    }
    return data;
}

} // namespace imaging
