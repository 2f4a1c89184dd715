/*
 * Builds every bitmap a control point draws, from embedded XPM pictures and from generated white
 * halo pieces, and hands the same set to every caller of Shared while any holder keeps it alive.
 * The draw methods lay small halo bitmaps along lines, across the connector and across the spine's
 * end, one piece per pixel. DrawCaption places text on a three-part caption bar beside an anchor
 * and refuses to draw when the text would leave the visible area.
 */
#include "preview/ControlPointArt.h"

#include <algorithm>

#include <wx/dc.h>

#include "preview/ControlPointLayout.h"
#include "widgets/draw/RgbaPixels.h"
#include "widgets/draw/SkinBitmaps.h"

#include "preview/art/point_caption_left_3x12.xpm"
#include "preview/art/point_caption_middle_1x12.xpm"
#include "preview/art/point_caption_right_3x12.xpm"
#include "preview/art/point_expand_down_11x6.xpm"
#include "preview/art/point_expand_down_hot_11x6.xpm"
#include "preview/art/point_expand_up_11x6.xpm"
#include "preview/art/point_expand_up_hot_11x6.xpm"
#include "preview/art/point_knob_11x7.xpm"
#include "preview/art/point_knob_hot_11x7.xpm"
#include "preview/art/point_knob_mask_11x7.xpm"
#include "preview/art/point_marker_11x11.xpm"
#include "preview/art/point_marker_active_19x19.xpm"
#include "preview/art/point_marker_active_mask_19x19.xpm"
#include "preview/art/point_marker_group_15x15.xpm"
#include "preview/art/point_marker_group_mask_15x15.xpm"
#include "preview/art/point_marker_mask_11x11.xpm"
#include "preview/art/point_marker_member_7x7.xpm"
#include "preview/art/point_marker_member_mask_7x7.xpm"
#include "preview/art/point_size_knob_11x7.xpm"
#include "preview/art/point_size_knob_hot_11x7.xpm"

namespace
{

// A white halo piece at half opacity; `softColumn` (if any) at a quarter.
wxBitmap MakeHalo(int width, int height, int softColumn = -1)
{
    wxBitmap halo = MakeRgbaBitmap(width, height);
    AccessRgbaPixels(halo,
                     [&](const RgbaPixels& pixels)
                     {
                         for (int y = 0; y < height; ++y)
                             for (int x = 0; x < width; ++x)
                             {
                                 uint8_t* pixel = pixels.At(x, y);
                                 pixel[0] = pixel[1] = pixel[2] = 255;
                                 // Every pixel is white and only the alpha varies. For example, a
                                 // 3 x 1 piece with softColumn 0 gets alpha 63 in its left pixel
                                 // and 127 in the other two.
                                 pixel[3] = x == softColumn ? 63 : 127;
                             }
                     });
    return halo;
}

wxBitmap MakeAlpha(const char* const* xpm)
{
    wxBitmap picture;
    MakeAlphaBitmap(picture, xpm, 1.0);
    return picture;
}

wxBitmap MakeMasked(const char* const* colourXpm, const char* const* maskXpm)
{
    wxBitmap picture;
    MakeMaskedBitmap(picture, colourXpm, maskXpm);
    return picture;
}

} // namespace

std::shared_ptr<ControlPointArt> ControlPointArt::Shared()
{
    // A weak reference, so the static itself never keeps the set alive: once the last holder lets
    // go, the next call builds a fresh set.
    static std::weak_ptr<ControlPointArt> shared;
    std::shared_ptr<ControlPointArt> art = shared.lock();
    if (!art)
    {
        art = std::make_shared<ControlPointArt>();
        shared = art;
    }
    return art;
}

// All four knob pictures share one mask, so they must keep that mask's shape.
ControlPointArt::ControlPointArt()
    : marker(MakeMasked(point_marker_11x11_xpm, point_marker_mask_11x11_xpm)),
      activeMarker(MakeMasked(point_marker_active_19x19_xpm, point_marker_active_mask_19x19_xpm)),
      memberMarker(MakeMasked(point_marker_member_7x7_xpm, point_marker_member_mask_7x7_xpm)),
      groupMarker(MakeMasked(point_marker_group_15x15_xpm, point_marker_group_mask_15x15_xpm)),
      sizeKnob(MakeMasked(point_size_knob_11x7_xpm, point_knob_mask_11x7_xpm)),
      sizeKnobHot(MakeMasked(point_size_knob_hot_11x7_xpm, point_knob_mask_11x7_xpm)),
      knob(MakeMasked(point_knob_11x7_xpm, point_knob_mask_11x7_xpm)),
      knobHot(MakeMasked(point_knob_hot_11x7_xpm, point_knob_mask_11x7_xpm)),
      expandUp(MakeAlpha(point_expand_up_11x6_xpm)), expandUpHot(MakeAlpha(point_expand_up_hot_11x6_xpm)),
      expandDown(MakeAlpha(point_expand_down_11x6_xpm)),
      expandDownHot(MakeAlpha(point_expand_down_hot_11x6_xpm)), ringTables(MakeSizeRingTables()),
      connectorHalo_(MakeHalo(ControlPointMetrics::SpineGap - 2, 3)), haloAcrossRow_(MakeHalo(1, 3)),
      haloAcrossColumn_(MakeHalo(3, 1)), haloAcrossColumnSoftLeft_(MakeHalo(3, 1, 0)),
      haloAcrossColumnSoftRight_(MakeHalo(3, 1, 2)), captionLeft_(MakeAlpha(point_caption_left_3x12_xpm)),
      captionRight_(MakeAlpha(point_caption_right_3x12_xpm)),
      captionMiddle_(MakeAlpha(point_caption_middle_1x12_xpm))
{
}

void ControlPointArt::DrawHaloLine(wxDC& dc, const wxPoint& from, const wxPoint& to) const
{
    // Equal y means a horizontal line, with one 1 x 3 piece per column from one row above to one
    // row below. Any other pair is drawn as a vertical line at from.x: from (5, 2) to (5, 6) draws
    // five 3 x 1 pieces starting at x 4.
    if (from.y == to.y)
        for (int x = std::min(from.x, to.x); x <= std::max(from.x, to.x); ++x)
            dc.DrawBitmap(haloAcrossRow_, x, from.y - 1, true);
    else
        for (int y = std::min(from.y, to.y); y <= std::max(from.y, to.y); ++y)
            dc.DrawBitmap(haloAcrossColumn_, from.x - 1, y, true);
}

void ControlPointArt::DrawConnectorHalo(wxDC& dc, int left, int y) const
{
    // y - 1 centres the piece's three rows on the connector's row.
    dc.DrawBitmap(connectorHalo_, left, y - 1, true);
}

void ControlPointArt::DrawSpineEndHalo(wxDC& dc, int x, int y, bool panelRight) const
{
    // With the panel to the right, the piece used is the one whose left column is soft. With the
    // panel to the left, the right column is soft.
    dc.DrawBitmap(panelRight ? haloAcrossColumnSoftLeft_ : haloAcrossColumnSoftRight_, x, y, true);
}

bool ControlPointArt::DrawCaption(wxDC& dc, const wxPoint& anchor, int alignment, const wxSize& clip,
                                  const wxString& text)
{
    // An empty text counts as drawn, so a caller that falls back on a false result does not fall
    // back.
    if (text.empty())
        return true;
    wxCoord width = 0, height = 0;
    dc.GetTextExtent(text, &width, &height);
    // Taking at least the font's character height keeps the bar's height even when the text's
    // extent is shorter.
    height = std::max(height, dc.GetCharHeight());
    // Left wins over centre when both bits are set. With anchor x 100 and width 40, left gives 57
    // (ending 3 pixels before the anchor), centre gives 80, and the default gives 103.
    const int x = alignment & AlignLeft     ? anchor.x - width - 3
                  : alignment & AlignCentre ? anchor.x - width / 2
                                            : anchor.x + 3;
    // With anchor y 50 and height 14, above gives 36 (the text's bottom on the anchor), middle
    // gives 43, and the default gives 50.
    const int y = alignment & AlignAbove    ? anchor.y - height
                  : alignment & AlignMiddle ? anchor.y - height / 2
                                            : anchor.y;
    // Only the text's box is tested. The bar's end pieces reach two pixels beyond it on each side.
    if (!wxRect(wxPoint(0, 0), clip).Contains(wxRect(x, y, width, height)))
        return false;
    // The bar and the text both sit one row below the box's top. The middle run fills the width -
    // 2 columns between the two 3-pixel ends, which butt onto it.
    dc.DrawBitmap(captionLeft_, x - 2, y + 1, true);
    captionMiddle_.Draw(dc, x + 1, y + 1, width - 2);
    dc.DrawBitmap(captionRight_, x + width - 1, y + 1, true);
    dc.DrawText(text, x, y + 1);
    return true;
}
