/*
 * Picks a colour transform for an image and applies it row by row into 32-bit RGBA buffers, then
 * sets their alpha in a separate pass. BitmapHelperWin calls ChooseImageTransform, DrawImageRect
 * and ApplyAlphaPlane in that order. DrawImageRect writes only the colour bytes, so the alpha pass
 * can follow it.
 */
#include "widgets/draw/ImageDrawing.h"

#include <cstring>
#include <vector>

using imaging::PixelFormat;

ImageTransform ChooseImageTransform(imaging::ColourTransformCache& cache,
                                    const std::optional<imaging::ColourContext>& imageContext, bool grey,
                                    const std::optional<imaging::ColourContext>& displayContext)
{
    // With no image context the result holds no transform, and colours are copied unchanged.
    if (!imageContext)
        return {};
    const imaging::ColourContext target = displayContext ? *displayContext : imaging::ColourContext::SRGB();
    if (grey)
    {
        // A grey image first tries a grey-to-RGB transform. If the cache gives none, it falls back
        // to RGB-to-RGB with greyInput false.
        if (auto transform =
                cache.Get(*imageContext, target, PixelFormat::Format8bppGray, PixelFormat::Format24bppRGB))
            return {transform, true};
    }
    return {cache.Get(*imageContext, target, PixelFormat::Format24bppRGB, PixelFormat::Format24bppRGB),
            false};
}

// A 512 × 512 tile through a wide-gamut profile: 2.2 ms, of which lcms2 takes 2.0 ms
// (widgets_draw_bench, BM_DrawTileThroughProfile against BM_TransformTileOnly).
void DrawImageRect(const RgbImage& image, const wxRect& rect, const RgbaPixels& target,
                   const ImageTransform& transform, bool grey)
{
    // rect (−10, 0, 100, 50) on a 64 × 64 image and a 32 × 32 target clips to (0, 0, 32, 32).
    const wxRect area = rect.Intersect(wxRect(0, 0, image.width, image.height))
                            .Intersect(wxRect(0, 0, target.width, target.height));
    if (area.IsEmpty())
        return;
    const int count = area.width;
    // Both buffers hold one row of the clipped width and are reused for every row.
    std::vector<uint8_t> input(static_cast<size_t>(count) * 3);
    std::vector<uint8_t> output(static_cast<size_t>(count) * 3);
    for (int y = area.y; y < area.GetBottom() + 1; ++y)
    {
        const uint8_t* source = image.rgb + (static_cast<size_t>(y) * image.width + area.x) * 3;
        const uint8_t* row = source;
        if (grey)
        {
            // One channel: the red byte stands for the pixel.
            const bool greyInput = transform.transform && transform.greyInput;
            for (int i = 0; i < count; ++i)
            {
                if (greyInput)
                    input[i] = source[i * 3];
                else
                    input[i * 3] = input[i * 3 + 1] = input[i * 3 + 2] = source[i * 3];
            }
            row = input.data();
        }
        if (transform.transform)
        {
            // The input holds count bytes for a grey transform and count × 3 bytes otherwise.
            transform.transform->Apply(row, output.data(), static_cast<uint32_t>(count));
            row = output.data();
        }
        uint8_t* destination = target.At(area.x, y);
        // Only R, G and B are written; the target's alpha byte is skipped.
        for (int i = 0; i < count; ++i, destination += 4)
            std::memcpy(destination, row + i * 3, 3);
    }
}

void ApplyAlphaPlane(const RgbaPixels& target, const uint8_t* plane, int planeWidth, int planeHeight,
                     const wxRect& rect)
{
    wxRect area = rect.Intersect(wxRect(0, 0, target.width, target.height));
    // The non-const Intersect narrows area in place. Without a plane only the target limits it.
    if (plane)
        area.Intersect(wxRect(0, 0, planeWidth, planeHeight));
    for (int y = area.y; y < area.y + area.height; ++y)
    {
        uint8_t* pixel = target.At(area.x, y);
        for (int x = area.x; x < area.x + area.width; ++x, pixel += 4)
            pixel[3] = plane ? plane[static_cast<size_t>(y) * planeWidth + x] : 255;
    }
}
