#pragma once

#include <vector>

#include <wx/gdicmn.h>

// Where a control point's marker, size row, slider rows and expand toggle lie on the screen, and
// which of them is under a point. Drawing and hit testing share it, so a part is hit where it is
// drawn. Coordinates are side-local window pixels.

// Parts of a control point.
enum ControlPointPart
{
    PartNone = 0,
    PartMarker = 1,
    PartSizeKnob = 2,
    PartSliderKnob = 3,
    PartSizeTrack = 6,
    PartSliderTrack = 7,
    PartToggle = 8,
};

// Bits of Placement.
inline constexpr int PanelRight = 1;
inline constexpr int PanelBelow = 2;

namespace ControlPointMetrics
{
inline constexpr int MarkerHalf = 5;
inline constexpr int MemberHalf = 3;
inline constexpr int GroupHalf = 7;
inline constexpr int SpineGap = 11; // marker edge to the panel's spine
inline constexpr int RowPitch = 15;
inline constexpr int TrackInset = 10; // spine to a track's start
inline constexpr int SizeRowWidth = 109;
inline constexpr int SliderRowWidth = 110;
inline constexpr int ValueGap = 4;
inline constexpr int ToggleGap = 5;
inline constexpr int KnobWidth = 11; // the size and slider knob pictures, 7 high
inline constexpr int ToggleWidth = 11;
inline constexpr int ToggleHeight = 6;
} // namespace ControlPointMetrics

// What the layout needs to know of a point and its view.
struct ControlPointShape
{
    wxPoint screen;           // the point on the screen
    bool member = false;      // a group member: small marker, only its size row
    bool groupMarker = false; // a group's representative while not selected: the large marker
    bool selected = false;    // the panel is shown and hit
    int shortCount = 0;       // sliders shown while collapsed; 0 = no short set, no toggle
    bool expanded = false;
    std::vector<bool> hidden;           // per value: its row is not shown
    double sizeFraction = 0.0;          // size / largest size
    std::vector<double> valueFractions; // per value: (value - minimum) / (maximum - minimum)
    int maxValueText = 0;               // widest value text, pixels
    wxSize visibleSize;                 // the view's visible rectangle, image pixels
    int zoomNum = 1, zoomDen = 1;

    int Count() const { return static_cast<int>(valueFractions.size()); }
};

struct ControlPointLayout
{
    wxPoint screen;
    int half = 0;   // of the marker
    int dir = 1;    // +1 panel right of the point, -1 left
    int vdir = 1;   // +1 rows below, -1 above
    int spineX = 0; // x0
    int trackX = 0; // where every track starts
    int shown = 0;  // values that may have a row (the first `shown`)
    int rows = 0;   // rows counted for the spine, the toggle and the upward offset
    bool hasToggle = false;
    std::vector<int> rowY; // per value; meaningful where rowShown
    std::vector<bool> rowShown;
    double sizeOffset = 0.0;         // knob offset along the size track, pixels
    std::vector<double> knobOffsets; // per value, along its slider track
    wxRect toggle;                   // the toggle picture

    // The left x of a span `length` pixels long that begins `start` pixels along the tracks; on the
    // left side the tracks run leftwards, so the span is mirrored about their start.
    int SpanLeft(int start, int length) const;
    // The far end of the spine: beyond the last row, on the rows' side.
    int SpineEndY() const;
};

int Placement(const ControlPointShape& shape);
ControlPointLayout LayOutControlPoint(const ControlPointShape& shape);
// The part under `point`; `index` receives the value index of parts 3 and 7 (may be null).
int HitTestControlPoint(const ControlPointShape& shape, const ControlPointLayout& layout,
                        const wxPoint& point, int* index);
// The x of a knob's centre, where a press on its track puts it.
int KnobCentreX(const ControlPointLayout& layout, int part, int index);
// Rounded as the hit test and the knob centre take offsets; drawing truncates them.
int RoundedOffset(double offset);
