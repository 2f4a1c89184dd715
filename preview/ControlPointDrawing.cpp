// How a control point looks: its marker or crosshair, the size ring while it is handled, and the
// panel of rows beside it while it is selected. Shares its layout with the hit test.
#include "preview/PreviewChildGenericControlPoint.h"

#include <wx/dc.h>

#include "adjustments/SliderDefinitionRegistry.h"
#include "preview/ControlPointDrag.h"
#include "widgets/draw/RgbaPixels.h"
#include "widgets/draw/SkinBitmaps.h"
#include "widgets/draw/SkinPalette.h"

using namespace ControlPointMetrics;

namespace
{

// Alignments of DrawLabel.
constexpr int AlignCentre = 0x100;
constexpr int AlignLeft = 0x200;
constexpr int AlignAbove = 0x400;
constexpr int AlignMiddle = 0x800;

void DrawCentred(wxDC& dc, const wxBitmap& picture, const wxPoint& centre)
{
    if (picture.IsOk())
        dc.DrawBitmap(picture, centre.x - picture.GetWidth() / 2, centre.y - picture.GetHeight() / 2, true);
}

// Offsets of the nine and seventeen ticks of the two fixed scales, from the track's start.
constexpr int nineTicks[] = {0, 11, 22, 33, 45, 56, 67, 78, 89};
constexpr int seventeenTicks[] = {0, 6, 11, 17, 22, 28, 33, 39, 45, 50, 56, 61, 67, 72, 78, 83, 89};

} // namespace

void PreviewChildGenericControlPoint::Draw(wxDC& dc, const wxRect&, const PreviewViewInfo& view, bool, bool,
                                           bool drawAll)
{
    dc.SetFont(sliderFont_);
    dc.SetTextForeground(*wxBLACK);
    if (drawOnlySelected_ && !drawAll && !selected_)
        return;
    const ControlPointLayout layout = Layout(view);
    int focus = -2;
    if (pressed_ && (part_ == PartMarker || part_ == PartSizeKnob || part_ == PartSliderKnob))
    {
        DrawSizeRing(dc, view);
        if (part_ == PartSizeKnob)
            focus = -1;
        else if (part_ == PartSliderKnob)
            focus = partIndex_;
    }
    if (focus == -2)
        DrawMarker(dc, layout, view);
    else
        DrawCrosshair(dc, layout.screen);
    if (!selected_)
        return;
    const int num = std::max(view.zoomNum_, 1), den = std::max(view.zoomDen_, 1);
    const wxSize clip(view.visibleRect_.width * num / den, view.visibleRect_.height * num / den);
    DrawConnector(dc, layout, focus);
    DrawRows(dc, layout, focus, clip);
    if (focus == -2)
        DrawToggle(dc, layout);
}

void PreviewChildGenericControlPoint::DrawSizeRing(wxDC& dc, const PreviewViewInfo& view)
{
    const SizeRingView ring{view.visibleRect_, view.zoomNum_, view.zoomDen_, position_, size_};
    if (ringStale_ || view.visibleRect_ != ringRect_ || view.zoomNum_ != ringZoomNum_ ||
        view.zoomDen_ != ringZoomDen_)
    {
        ringStale_ = false;
        ringRect_ = view.visibleRect_;
        ringZoomNum_ = view.zoomNum_;
        ringZoomDen_ = view.zoomDen_;
        const wxRect bounds = SizeRingBounds(ring);
        ringOrigin_ = bounds.GetTopLeft();
        ringPicture_ = bounds.IsEmpty() ? wxBitmap() : MakeRgbaBitmap(bounds.width, bounds.height);
        if (ringPicture_.IsOk())
            AccessRgbaPixels(ringPicture_, [&](const RgbaPixels& pixels)
                             { FillSizeRing(pixels, ringOrigin_, ring, ringTables_); });
    }
    if (ringPicture_.IsOk())
        dc.DrawBitmap(ringPicture_, ringOrigin_, true);
}

void PreviewChildGenericControlPoint::DrawMarker(wxDC& dc, const ControlPointLayout& layout,
                                                 const PreviewViewInfo& view)
{
    const wxPoint& screen = layout.screen;
    if (!IsGroupMember())
    {
        const wxBitmap& picture = active_ && focusRow_ == -2 ? activeMarkerPicture_
                                  : IsGroup() && !selected_  ? groupMarkerPicture_
                                                             : markerPicture_;
        DrawCentred(dc, picture, screen);
    }
    else if (groupSelected_)
        DrawCentred(dc, memberMarkerPicture_, screen);

    if (labelKind_ != 3 || !definitions_)
        return;
    const int num = std::max(view.zoomNum_, 1), den = std::max(view.zoomDen_, 1);
    const wxSize clip(view.visibleRect_.width * num / den, view.visibleRect_.height * num / den);
    if (!selected_)
        DrawLabel(dc, wxPoint(screen.x + layout.dir * (layout.half + 3), screen.y),
                  (layout.dir > 0 ? 0 : AlignLeft) | AlignMiddle, clip, definitions_->GetCaption());
    else
        DrawLabel(dc, wxPoint(screen.x, screen.y - layout.vdir * (layout.half + 3)),
                  AlignCentre | (layout.vdir > 0 ? AlignAbove : 0), clip, definitions_->GetCaption());
}

void PreviewChildGenericControlPoint::DrawCrosshair(wxDC& dc, const wxPoint& screen)
{
    for (const int side : {-1, 1})
    {
        DrawHaloLine(dc, screen + wxPoint(side * 5, 0), screen + wxPoint(side * 9, 0));
        DrawHaloLine(dc, screen + wxPoint(0, side * 5), screen + wxPoint(0, side * 9));
    }
    for (const int side : {-1, 1})
    {
        DrawDarkLine(dc, screen + wxPoint(side * 5, 0), screen + wxPoint(side * 9, 0),
                     palette::ControlPointDarkLine);
        DrawDarkLine(dc, screen + wxPoint(0, side * 5), screen + wxPoint(0, side * 9),
                     palette::ControlPointDarkLine);
    }
}

// The halo of a straight line, both ends included: 1 x 3 pieces along horizontal lines, 3 x 1 along
// vertical ones.
void PreviewChildGenericControlPoint::DrawHaloLine(wxDC& dc, const wxPoint& from, const wxPoint& to)
{
    if (from.y == to.y)
        for (int x = std::min(from.x, to.x); x <= std::max(from.x, to.x); ++x)
            dc.DrawBitmap(halo1x3_, x, from.y - 1, true);
    else
        for (int y = std::min(from.y, to.y); y <= std::max(from.y, to.y); ++y)
            dc.DrawBitmap(halo3x1_, from.x - 1, y, true);
}

// Both ends included.
void PreviewChildGenericControlPoint::DrawDarkLine(wxDC& dc, const wxPoint& from, const wxPoint& to,
                                                   const wxColour& colour)
{
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc.DrawLine(from, to);
    dc.DrawPoint(to);
}

void PreviewChildGenericControlPoint::DrawConnector(wxDC& dc, const ControlPointLayout& layout, int focus)
{
    const wxPoint& screen = layout.screen;
    const int markerEdge = screen.x + layout.dir * layout.half;
    // The piece between marker and spine is as long as the gap less its two ends.
    dc.DrawBitmap(halo9x3_, std::min(markerEdge, layout.spineX) + 1, screen.y - 1, true);
    DrawDarkLine(dc, wxPoint(markerEdge, screen.y), wxPoint(layout.spineX, screen.y),
                 palette::ControlPointDarkLine);
    if (focus == -1 || IsGroupMember() || layout.rows == 0)
        return;
    const int end = focus >= 0 ? layout.rowY[focus] : layout.SpineEndY();
    const int step = layout.vdir;
    for (int y = screen.y + step; y != end; y += step)
        dc.DrawBitmap(halo3x1_, layout.spineX - 1, y, true);
    dc.DrawBitmap(layout.dir > 0 ? halo3x1Left_ : halo3x1Right_, layout.spineX - 1, end, true);
    DrawDarkLine(dc, wxPoint(layout.spineX, screen.y), wxPoint(layout.spineX, end),
                 palette::ControlPointDarkLine);
}

void PreviewChildGenericControlPoint::DrawSizeRow(wxDC& dc, const ControlPointLayout& layout, int focus,
                                                  const wxSize& clip)
{
    const wxPoint& screen = layout.screen;
    const int y = screen.y;
    const int offset = static_cast<int>(layout.sizeOffset);
    const int knobX = layout.trackX + layout.dir * offset;
    const int trackEnd = layout.spineX + layout.dir * SizeRowWidth;
    if (focus == -1)
    {
        DrawHaloLine(dc, wxPoint(layout.spineX, y), wxPoint(trackEnd, y));
        DrawDarkLine(dc, wxPoint(layout.spineX, y), wxPoint(knobX, y), palette::ControlPointDarkLine);
        DrawDarkLine(dc, wxPoint(knobX, y), wxPoint(trackEnd, y), palette::ControlPointGreyLine);
        DrawDarkLine(dc, wxPoint(trackEnd, y - 1), wxPoint(trackEnd, y), palette::ControlPointGreyLine);
        for (int k = 0; k <= 10; ++k)
        {
            const int x = layout.spineX + layout.dir * (TrackInset + k * SizeRowWidth / 11);
            DrawDarkLine(dc, wxPoint(x, y - 1), wxPoint(x, y + 1), palette::ControlPointDarkLine);
        }
    }
    else
    {
        DrawHaloLine(dc, wxPoint(layout.spineX, y), wxPoint(knobX, y));
        DrawDarkLine(dc, wxPoint(layout.spineX, y), wxPoint(knobX, y), palette::ControlPointDarkLine);
    }
    const wxBitmap& knob = active_ && focusRow_ == -1 ? sizeKnobHotPicture_ : sizeKnobPicture_;
    dc.DrawBitmap(knob, layout.SpanLeft(offset, KnobWidth), y - 3, true);

    const SliderDefinition& size = SizeDefinition();
    const wxPoint anchor(screen.x - layout.dir * (layout.half - 2), y);
    const int away = (layout.dir > 0 ? AlignLeft : 0) | AlignMiddle;
    if (labelKind_ == 1)
        DrawLabel(dc, anchor - wxPoint(layout.dir * 5, 0), away, clip, size.label);
    else
        DrawLabel(dc, anchor, away, clip, size.abbreviation);
}

void PreviewChildGenericControlPoint::DrawSliderTicks(wxDC& dc, const ControlPointLayout& layout, int y,
                                                      int setting)
{
    auto tick = [&](int x, int height)
    {
        DrawDarkLine(dc, wxPoint(x, y - height / 2 - 1), wxPoint(x, y - height / 2 - 2 + height),
                     palette::ControlPointDarkLine);
    };
    auto fixed = [&](const int* offsets, int count)
    {
        for (int k = 0; k < count; ++k)
            tick(layout.spineX + layout.dir * (15 + offsets[k]),
                 k == 0 || k == count / 2 || k == count - 1 ? 3 : 2);
    };
    if (setting == 20)
        fixed(nineTicks, 9);
    else if (setting == 18)
        fixed(seventeenTicks, 17);
    else
        for (int k = 1; k < setting; ++k)
        {
            const int x = layout.spineX + layout.dir * (11 + k * 100 / setting);
            if (k == (setting + 1) / 2)
            {
                DrawHaloLine(dc, wxPoint(x, y - 3), wxPoint(x, y));
                tick(x, 4);
            }
            else
                tick(x, 2);
        }
}

void PreviewChildGenericControlPoint::DrawRows(wxDC& dc, const ControlPointLayout& layout, int focus,
                                               const wxSize& clip)
{
    if (focus < 0)
        DrawSizeRow(dc, layout, focus, clip);
    // While a value is dragged only its own row shows; the size's is the size row.
    if (focus == -1 || IsGroupMember() || !definitions_)
        return;
    const int away = (layout.dir > 0 ? AlignLeft : 0) | AlignMiddle;
    for (int i = 0; i < layout.shown; ++i)
    {
        if (!layout.rowShown[i] || (focus >= 0 && i != focus))
            continue;
        const SliderDefinition& definition = *definitions_->GetByIndex(i);
        const int y = layout.rowY[i];
        const int offset = static_cast<int>(layout.knobOffsets[i]);
        const int knobX = layout.trackX + layout.dir * offset;
        const bool dragged = i == focus;
        if (dragged)
        {
            const wxPoint end(layout.spineX + layout.dir * SliderRowWidth, y);
            DrawHaloLine(dc, wxPoint(layout.spineX + layout.dir, y), end);
            DrawDarkLine(dc, wxPoint(layout.spineX + layout.dir, y), end, palette::ControlPointDarkLine);
            dc.SetBrush(wxBrush(palette::ControlPointTick));
            DrawSliderTicks(dc, layout, y, definition.scaleDivisions);
        }
        else
        {
            DrawHaloLine(dc, wxPoint(layout.spineX, y), wxPoint(knobX, y));
            DrawDarkLine(dc, wxPoint(layout.spineX, y), wxPoint(knobX, y), palette::ControlPointDarkLine);
        }
        const bool hot = dragged || (active_ && focusRow_ == i);
        dc.DrawBitmap(hot ? knobHotPicture_ : knobPicture_, layout.SpanLeft(offset - 1, KnobWidth), y - 3,
                      true);

        const wxPoint anchor(layout.spineX - layout.dir * 4, y);
        const bool hovered = labelKind_ == 2 && partIndex_ == i;
        if (!hovered || !DrawLabel(dc, anchor, away, clip, definition.label))
            DrawLabel(dc, anchor, away, clip, definition.abbreviation);
        if (dragged)
            DrawLabel(dc, wxPoint(layout.spineX + (layout.dir > 0 ? 112 : -111), y),
                      (layout.dir > 0 ? 0 : AlignLeft) | AlignMiddle, clip,
                      FormatValueText(values_[i], definition));
    }
}

void PreviewChildGenericControlPoint::DrawToggle(wxDC& dc, const ControlPointLayout& layout)
{
    if (IsGroupMember() || !layout.hasToggle)
        return;
    const bool up = (layout.vdir < 0) != expanded_;
    const bool hot = part_ == PartToggle && (togglePressed_ || !pressed_);
    const wxBitmap& picture = up ? (hot ? expandUpHotPicture_ : expandUpPicture_)
                                 : (hot ? expandDownHotPicture_ : expandDownPicture_);
    dc.DrawBitmap(picture, layout.toggle.GetTopLeft(), true);
}

bool PreviewChildGenericControlPoint::DrawLabel(wxDC& dc, const wxPoint& anchor, int alignment,
                                                const wxSize& clip, const wxString& text)
{
    if (text.empty())
        return true;
    wxCoord width = 0, height = 0;
    dc.GetTextExtent(text, &width, &height);
    height = std::max(height, dc.GetCharHeight());
    const int x = alignment & AlignLeft     ? anchor.x - width - 3
                  : alignment & AlignCentre ? anchor.x - width / 2
                                            : anchor.x + 3;
    const int y = alignment & AlignAbove    ? anchor.y - height
                  : alignment & AlignMiddle ? anchor.y - height / 2
                                            : anchor.y;
    if (!wxRect(wxPoint(0, 0), clip).Contains(wxRect(x, y, width, height)))
        return false;
    dc.DrawBitmap(barLeft_, x - 2, y + 1, true);
    barMiddle_.Draw(dc, x + 1, y + 1, width - 2);
    dc.DrawBitmap(barRight_, x + width - 1, y + 1, true);
    dc.DrawText(text, x, y + 1);
    return true;
}
