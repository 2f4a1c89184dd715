/*
 * Turns CMYK and Lab samples of 8 or 16 bits into display RGB bytes for a chosen colour view. Each
 * converter first picks the channels to show at sample depth, reduces them to bytes with
 * DisplayByte, and passes those bytes to a shared step that replaces them with a grey operation
 * for views 11 and 14.
 */
#include "preview/DisplayConversion.h"

#include <cstdlib>
#include <limits>

uint8_t PixelOp(int code, uint8_t r, uint8_t g, uint8_t b)
{
    switch (code)
    {
    case 2:
        return g;
    case 3:
        return b;
    case 11:
        // The weights 2, 3 and 1 sum to 6, so the result stays within 0 to 255; for example, pure
        // red 255 gives 510 / 6 = 85.
        return static_cast<uint8_t>((2 * r + 3 * g + b) / 6);
    case 14:
    {
        // Chroma is the summed distance of each channel from a 1:2:1 average, plus 30, so grey
        // 100, 100, 100 gives 30 and large sums clamp at 255.
        const int y = (r + 2 * g + b) / 4;
        const int chroma = std::abs(r - y) + std::abs(g - y) + std::abs(b - y) + 30;
        return static_cast<uint8_t>(chroma > 255 ? 255 : chroma);
    }
    default:
        // Code 1 and any unlisted code show red.
        return r;
    }
}

namespace
{
void ShowAsDisplay(int colourView, uint8_t r, uint8_t g, uint8_t b, uint8_t* outR, uint8_t* outG,
                   uint8_t* outB)
{
    // Every other view passes the bytes through unchanged.
    if (colourView == 11 || colourView == 14)
        r = g = b = PixelOp(colourView, r, g, b);
    *outR = r;
    *outG = g;
    *outB = b;
}
} // namespace

template <typename Sample>
void CmykToDisplay(int colourView, Sample c, Sample m, Sample y, Sample k, uint8_t* outR, uint8_t* outG,
                   uint8_t* outB)
{
    // Dividing by the full scale keeps "no ink" white at both depths; the product of two 16-bit
    // samples still fits in 32 bits.
    constexpr uint32_t full = std::numeric_limits<Sample>::max();
    // Inverted samples multiply: at 8 bits, c 128 with k 255 gives 128, and with k 128 gives 64.
    Sample rgb[3] = {Sample(uint32_t(c) * k / full), Sample(uint32_t(m) * k / full),
                     Sample(uint32_t(y) * k / full)};
    const Sample inks[4] = {c, m, y, k};
    if (colourView >= 1 && colourView <= 3)
        rgb[0] = rgb[1] = rgb[2] = rgb[colourView - 1];
    else if (colourView >= 4 && colourView <= 7)
        rgb[0] = rgb[1] = rgb[2] = inks[colourView - 4];
    ShowAsDisplay(colourView, DisplayByte(rgb[0]), DisplayByte(rgb[1]), DisplayByte(rgb[2]), outR, outG,
                  outB);
}

template <typename Sample>
void LabToDisplay(int colourView, Sample l, Sample a, Sample b, uint8_t* outR, uint8_t* outG, uint8_t* outB)
{
    Sample lab[3] = {l, a, b};
    if (colourView >= 1 && colourView <= 3)
        lab[0] = lab[1] = lab[2] = lab[colourView - 1];
    else if (colourView >= 8 && colourView <= 10)
        lab[0] = lab[1] = lab[2] = lab[colourView - 8];
    ShowAsDisplay(colourView, DisplayByte(lab[0]), DisplayByte(lab[1]), DisplayByte(lab[2]), outR, outG,
                  outB);
}

// The templates are defined here, so only these two sample depths can be linked.
template void CmykToDisplay<uint8_t>(int, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t*, uint8_t*, uint8_t*);
template void CmykToDisplay<uint16_t>(int, uint16_t, uint16_t, uint16_t, uint16_t, uint8_t*, uint8_t*,
                                      uint8_t*);
template void LabToDisplay<uint8_t>(int, uint8_t, uint8_t, uint8_t, uint8_t*, uint8_t*, uint8_t*);
template void LabToDisplay<uint16_t>(int, uint16_t, uint16_t, uint16_t, uint8_t*, uint8_t*, uint8_t*);
