/*
 * Places the parts of an adjustment slider, gives its preferred size, places its knob and finds
 * the zone under a point. ComputeSliderLayout runs first. SliderKnobRect takes the track it
 * returns, and SliderHitTest takes both the layout and the knob rectangle. Every horizontal
 * position is measured from the knob size s, so the knob can reach past either end of the track
 * and still stay inside the client area.
 */
#include "widgets/controls/SliderLayout.h"

#include <algorithm>

namespace
{
constexpr int boxSize = 10;
constexpr int tickSize = 9;
constexpr int switchRowHeight = 11;
// The body answers below the text row's top margin only.
constexpr int bodyTop = 7;
} // namespace

SliderLayout ComputeSliderLayout(bool hasSwitch, int clientWidth, int knobSize, const wxSize& labelExtent,
                                 const wxSize& valueExtent)
{
    const int s = knobSize;
    const wxSize valueSize = valueExtent + wxSize(4, 1);
    int rowHeight = std::max(labelExtent.y, valueSize.y);
    SliderLayout layout;
    // The label starts at s - 1, the same x as the track, so without a switch the label lines up
    // with the track's start.
    layout.label = wxRect(wxPoint(s - 1, 1), labelExtent);
    if (hasSwitch)
    {
        rowHeight = std::max(rowHeight, switchRowHeight);
        // Centres the 11-pixel switch row in the text row and moves it down one pixel. For
        // example, a 15-pixel row gives y = (15 - 11) / 2 + 1 = 3.
        const int y = (rowHeight - switchRowHeight) / 2 + 1;
        layout.box = wxRect(s - 1, y, boxSize, boxSize);
        layout.tick = wxRect(layout.box.x + 2, y - 1, tickSize, tickSize);
        layout.switchArea = wxRect(layout.box).Union(layout.tick);
        // GetRight() + 1 is the first pixel past the box and tick, and 4 more pixels leave a gap
        // before the label. The label is also centred on the row.
        layout.label = wxRect(wxPoint(layout.switchArea.GetRight() + 1 + 4, (rowHeight - labelExtent.y) / 2),
                              labelExtent);
    }
    // Right-aligns the value frame so that it ends at clientWidth - s + 3. For example, a width of
    // 200, s = 7 and a value 30 wide give x = 166.
    layout.value = wxRect(wxPoint(clientWidth - valueSize.x - s + 3, 0), valueSize);
    // The track leaves s - 1 pixels free at each end, which is room for half of the 2s - 1 wide
    // knob. It sits one pixel below the text row.
    layout.track = wxRect(s - 1, rowHeight + 1, clientWidth - 2 * s + 2, 2);
    return layout;
}

wxSize SliderBestSize(bool hasSwitch, int knobSize, const wxSize& labelExtent, const wxSize& valueExtent)
{
    const int s = knobSize;
    const wxSize valueSize = valueExtent + wxSize(4, 2);
    int width = labelExtent.x + valueSize.x + 15 + 2 * s - 2;
    int rowHeight = std::max(labelExtent.y, valueSize.y);
    if (hasSwitch)
    {
        width += boxSize + 5;
        rowHeight = std::max(rowHeight, switchRowHeight);
    }
    // The height adds the 2-pixel track, the one-pixel gap above it, the knob's s pixels and 3
    // pixels below it: the knob starts at rowHeight + 3.
    return wxSize(width, rowHeight + 2 + 1 + s + 3);
}

wxRect SliderKnobRect(const wxRect& track, int knobSize, int offset)
{
    // The knob's left edge is s - 1 pixels before track.x + offset, so with a width of 2s - 1 its
    // centre pixel lies exactly at that point. It starts just below the 2-pixel track.
    return wxRect(track.x - knobSize + 1 + offset, track.y + 2, 2 * knobSize - 1, knobSize);
}

SliderZone SliderHitTest(const SliderLayout& layout, const wxRect& knob, const wxSize& clientSize,
                         bool hasSwitch, bool active, const wxPoint& point)
{
    const wxRect client(clientSize);
    if (active)
    {
        // The knob is tested before the track because its 2-pixel margin overlaps the track rows.
        // The margin is clipped so that no point outside the client area counts.
        if (wxRect(knob).Inflate(2).Intersect(client).Contains(point))
            return SliderZoneKnob;
        if (layout.track.Contains(point))
            return SliderZoneTrack;
        if (layout.value.Contains(point))
            return SliderZoneValue;
    }
    // This is checked whether or not the slider is active, so that a switched-off slider can be
    // switched on again by its box or its label.
    if (hasSwitch && (layout.switchArea.Contains(point) || layout.label.Contains(point)))
        return SliderZoneSwitch;
    // The body answers only from y = 7 down and inside the client area, and only while the slider
    // is active.
    if (active && point.y >= bodyTop && client.Contains(point))
        return SliderZoneBody;
    return SliderZoneNone;
}
