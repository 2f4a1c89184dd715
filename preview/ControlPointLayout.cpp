/*
 * Decides which side of a control point its panel opens on and where each part sits on screen,
 * then finds the part under the mouse. Placement checks whether the panel fits right of and below
 * the point within the visible size. LayOutControlPoint turns that choice into the spine, track
 * start, row heights, knob offsets and toggle box. HitTestControlPoint and KnobCentreX read that
 * same layout, so hits match what is drawn.
 */
#include "preview/ControlPointLayout.h"

#include <algorithm>

using namespace ControlPointMetrics;

namespace
{

int MarkerHalfOf(const ControlPointShape& shape)
{
    return shape.member ? MemberHalf : MarkerHalf;
}

bool Inside(const wxPoint& point, int left, int top, int width, int height, int grow)
{
    // Right and bottom edges are exclusive, and grow widens every side: left 10, width 11 and grow
    // 1 accept x from 9 to 21.
    return point.x >= left - grow && point.x < left + width + grow && point.y >= top - grow &&
           point.y < top + height + grow;
}

// The filled part of a track, from its start to the knob, rows y - 2 to y + 2.
bool OnFilledTrack(const ControlPointLayout& layout, const wxPoint& point, int y, int offset)
{
    if (point.y < y - 2 || point.y > y + 2)
        return false;
    // Distance is measured along the panel's direction, so on a left panel x values below trackX
    // count as positive. The knob's own column, where along equals offset, is excluded.
    const int along = (point.x - layout.trackX) * layout.dir;
    return along >= 0 && along < offset;
}

} // namespace

int RoundedOffset(double offset)
{
    // Halves round up for positive offsets: 3.5 gives 4.
    return static_cast<int>(offset + 0.5);
}

int ControlPointLayout::SpanLeft(int start, int length) const
{
    // Gives the leftmost column of a span that starts start pixels out from trackX. On a left
    // panel the span runs backwards: trackX 100, start 4 and length 11 give 86, covering 86 to 96.
    return dir > 0 ? trackX + start : trackX - start - length + 1;
}

int ControlPointLayout::SpineEndY() const
{
    return screen.y + vdir * rows * RowPitch;
}

int Placement(const ControlPointShape& shape)
{
    // The width needed is the marker's half, the gap, and the wider of the size row and a slider
    // row with its value text, plus one pixel.
    const int needX = MarkerHalfOf(shape) + SpineGap +
                      std::max(SizeRowWidth, SliderRowWidth + ValueGap + shape.maxValueText) + 1;
    // Half a knob's height and one pixel below the last row.
    const int needY = shape.Count() * RowPitch + 4;
    const int num = std::max(shape.zoomNum, 1), den = std::max(shape.zoomDen, 1);
    int placement = 0;
    // The extent is scaled by den / num before it is compared with the visible size. If it does
    // not fit, the panel goes left or above.
    if ((shape.screen.x + needX) * den / num < shape.visibleSize.x)
        placement |= PanelRight;
    if ((shape.screen.y + needY) * den / num < shape.visibleSize.y)
        placement |= PanelBelow;
    return placement;
}

ControlPointLayout LayOutControlPoint(const ControlPointShape& shape)
{
    ControlPointLayout layout;
    const int placement = Placement(shape);
    const int count = shape.Count();
    layout.screen = shape.screen;
    layout.half = MarkerHalfOf(shape);
    layout.dir = placement & PanelRight ? 1 : -1;
    layout.vdir = placement & PanelBelow ? 1 : -1;
    layout.spineX = shape.screen.x + layout.dir * (layout.half + SpineGap);
    layout.trackX = layout.spineX + layout.dir * TrackInset;
    layout.hasToggle = shape.shortCount > 0;
    const bool collapsed = layout.hasToggle && !shape.expanded;
    // Collapsed, only the first shortCount rows (never more than count) can show.
    layout.shown = collapsed ? std::min(shape.shortCount, count) : count;

    auto hidden = [&](int i) { return i < static_cast<int>(shape.hidden.size()) && shape.hidden[i]; };
    layout.rowShown.assign(count, false);
    layout.rowY.assign(count, 0);
    int visibleRows = 0;
    for (int i = 0; i < layout.shown; ++i)
        if (!hidden(i))
            layout.rowShown[i] = true, ++visibleRows;
    // Collapsed, the short set keeps its length, so the toggle does not jump as rows are hidden.
    layout.rows = collapsed ? layout.shown : visibleRows;

    int row = 0;
    for (int i = 0; i < layout.shown; ++i)
    {
        if (!layout.rowShown[i])
            continue;
        ++row;
        // Below the marker, rows step down starting one pitch under it. Above the marker, row 1 is
        // the farthest: with 3 rows and pitch p, the rows sit at y - 3p, y - 2p and y - p.
        layout.rowY[i] = layout.vdir > 0 ? shape.screen.y + row * RowPitch
                                         : shape.screen.y - (layout.rows + 1) * RowPitch + row * RowPitch;
    }

    // A fraction from 0 to 1 maps onto the track length left after the inset and a marker's width.
    // The offset is kept as a double, and each user converts it to whole pixels.
    layout.sizeOffset = shape.sizeFraction * (SizeRowWidth - TrackInset - (2 * MarkerHalf + 1));
    layout.knobOffsets.resize(count);
    for (int i = 0; i < count; ++i)
        layout.knobOffsets[i] = shape.valueFractions[i] * (SliderRowWidth - TrackInset - (KnobWidth - 2));

    // The toggle sits ToggleGap past the last row. When it is above the marker, its bottom row,
    // not its top, is that far away.
    const int toggleTop = layout.vdir > 0
                              ? shape.screen.y + layout.rows * RowPitch + ToggleGap
                              : shape.screen.y - layout.rows * RowPitch - ToggleGap - (ToggleHeight - 1);
    // Centred on the spine.
    layout.toggle = wxRect(layout.spineX - ToggleWidth / 2, toggleTop, ToggleWidth, ToggleHeight);
    return layout;
}

int HitTestControlPoint(const ControlPointShape& shape, const ControlPointLayout& layout,
                        const wxPoint& point, int* index)
{
    const wxPoint d = point - layout.screen;
    // The marker is treated as a disc, compared squared so no square root is needed. A group uses
    // GroupHalf + 1 and a member uses MemberHalf + 3.
    const int radius = shape.member ? MemberHalf + 3 : shape.groupMarker ? GroupHalf + 1 : MarkerHalf + 1;
    if (d.x * d.x + d.y * d.y <= radius * radius)
        return PartMarker;
    // Only a selected point has a panel to hit.
    if (!shape.selected)
        return PartNone;

    const int sizeOffset = RoundedOffset(layout.sizeOffset);
    // The size knob's box is 11 rows centred on the marker's row, with a pixel of slack. It is
    // tested before the track, so the knob wins where the two meet.
    if (Inside(point, layout.SpanLeft(sizeOffset, KnobWidth), layout.screen.y - 5, KnobWidth, 11, 1))
        return PartSizeKnob;
    if (OnFilledTrack(layout, point, layout.screen.y, sizeOffset))
        return PartSizeTrack;
    // Group members have only the size row.
    if (shape.member)
        return PartNone;

    if (layout.hasToggle &&
        Inside(point, layout.toggle.x, layout.toggle.y, layout.toggle.width, layout.toggle.height, 1))
        return PartToggle;

    for (int i = 0; i < layout.shown; ++i)
    {
        if (!layout.rowShown[i])
            continue;
        const int offset = RoundedOffset(layout.knobOffsets[i]);
        // A slider knob's box is 9 rows with two pixels of slack. The first shown row that matches
        // wins, and index is written only on a hit.
        const int part =
            Inside(point, layout.SpanLeft(offset, KnobWidth), layout.rowY[i] - 4, KnobWidth, 9, 2)
                ? PartSliderKnob
            : OnFilledTrack(layout, point, layout.rowY[i], offset) ? PartSliderTrack
                                                                   : PartNone;
        if (part != PartNone)
        {
            if (index)
                *index = i;
            return part;
        }
    }
    return PartNone;
}

int KnobCentreX(const ControlPointLayout& layout, int part, int index)
{
    // A press on a track part gives the centre of that row's knob, where the drag then starts
    // from.
    if (part == PartSizeKnob || part == PartSizeTrack)
        return layout.trackX + layout.dir * (KnobWidth / 2 + RoundedOffset(layout.sizeOffset));
    // A slider knob's box is two pixels narrower than its picture.
    return layout.trackX + layout.dir * ((KnobWidth - 2) / 2 + RoundedOffset(layout.knobOffsets[index]));
}
