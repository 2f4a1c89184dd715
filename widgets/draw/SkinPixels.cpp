/*
 * Pixel loops that turn grey-on-blue-key RGB artwork, or a colour and mask pair, into RGBA target
 * pixels. Keyed pixels go through WriteKeyed, which scales by ScaleByte when a brightness factor
 * is not 1.0. Dropped pixels go through WriteTransparent. FillFromBlueKey and FillMasked write
 * only the region the source and target share. FillStretchedBar writes every target pixel,
 * choosing for each column which piece it comes from.
 */
#include "widgets/draw/SkinPixels.h"

#include <algorithm>

namespace
{

// Returns value × factor, truncated and capped at 255. For example, 200 × 1.5 gives 255 and 100 ×
// 0.5 gives 50.
int ScaleByte(int value, double factor)
{
    if (!(factor > 0)) // also NaN
        return 0;
    return static_cast<int>(std::min(255.0, value * factor));
}

void WriteKeyed(const uint8_t* source, double factor, uint8_t* target)
{
    // Alpha is 255 + red − blue, clamped to 0..255. A pure key pixel (red 0, blue 255) gives 0. A
    // neutral grey (red equal to blue) gives 255. Red 64 with blue 192 gives 127.
    int alpha = std::clamp(255 + source[0] - source[2], 0, 255);
    int grey = source[0];
    // A factor of exactly 1.0 skips scaling, so the bytes stay exact. Otherwise grey and alpha are
    // both multiplied by the factor and each is capped at 255 on its own.
    if (factor != 1.0)
    {
        alpha = ScaleByte(alpha, factor);
        grey = ScaleByte(grey, factor);
    }
    // All three colour channels get one value, so keyed artwork always comes out grey.
    target[0] = target[1] = target[2] = Unpremultiply(grey, alpha);
    target[3] = static_cast<uint8_t>(alpha);
}

void WriteTransparent(uint8_t* target)
{
    target[0] = target[1] = target[2] = target[3] = 0;
}

} // namespace

void FillFromBlueKey(const RgbPixels& source, double factor, const RgbaPixels& target)
{
    // Only the overlap of the two sizes is written; target pixels outside it keep what they held.
    const int width = std::min(source.width, target.width);
    const int height = std::min(source.height, target.height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            WriteKeyed(source.At(x, y), factor, target.At(x, y));
}

void FillStretchedBar(const RgbPixels& left, const RgbPixels& middle, const RgbPixels& right,
                      const RgbaPixels& target)
{
    // When the bar is narrower than both caps, rightStart falls inside the left cap. The left test
    // comes first, so the left cap keeps its columns. For a target 10 wide with caps 4 and 8 wide,
    // rightStart is 2: x 0..3 come from the left cap and x 4..9 from right columns 2..7.
    const int rightStart = target.width - right.width;
    for (int y = 0; y < target.height; ++y)
    {
        for (int x = 0; x < target.width; ++x)
        {
            const RgbPixels* piece = &middle;
            // The middle always supplies its column 0, so the bar's middle is that one column
            // repeated.
            int column = 0;
            if (x < left.width)
            {
                piece = &left;
                column = x;
            }
            else if (x >= rightStart)
            {
                piece = &right;
                column = x - rightStart;
            }
            // Rows below a piece's height, or a middle piece of width 0, give transparent pixels
            // instead of reads outside the piece.
            if (column < piece->width && y < piece->height)
                WriteKeyed(piece->At(column, y), 1.0, target.At(x, y));
            else
                WriteTransparent(target.At(x, y));
        }
    }
}

void FillMasked(const RgbPixels& colour, const RgbPixels& mask, const RgbaPixels& target)
{
    const int width = std::min(colour.width, target.width);
    const int height = std::min(colour.height, target.height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            uint8_t* pixel = target.At(x, y);
            // The mask's red byte is the alpha. Pixels beyond the mask's size get 0.
            const int alpha = x < mask.width && y < mask.height ? mask.At(x, y)[0] : 0;
            if (alpha == 0)
            {
                WriteTransparent(pixel);
                continue;
            }
            // Straight colour: blended with the mask it shows the colour scaled by the mask.
            const uint8_t* source = colour.At(x, y);
            pixel[0] = source[0];
            pixel[1] = source[1];
            pixel[2] = source[2];
            pixel[3] = static_cast<uint8_t>(alpha);
        }
    }
}
