/*
 * Caches a size ring as a bitmap and rebuilds it when it is marked stale or when the visible
 * rectangle or zoom changed; otherwise Draw only blits it.
 */
#include "preview/SizeRingPicture.h"

#include <wx/dc.h>

#include "widgets/draw/RgbaPixels.h"
#include "widgets/draw/SkinBitmaps.h"

void SizeRingPicture::Draw(wxDC& dc, const SizeRingView& ring, const SizeRingTables& tables)
{
    if (stale_ || ring.visible != visible_ || ring.zoomNum != zoomNum_ || ring.zoomDen != zoomDen_)
    {
        stale_ = false;
        visible_ = ring.visible;
        zoomNum_ = ring.zoomNum;
        zoomDen_ = ring.zoomDen;
        const wxRect bounds = SizeRingBounds(ring);
        origin_ = bounds.GetTopLeft();
        // An empty bounds rectangle leaves a null bitmap, so nothing is drawn.
        picture_ = bounds.IsEmpty() ? wxBitmap() : MakeRgbaBitmap(bounds.width, bounds.height);
        if (picture_.IsOk())
            AccessRgbaPixels(picture_,
                             [&](const RgbaPixels& pixels) { FillSizeRing(pixels, origin_, ring, tables); });
    }
    if (picture_.IsOk())
        dc.DrawBitmap(picture_, origin_, true);
}

void SizeRingPicture::Release()
{
    picture_ = wxBitmap();
    // A zoom of -1 matches no positive zoom, so the next Draw with a valid zoom rebuilds.
    zoomNum_ = -1;
}
