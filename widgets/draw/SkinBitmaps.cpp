/*
 * Builds 32-bit alpha bitmaps for the skin, either from XPM artwork or from another bitmap. Each
 * Make function decodes its XPM pieces into wxImage objects and sizes the target with
 * MakeRgbaBitmap, which gives a bitmap with every byte zeroed and alpha in use. It then passes RGB
 * views from PixelsOf and the target's RGBA view to a fill loop from SkinPixels, inside
 * AccessRgbaPixels. If the piece that fixes the size fails to load, the target becomes a default
 * wxBitmap. If only a secondary piece fails, the target stays the right size but fully
 * transparent. TileBitmap first copies the piece's pixels out, then writes the repeated pattern
 * into a new bitmap.
 */
#include "widgets/draw/SkinBitmaps.h"

#include <cstring>
#include <vector>

#include <wx/image.h>

#include "qor/util/PopulatePages.h"
#include "widgets/draw/SkinPixels.h"

namespace
{

// Points an RGB view at the image's own packed data. wxImage rows have no padding at 3 bytes per
// pixel, so the stride is width × 3 (a 10-pixel-wide image gives 30). The width is widened to
// ptrdiff_t before the multiply.
RgbPixels PixelsOf(const wxImage& image)
{
    // An unreadable image gives a default-constructed view, so GetData is never asked of an
    // invalid image.
    if (!image.IsOk())
        return {};
    return {image.GetData(), image.GetWidth(), image.GetHeight(),
            static_cast<ptrdiff_t>(image.GetWidth()) * 3};
}

} // namespace

void MakeAlphaBitmap(wxBitmap& target, const char* const* xpm, double brightness)
{
    const wxImage image(xpm);
    // Unreadable artwork replaces whatever the target held with an invalid bitmap, so no stale
    // picture remains.
    if (!image.IsOk())
    {
        target = wxBitmap();
        return;
    }
    // The target has exactly the artwork's size, so the overlap that FillFromBlueKey writes covers
    // every pixel.
    target = MakeRgbaBitmap(image.GetWidth(), image.GetHeight());
    AccessRgbaPixels(target,
                     [&](const RgbaPixels& pixels) { FillFromBlueKey(PixelsOf(image), brightness, pixels); });
}

void MakeStretchedBitmap(wxBitmap& target, int width, const char* const* leftXpm,
                         const char* const* middleXpm, const char* const* rightXpm)
{
    const wxImage left(leftXpm), middle(middleXpm), right(rightXpm);
    // The middle piece sets the bar's height, so it is the one piece that must load. A width of
    // zero or less cannot make a bitmap.
    if (!middle.IsOk() || width <= 0)
    {
        target = wxBitmap();
        return;
    }
    target = MakeRgbaBitmap(width, middle.GetHeight());
    // A missing cap leaves a bar of the right size that is fully transparent, because
    // MakeRgbaBitmap already zeroed it.
    if (!left.IsOk() || !right.IsOk())
        return;
    AccessRgbaPixels(target, [&](const RgbaPixels& pixels)
                     { FillStretchedBar(PixelsOf(left), PixelsOf(middle), PixelsOf(right), pixels); });
}

void MakeMaskedBitmap(wxBitmap& target, const char* const* colourXpm, const char* const* maskXpm)
{
    const wxImage colour(colourXpm), mask(maskXpm);
    if (!colour.IsOk())
    {
        target = wxBitmap();
        return;
    }
    target = MakeRgbaBitmap(colour.GetWidth(), colour.GetHeight());
    // Without a mask, the result keeps the colour artwork's size but stays fully transparent.
    if (!mask.IsOk())
        return;
    AccessRgbaPixels(target,
                     [&](const RgbaPixels& pixels) { FillMasked(PixelsOf(colour), PixelsOf(mask), pixels); });
}

wxBitmap TileBitmap(const wxBitmap& piece, int width, int height)
{
    if (!piece.IsOk() || width <= 0 || height <= 0)
        return wxBitmap();
    wxBitmap source = piece;
    std::vector<uint8_t> pixels;
    int pieceWidth = 0, pieceHeight = 0;
    // Copies the piece row by row into a tight buffer of width × 4 bytes per row, dropping any
    // stride padding. Later lookups can then index it as (y × pieceWidth + x) × 4.
    AccessRgbaPixels(source,
                     [&](const RgbaPixels& from)
                     {
                         pieceWidth = from.width;
                         pieceHeight = from.height;
                         for (int y = 0; y < from.height; ++y)
                             pixels.insert(pixels.end(), from.At(0, y), from.At(0, y) + from.width * 4);
                     });
    // If the access never ran or the piece has no pixels, the sizes stay 0. Returning here keeps
    // the modulo below from dividing by zero.
    if (pieceWidth <= 0 || pieceHeight <= 0)
        return wxBitmap();
    wxBitmap tiled = MakeRgbaBitmap(width, height);
    AccessRgbaPixels(tiled,
                     [&](const RgbaPixels& to)
                     {
                         // Each target pixel takes the piece pixel at (x mod pieceWidth, y mod
                         // pieceHeight). For an 8×4 piece, target pixel (19, 6) takes piece pixel
                         // (3, 2), at byte offset (2 × 8 + 3) × 4 = 76.
                         for (int y = 0; y < to.height; ++y)
                             for (int x = 0; x < to.width; ++x)
                                 std::memcpy(
                                     to.At(x, y),
                                     &pixels[(size_t(y % pieceHeight) * pieceWidth + x % pieceWidth) * 4], 4);
                     });
    return tiled;
}

wxBitmap MakeRgbaBitmap(int width, int height)
{
    // Depth 32 gives each pixel four bytes, which is what the RGBA views and the × 4 arithmetic
    // here assume.
    wxBitmap bitmap(width, height, 32);
    // Clearing first means any pixel that a later fill skips, such as those outside
    // FillFromBlueKey's overlap, reads as 0, 0, 0, 0.
    ClearAlphaBitmap(bitmap);
    return bitmap;
}

void ClearAlphaBitmap(wxBitmap& bitmap)
{
    // An invalid bitmap, for example one asked for at size zero, is left untouched.
    if (!bitmap.IsOk())
        return;
    // Alpha is switched on before the pixels are accessed, so the zeroed fourth byte counts as
    // transparency.
    bitmap.UseAlpha();
    AccessRgbaPixels(bitmap,
                     [](const RgbaPixels& pixels)
                     {
                         // A new bitmap's pages come in at one call rather than a fault each: the
                         // preview makes its tiles' bitmaps many at a time.
                         if (pixels.stride > 0)
                             PopulatePages(pixels.data, size_t(pixels.stride) * size_t(pixels.height));
                         // Zeroes only width × 4 bytes of each row. Any padding up to the stride
                         // is not written here.
                         for (int y = 0; y < pixels.height; ++y)
                             std::memset(pixels.At(0, y), 0, static_cast<size_t>(pixels.width) * 4);
                     });
}
