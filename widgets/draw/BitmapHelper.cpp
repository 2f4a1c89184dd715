#include "widgets/draw/BitmapHelper.h"

#include "widgets/draw/ImageDrawing.h"
#include "widgets/draw/SkinBitmaps.h"

namespace
{

// Set and read on the GUI thread only, between drawings.
std::optional<imaging::ColourContext> imageColourContext;
bool imageIsGrey = false;
std::optional<imaging::ColourContext> monitorColourContext;

imaging::ColourTransformCache& Transforms()
{
    static imaging::ColourTransformCache cache;
    return cache;
}

// The image's pixels from `origin` on, rect and alpha plane into the target at the same places.
void DrawFrom(wxBitmap& target, const wxImage& image, wxPoint origin, const wxRect& rect)
{
    const ImageTransform transform =
        ChooseImageTransform(Transforms(), imageColourContext, imageIsGrey, monitorColourContext);
    const int width = image.GetWidth();
    const ptrdiff_t start = ptrdiff_t(origin.y) * width + origin.x;
    const RgbImage source{image.GetData() + start * 3, image.HasAlpha() ? image.GetAlpha() + start : nullptr,
                          width - origin.x, image.GetHeight() - origin.y, ptrdiff_t(width) * 3};
    AccessRgbaPixels(target,
                     [&](const RgbaPixels& pixels)
                     {
                         DrawImageRect(source, rect, pixels, transform, imageIsGrey);
                         // The plane's rows are the image's.
                         ApplyAlphaPlane(pixels, source.alpha, width, source.height, rect);
                     });
}

} // namespace

void BitmapHelper::Draw(wxBitmap& target, const wxImage& image, const wxRect&)
{
    target = wxBitmap(image);
}

void BitmapHelperWin::Draw(wxBitmap& target, const wxImage& image, const wxRect& rect)
{
    if (image.IsOk())
        DrawFrom(target, image, wxPoint(0, 0), rect);
}

wxBitmap BitmapHelperWin::DrawPiece(const wxImage& image, const wxRect& rect)
{
    const wxRect area = image.IsOk() ? rect.Intersect(wxRect(image.GetSize())) : wxRect();
    if (area.IsEmpty())
        return wxBitmap();
    wxBitmap piece = MakeRgbaBitmap(area.width, area.height);
    DrawFrom(piece, image, area.GetTopLeft(), wxRect(area.GetSize()));
    return piece;
}

void SetImageColourContext(const std::optional<imaging::ColourContext>& context, bool grey)
{
    imageColourContext = context;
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
