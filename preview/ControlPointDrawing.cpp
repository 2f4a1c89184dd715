// How a control point looks: its marker or crosshair, the size ring while it is handled, and the
// panel of rows beside it while it is selected. Shares its layout with the hit test.
#include "preview/PreviewChildGenericControlPoint.h"

#include <wx/dc.h>

#include "adjustments/SliderDefinitionRegistry.h"
#include "preview/ControlPointArt.h"
#include "preview/ControlPointDrag.h"
#include "widgets/draw/SkinPalette.h"

using namespace ControlPointMetrics;

namespace
{

constexpr int AlignCentre = ControlPointArt::AlignCentre;
constexpr int AlignLeft = ControlPointArt::AlignLeft;
constexpr int AlignAbove = ControlPointArt::AlignAbove;
constexpr int AlignMiddle = ControlPointArt::AlignMiddle;

void DrawCentred(wxDC& dc, const wxBitmap& picture, const wxPoint& centre)
{
    // A picture that failed to load is skipped. Halving the size centres an odd-sized picture on
    // the point: an 11 x 11 marker at (50, 50) starts at (45, 45).
    if (picture.IsOk())
        dc.DrawBitmap(picture, centre.x - picture.GetWidth() / 2, centre.y - picture.GetHeight() / 2, true);
}

// Both ends included.
void DrawDarkLine(wxDC& dc, const wxPoint& from, const wxPoint& to, const wxColour& colour)
{
    // wxDC lines leave out their last pixel, so the end point is drawn separately.
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc.DrawLine(from, to);
    dc.DrawPoint(to);
}

// Four short arms around the point, leaving its centre clear: the marker while a knob is dragged.
void DrawCrosshair(wxDC& dc, const ControlPointArt& art, const wxPoint& screen)
{
    // All halos are drawn before any dark line, so no halo covers another arm's dark pixels. Each
    // arm spans 5 to 9 pixels from the centre, leaving a 9 x 9 square clear.
    for (const int side : {-1, 1})
    {
        art.DrawHaloLine(dc, screen + wxPoint(side * 5, 0), screen + wxPoint(side * 9, 0));
        art.DrawHaloLine(dc, screen + wxPoint(0, side * 5), screen + wxPoint(0, side * 9));
    }
    for (const int side : {-1, 1})
    {
        DrawDarkLine(dc, screen + wxPoint(side * 5, 0), screen + wxPoint(side * 9, 0),
                     palette::ControlPointDarkLine);
        DrawDarkLine(dc, screen + wxPoint(0, side * 5), screen + wxPoint(0, side * 9),
                     palette::ControlPointDarkLine);
    }
}

// Offsets of the nine and seventeen ticks of the two fixed scales, from the track's start.
constexpr int nineTicks[] = {0, 11, 22, 33, 45, 56, 67, 78, 89};
constexpr int seventeenTicks[] = {0, 6, 11, 17, 22, 28, 33, 39, 45, 50, 56, 61, 67, 72, 78, 83, 89};

// The scale under a dragged slider's row at y: a definition's divisions, two of them fixed.
void DrawSliderTicks(wxDC& dc, const ControlPointArt& art, const ControlPointLayout& layout, int y,
                     int divisions)
{
    auto tick = [&](int x, int height)
    {
        // A tick of height h covers h rows: 2 gives y - 2 to y - 1, 3 gives y - 2 to y, and 4
        // gives y - 3 to y.
        DrawDarkLine(dc, wxPoint(x, y - height / 2 - 1), wxPoint(x, y - height / 2 - 2 + height),
                     palette::ControlPointDarkLine);
    };
    auto fixed = [&](const int* offsets, int count)
    {
        for (int k = 0; k < count; ++k)
            tick(layout.spineX + layout.dir * (15 + offsets[k]),
                 k == 0 || k == count / 2 || k == count - 1 ? 3 : 2);
    };
    // Any other count spreads its ticks over 100 pixels from 11 out: 4 divisions put ticks at 11 +
    // 25, 11 + 50 and 11 + 75. Counts of 1 or less draw no ticks.
    if (divisions == 20)
        fixed(nineTicks, 9);
    else if (divisions == 18)
        fixed(seventeenTicks, 17);
    else
        for (int k = 1; k < divisions; ++k)
        {
            const int x = layout.spineX + layout.dir * (11 + k * 100 / divisions);
            // The middle tick, for example k 2 of 4 or k 3 of 5, is drawn 4 tall over a halo.
            if (k == (divisions + 1) / 2)
            {
                art.DrawHaloLine(dc, wxPoint(x, y - 3), wxPoint(x, y));
                tick(x, 4);
            }
            else
                tick(x, 2);
        }
}

} // namespace

void PreviewChildGenericControlPoint::Draw(wxDC& dc, const wxRect&, const PreviewViewInfo& view, bool, bool,
                                           bool drawAll)
{
    // The font and text colour are set even when nothing is drawn. DrawCaption uses whatever the
    // dc holds.
    dc.SetFont(sliderFont_);
    dc.SetTextForeground(*wxBLACK);
    // With drawOnlySelected_, an unselected point shows only when drawAll is passed.
    if (!art_ || (drawOnlySelected_ && !drawAll && !selected_))
        return;
    const ControlPointLayout layout = Layout(view);
    // The value is -2 when no knob is held (a held marker included), -1 for the size knob, and
    // otherwise the slider's index. It chooses the crosshair over the marker and narrows the rows
    // drawn.
    const int focus = drag_.EditedRow();
    if (drag_.IsEditing())
        ring_.Draw(dc, SizeRingView{view.visibleRect_, view.zoomNum_, view.zoomDen_, position_, size_},
                   art_->ringTables);
    if (focus == -2)
        DrawMarker(dc, layout, view);
    else
        DrawCrosshair(dc, *art_, layout.screen);
    if (!selected_)
        return;
    const int num = std::max(view.zoomNum_, 1), den = std::max(view.zoomDen_, 1);
    // Zero or negative zoom parts count as 1. At a zoom of 3/2, a visible width of 400 gives a
    // clip width of 600.
    const wxSize clip(view.visibleRect_.width * num / den, view.visibleRect_.height * num / den);
    DrawConnector(dc, layout, focus);
    DrawRows(dc, layout, focus, clip);
    // The toggle shows only while no knob is held.
    if (focus == -2)
        DrawToggle(dc, layout);
}

void PreviewChildGenericControlPoint::DrawMarker(wxDC& dc, const ControlPointLayout& layout,
                                                 const PreviewViewInfo& view)
{
    const wxPoint& screen = layout.screen;
    if (!IsGroupMember())
    {
        // The active picture is used only while no row is focused. An unselected group shows the
        // group marker. Group members show a marker only while their group is selected.
        const wxBitmap& picture = active_ && focusRow_ == -2 ? art_->activeMarker
                                  : IsGroup() && !selected_  ? art_->groupMarker
                                                             : art_->marker;
        DrawCentred(dc, picture, screen);
    }
    else if (groupSelected_)
        DrawCentred(dc, art_->memberMarker, screen);

    // Only label kind 3 captions the marker itself.
    if (labelKind_ != 3 || !definitions_)
        return;
    const int num = std::max(view.zoomNum_, 1), den = std::max(view.zoomDen_, 1);
    const wxSize clip(view.visibleRect_.width * num / den, view.visibleRect_.height * num / den);
    // An unselected point's caption sits beside the marker on the panel's side. A selected point's
    // caption sits above or below the marker, on the side away from its rows.
    if (!selected_)
        art_->DrawCaption(dc, wxPoint(screen.x + layout.dir * (layout.half + 3), screen.y),
                          (layout.dir > 0 ? 0 : AlignLeft) | AlignMiddle, clip, definitions_->GetCaption());
    else
        art_->DrawCaption(dc, wxPoint(screen.x, screen.y - layout.vdir * (layout.half + 3)),
                          AlignCentre | (layout.vdir > 0 ? AlignAbove : 0), clip, definitions_->GetCaption());
}

void PreviewChildGenericControlPoint::DrawConnector(wxDC& dc, const ControlPointLayout& layout, int focus)
{
    const wxPoint& screen = layout.screen;
    // The connector runs from the marker's edge on the panel side to the spine. Its halo starts
    // one column right of whichever of the two is further left.
    const int markerEdge = screen.x + layout.dir * layout.half;
    art_->DrawConnectorHalo(dc, std::min(markerEdge, layout.spineX) + 1, screen.y);
    DrawDarkLine(dc, wxPoint(markerEdge, screen.y), wxPoint(layout.spineX, screen.y),
                 palette::ControlPointDarkLine);
    // No spine is drawn while the size knob is held, for group members, or when there are no rows.
    if (focus == -1 || IsGroupMember() || layout.rows == 0)
        return;
    // With a slider held, the spine stops at that slider's row. Otherwise it reaches the shown row
    // farthest from the marker.
    const int end = focus >= 0 ? layout.rowY[focus] : layout.SpineEndY();
    const int step = layout.vdir;
    // This halo runs one step inside each end of the spine. It is skipped when the end is the very
    // next row, where min and max would still draw two pieces.
    if (screen.y + step != end)
        art_->DrawHaloLine(dc, wxPoint(layout.spineX, screen.y + step), wxPoint(layout.spineX, end - step));
    // Starting one column left of the spine centres the 3-column piece on it.
    art_->DrawSpineEndHalo(dc, layout.spineX - 1, end, layout.dir > 0);
    DrawDarkLine(dc, wxPoint(layout.spineX, screen.y), wxPoint(layout.spineX, end),
                 palette::ControlPointDarkLine);
}

void PreviewChildGenericControlPoint::DrawSizeRow(wxDC& dc, const ControlPointLayout& layout, int focus,
                                                  const wxSize& clip)
{
    const wxPoint& screen = layout.screen;
    const int y = screen.y;
    // Truncated here, while the hit test rounds the same offset with RoundedOffset.
    const int offset = static_cast<int>(layout.sizeOffset);
    const int knobX = layout.trackX + layout.dir * offset;
    const int trackEnd = layout.spineX + layout.dir * SizeRowWidth;
    // While the size is not being dragged, the whole track shows: dark up to the knob, grey
    // beyond, a 2-pixel grey end, and eleven 3-pixel ticks. While it is dragged, only the filled
    // part shows.
    if (focus == -1)
    {
        art_->DrawHaloLine(dc, wxPoint(layout.spineX, y), wxPoint(trackEnd, y));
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
        art_->DrawHaloLine(dc, wxPoint(layout.spineX, y), wxPoint(knobX, y));
        DrawDarkLine(dc, wxPoint(layout.spineX, y), wxPoint(knobX, y), palette::ControlPointDarkLine);
    }
    const wxBitmap& knob = active_ && focusRow_ == -1 ? art_->sizeKnobHot : art_->sizeKnob;
    dc.DrawBitmap(knob, layout.SpanLeft(offset, KnobWidth), y - 3, true);

    const SliderDefinition& size = SizeDefinition();
    // The size caption goes on the marker's far side from the panel, 2 pixels inside its half
    // width. The full label is moved 5 pixels further out than the abbreviation.
    const wxPoint anchor(screen.x - layout.dir * (layout.half - 2), y);
    const int away = (layout.dir > 0 ? AlignLeft : 0) | AlignMiddle;
    if (labelKind_ == 1)
        art_->DrawCaption(dc, anchor - wxPoint(layout.dir * 5, 0), away, clip, size.label);
    else
        art_->DrawCaption(dc, anchor, away, clip, size.abbreviation);
}

void PreviewChildGenericControlPoint::DrawRows(wxDC& dc, const ControlPointLayout& layout, int focus,
                                               const wxSize& clip)
{
    // The size row shows for focus -2 or -1, but not while a slider is held.
    if (focus < 0)
        DrawSizeRow(dc, layout, focus, clip);
    // While a value is dragged only its own row shows; the size's is the size row.
    if (focus == -1 || IsGroupMember() || !definitions_)
        return;
    const int away = (layout.dir > 0 ? AlignLeft : 0) | AlignMiddle;
    for (int i = 0; i < layout.shown; ++i)
    {
        // Hidden rows are skipped, and so is every row other than the held one while a slider is
        // held.
        if (!layout.rowShown[i] || (focus >= 0 && i != focus))
            continue;
        const SliderDefinition& definition = *definitions_->GetByIndex(i);
        const int y = layout.rowY[i];
        const int offset = static_cast<int>(layout.knobOffsets[i]);
        const int knobX = layout.trackX + layout.dir * offset;
        const bool dragged = i == focus;
        if (dragged)
        {
            // The held row shows its whole track from one pixel past the spine, together with its
            // scale. The other rows show only their filled part.
            const wxPoint end(layout.spineX + layout.dir * SliderRowWidth, y);
            art_->DrawHaloLine(dc, wxPoint(layout.spineX + layout.dir, y), end);
            DrawDarkLine(dc, wxPoint(layout.spineX + layout.dir, y), end, palette::ControlPointDarkLine);
            dc.SetBrush(wxBrush(palette::ControlPointTick));
            DrawSliderTicks(dc, *art_, layout, y, definition.scaleDivisions);
        }
        else
        {
            art_->DrawHaloLine(dc, wxPoint(layout.spineX, y), wxPoint(knobX, y));
            DrawDarkLine(dc, wxPoint(layout.spineX, y), wxPoint(knobX, y), palette::ControlPointDarkLine);
        }
        const bool hot = dragged || (active_ && focusRow_ == i);
        // The knob picture is placed one column toward the spine from the row's offset.
        dc.DrawBitmap(hot ? art_->knobHot : art_->knob, layout.SpanLeft(offset - 1, KnobWidth), y - 3, true);

        const wxPoint anchor(layout.spineX - layout.dir * 4, y);
        // With label kind 2, the hovered row tries its full label first. If that label would leave
        // the clip, the abbreviation is drawn instead.
        const bool hovered = labelKind_ == 2 && drag_.partIndex == i;
        if (!hovered || !art_->DrawCaption(dc, anchor, away, clip, definition.label))
            art_->DrawCaption(dc, anchor, away, clip, definition.abbreviation);
        if (dragged)
            art_->DrawCaption(dc, wxPoint(layout.spineX + (layout.dir > 0 ? 112 : -111), y),
                              (layout.dir > 0 ? 0 : AlignLeft) | AlignMiddle, clip,
                              FormatValueText(values_[i], definition));
    }
}

void PreviewChildGenericControlPoint::DrawToggle(wxDC& dc, const ControlPointLayout& layout)
{
    if (IsGroupMember() || !layout.hasToggle)
        return;
    // When collapsed, the arrow points the way the rows grow; when expanded, it points the other
    // way.
    const bool up = (layout.vdir < 0) != expanded_;
    // The toggle is hot while hovered with no button down, or while a press that began on it is
    // still over it.
    const bool hot = drag_.part == PartToggle && (drag_.togglePressed || !drag_.pressed);
    const wxBitmap& picture =
        up ? (hot ? art_->expandUpHot : art_->expandUp) : (hot ? art_->expandDownHot : art_->expandDown);
    dc.DrawBitmap(picture, layout.toggle.GetTopLeft(), true);
}
