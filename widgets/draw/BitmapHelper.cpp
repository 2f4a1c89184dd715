/*
 * Keeps the colour contexts of the image and of the display in file-level state, written by the
 * two setters and read when BitmapHelperWin draws. A draw picks a transform through one shared
 * cache, converts the rectangle into the target's raw pixels, then sets its alpha. A setter takes
 * effect at the next draw.
 */
#include "widgets/draw/BitmapHelper.h"

#include "widgets/draw/ImageDrawing.h"

namespace
{

// Set and read on the GUI thread only, between drawings.
std::optional<imaging::ColourContext> imageColourContext;
bool imageIsGrey = false;
std::optional<imaging::ColourContext> monitorColourContext;

imaging::ColourTransformCache& Transforms()
{
    // Made at first use and shared by every draw, so a transform is built once per pair of
    // contexts and formats.
    static imaging::ColourTransformCache cache;
    return cache;
}

} // namespace

void BitmapHelper::Draw(wxBitmap& target, const wxImage& image, const wxRect&)
{
    target = wxBitmap(image);
}

void BitmapHelperWin::Draw(wxBitmap& target, const wxImage& image, const wxRect& rect)
{
    // An invalid image leaves the target untouched.
    if (!image.IsOk())
        return;
    const ImageTransform transform =
        ChooseImageTransform(Transforms(), imageColourContext, imageIsGrey, monitorColourContext);
    const RgbImage source{image.GetData(), image.GetAlpha(), image.GetWidth(), image.GetHeight()};
    // A target that is not 32-bit gets no raw access, so nothing is drawn.
    AccessRgbaPixels(target,
                     [&](const RgbaPixels& pixels)
                     {
                         DrawImageRect(source, rect, pixels, transform, imageIsGrey);
                         ApplyAlphaPlane(pixels, source.alpha, source.width, source.height, rect);
                     });
}

void SetImageColourContext(const std::optional<imaging::ColourContext>& context, bool grey)
{
    imageColourContext = context;
    // Passing no context with grey true stores false.
    imageIsGrey = context && grey;
}

void SetMonitorColourContext(const std::optional<imaging::ColourContext>& context)
{
    monitorColourContext = context;
}

void SetBitmapAlpha(wxBitmap& target, const unsigned char* plane, const wxRect& rect, int planeWidth,
                    int planeHeight)
{
    AccessRgbaPixels(target, [&](const RgbaPixels& pixels)
                     { ApplyAlphaPlane(pixels, plane, planeWidth, planeHeight, rect); });
}
