#pragma once

#include <wx/gdicmn.h>

// Where the parts of an adjustment slider sit, from its client width, its knob size s and the
// measured extents of its texts. The label and the value field share the top row; the track lies
// below them and the triangular knob hangs below the track. A slider with a switch puts a check
// box before the label.
struct SliderLayout
{
    wxRect label;
    wxRect value; // the value field's frame; the field itself is one pixel inside
    wxRect track;
    wxRect box;        // switch only: the 10 x 10 check box
    wxRect tick;       // switch only: the 9 x 9 tick, one pixel beyond the box's right edge
    wxRect switchArea; // switch only: box and tick together
};

// `valueExtent` is what the value field needs for the longer of the range's end values.
SliderLayout ComputeSliderLayout(bool hasSwitch, int clientWidth, int knobSize, const wxSize& labelExtent,
                                 const wxSize& valueExtent);
wxSize SliderBestSize(bool hasSwitch, int knobSize, const wxSize& labelExtent, const wxSize& valueExtent);

// The knob, 2s - 1 wide and s high, centred under the track position `offset` pixels from its start.
wxRect SliderKnobRect(const wxRect& track, int knobSize, int offset);

// Hit zones of a slider.
enum SliderZone
{
    SliderZoneNone = -1,
    SliderZoneBody = 0,
    SliderZoneTrack = 1,
    SliderZoneKnob = 2,
    SliderZoneValue = 3,
    SliderZoneSwitch = 4,
};

// The zone under a point. Only the switch answers while the slider is not active (disabled, or
// switched off).
SliderZone SliderHitTest(const SliderLayout& layout, const wxRect& knob, const wxSize& clientSize,
                         bool hasSwitch, bool active, const wxPoint& point);
