#include "widgets/draw/SkinBitmaps.h"

#include <cstring>

#include <wx/image.h>

#include "widgets/draw/SkinPixels.h"

namespace
{

RgbPixels PixelsOf(const wxImage& image)
{
    if (!image.IsOk())
        return {};
    return {image.GetData(), image.GetWidth(), image.GetHeight(),
            static_cast<ptrdiff_t>(image.GetWidth()) * 3};
}

} // namespace

void MakeAlphaBitmap(wxBitmap& target, const char* const* xpm, double brightness)
{
    const wxImage image(xpm);
    if (!image.IsOk())
    {
        target = wxBitmap();
        return;
    }
    target = MakeRgbaBitmap(image.GetWidth(), image.GetHeight());
    AccessRgbaPixels(target,
                     [&](const RgbaPixels& pixels) { FillFromBlueKey(PixelsOf(image), brightness, pixels); });
}

void MakeStretchedBitmap(wxBitmap& target, int width, const char* const* leftXpm,
                         const char* const* middleXpm, const char* const* rightXpm)
{
    const wxImage left(leftXpm), middle(middleXpm), right(rightXpm);
    if (!middle.IsOk() || width <= 0)
    {
        target = wxBitmap();
        return;
    }
    target = MakeRgbaBitmap(width, middle.GetHeight());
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
    if (!mask.IsOk())
        return;
    AccessRgbaPixels(target,
                     [&](const RgbaPixels& pixels) { FillMasked(PixelsOf(colour), PixelsOf(mask), pixels); });
}

wxBitmap MakeRgbaBitmap(int width, int height)
{
    wxBitmap bitmap(width, height, 32);
    ClearAlphaBitmap(bitmap);
    return bitmap;
}

void ClearAlphaBitmap(wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return;
    bitmap.UseAlpha();
    AccessRgbaPixels(bitmap,
                     [](const RgbaPixels& pixels)
                     {
                         for (int y = 0; y < pixels.height; ++y)
                             std::memset(pixels.At(0, y), 0, static_cast<size_t>(pixels.width) * 4);
                     });
}
