/*
 * Renders a label as white text on black in a 24-bit bitmap and scales that ink down to coverage
 * with ScaleDownInk. The coverage becomes the alpha of a 32-bit bitmap, which is then tinted in
 * the label colour. Render runs from the constructor and from SetText. SetColour only tints the
 * existing alpha again, into a new bitmap. A failed rendering leaves a red marker as the bitmap.
 */
#include "widgets/draw/IconItem.h"

#include <cmath>
#include <cstring>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "widgets/draw/SkinBitmaps.h"
#include "widgets/draw/SkinFont.h"
#include "widgets/draw/TextCoverage.h"

namespace
{

// Each character alone at its place in the unspaced text plus i × spacing, so that the advances
// stay and every gap grows by the spacing.
void DrawSpacedText(wxDC& dc, const wxString& text, int spacing)
{
    // For "ab" with spacing 2: "a" goes at 0, and "b" at width("ab") − width("b") + 2, so the
    // pair's own advance is kept.
    for (size_t i = 0; i < text.length(); ++i)
    {
        const int through = dc.GetTextExtent(text.Left(i + 1)).x;
        const int own = dc.GetTextExtent(text.Mid(i, 1)).x;
        dc.DrawText(text.Mid(i, 1), through - own + static_cast<int>(i) * spacing, 0);
    }
}

// Visible markers of a rendering that failed: red, with a blue box when the output was not writable.
wxBitmap ErrorMarker(bool outputFailed)
{
    // The marker is always 50 × 20, whatever the label.
    wxImage image(50, 20);
    image.SetRGB(wxRect(0, 0, 50, 20), 255, 0, 0);
    if (outputFailed)
        image.SetRGB(wxRect(7, 4, 36, 13), 0, 0, 255);
    return wxBitmap(image);
}

// Colour goes only where alpha is non-zero, and fully transparent pixels get zero colour. Alpha is
// never changed.
void Tint(const RgbaPixels& pixels, const wxColour& colour)
{
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            uint8_t* pixel = pixels.At(x, y);
            const bool ink = pixel[3] != 0;
            pixel[0] = ink ? colour.Red() : 0;
            pixel[1] = ink ? colour.Green() : 0;
            pixel[2] = ink ? colour.Blue() : 0;
        }
}

} // namespace

IconItem::IconItem(const wxString& text, const wxColour& colour, const wxFont& font, bool bold, double size,
                   int spacing, int horizontalFactor, int verticalFactor, bool includeDescent)
    : spacing_(spacing), horizontalFactor_(horizontalFactor), verticalFactor_(verticalFactor),
      colour_(colour), text_(text), bold_(bold), size_(size), includeDescent_(includeDescent), font_(font)
{
    // The constructor renders at once, so GetBitmap holds a rendering from the start.
    Render();
}

void IconItem::SetText(const wxString& text)
{
    text_ = text;
    Render();
}

void IconItem::SetColour(const wxColour& colour)
{
    colour_ = colour;
    // Toolkit bitmaps share their pixels between copies: tint a new one, so that a copy handed out
    // before keeps its colour.
    wxBitmap tinted = MakeRgbaBitmap(bitmap_.GetWidth(), bitmap_.GetHeight());
    AccessRgbaPixels(bitmap_,
                     [&](const RgbaPixels& source)
                     {
                         AccessRgbaPixels(tinted,
                                          [&](const RgbaPixels& target)
                                          {
                                              for (int y = 0; y < target.height; ++y)
                                                  std::memcpy(target.At(0, y), source.At(0, y),
                                                              static_cast<size_t>(target.width) * 4);
                                              Tint(target, colour_);
                                          });
                     });
    bitmap_ = tinted;
}

void IconItem::Render()
{
    // Adding 0.5 and truncating rounds size × 6 to the nearest pixel for positive sizes: 2.4 gives
    // 14.9, so 14.
    const wxFont font = MakeSkinFont(font_, std::trunc(size_ * 6 + 0.5), bold_);
    // Empty text renders a 1 × 1 black bitmap.
    int width = 1, height = 1;
    if (!text_.empty())
    {
        // The probe only lends a DC in which to measure the text with the font.
        wxBitmap probe(1, 1, 24);
        wxMemoryDC dc(probe);
        dc.SetFont(font);
        wxCoord descent = 0;
        dc.GetTextExtent(text_, &width, &height, &descent);
        if (includeDescent_)
            height += descent;
        // There are n − 1 gaps: five characters with spacing 2 add 8 pixels.
        width += static_cast<int>(text_.length() - 1) * spacing_;
    }
    wxBitmap rendering(std::max(width, 1), std::max(height, 1), 24);
    {
        // The DC lives only in this block, so it has released the bitmap before ConvertToImage
        // reads it.
        wxMemoryDC dc(rendering);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetFont(font);
        dc.SetTextForeground(*wxWHITE);
        DrawSpacedText(dc, text_, spacing_);
    }
    const wxImage image = rendering.ConvertToImage();
    if (!image.IsOk())
    {
        bitmap_ = ErrorMarker(false);
        return;
    }
    const TextCoverage coverage =
        ScaleDownInk({image.GetData(), image.GetWidth(), image.GetHeight(), image.GetWidth() * 3},
                     horizontalFactor_, verticalFactor_);
    bitmap_ = MakeRgbaBitmap(coverage.width, coverage.height);
    const bool written =
        AccessRgbaPixels(bitmap_,
                         [&](const RgbaPixels& pixels)
                         {
                             // Alpha is written before Tint, because Tint colours only the pixels
                             // whose alpha is non-zero.
                             for (int y = 0; y < pixels.height; ++y)
                                 for (int x = 0; x < pixels.width; ++x)
                                     pixels.At(x, y)[3] =
                                         coverage.alpha[static_cast<size_t>(y) * coverage.width + x];
                             Tint(pixels, colour_);
                         });
    // A bitmap with no raw access gets the marker with the blue box.
    if (!written)
        bitmap_ = ErrorMarker(true);
}
