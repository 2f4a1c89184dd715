#pragma once

#include <optional>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "platform/imaging/ColourContext.h"

// Draws image rectangles into bitmaps. The base converts the whole image without colour
// management; BitmapHelperWin converts through the image's and the display's colour contexts.
class BitmapHelper
{
public:
    virtual ~BitmapHelper() = default;

    // Replaces the target by the whole image at screen depth; the rectangle is not used.
    virtual void Draw(wxBitmap& target, const wxImage& image, const wxRect& rect);
};

class BitmapHelperWin : public BitmapHelper
{
public:
    // Draws the image's rectangle into the same rectangle of the 32-bit target, converted from the
    // image colour context to the display's (see ChooseImageTransform), then sets the rectangle's
    // alpha from the image's alpha plane, or opaque without one. Parts of the rectangle outside the
    // image or the target are left out.
    void Draw(wxBitmap& target, const wxImage& image, const wxRect& rect) override;
};

// The colour context of the image being shown, or none; `grey` tells that the image has one
// channel (kept only with a context).
void SetImageColourContext(const std::optional<imaging::ColourContext>& context, bool grey);
// The display's colour context, made from the monitor profile at start-up, or none.
void SetMonitorColourContext(const std::optional<imaging::ColourContext>& context);

// Sets the alpha of the 32-bit target inside the rectangle from the plane (planeWidth × planeHeight
// bytes), or to 255 without a plane. Clipped to the target and the plane.
void SetBitmapAlpha(wxBitmap& target, const unsigned char* plane, const wxRect& rect, int planeWidth,
                    int planeHeight);
