#pragma once

#include <cstdint>

// Per-pixel grey operations on display bytes: 1, 2, 3 pick red, green or blue, 11 luminance,
// 14 chroma (never below 30, so that a grey picture stays visibly distinct from black).
uint8_t PixelOp(int code, uint8_t r, uint8_t g, uint8_t b);

// 16-bit samples show as v / 257, so 65535 is 255.
inline uint8_t DisplayByte(uint8_t v)
{
    return v;
}
inline uint8_t DisplayByte(uint16_t v)
{
    return static_cast<uint8_t>(v / 257);
}

// CMYK samples hold each ink inverted (the largest value is no ink). The colour view picks the
// converted colour, one converted channel (1 to 3), one raw ink (4 to 7) or a grey operation
// (11, 14). Sample is uint8_t or uint16_t.
template <typename Sample>
void CmykToDisplay(int colourView, Sample c, Sample m, Sample y, Sample k, uint8_t* outR, uint8_t* outG,
                   uint8_t* outB);

// Lab samples are shown as they are, (L, a, b) as (red, green, blue); views 1 to 3 and 8 to 10
// show one component as grey, 11 and 14 a grey operation.
template <typename Sample>
void LabToDisplay(int colourView, Sample l, Sample a, Sample b, uint8_t* outR, uint8_t* outG, uint8_t* outB);
