#pragma once

#include <wx/gdicmn.h>

#include "preview/PreviewCodes.h"

// The arithmetic of the preview's mouse tools, without a window.

// The tool in force for the selected tool under the modifier mask. While the mouse is captured
// the tool only changes back (a modifier pressed during a drag changes nothing; released, the
// selected tool returns at once).
PreviewTool PickActiveTool(PreviewTool tool, PreviewTool active, bool fit, int mask, bool captured);

// A band starts once the pointer is more than 4 pixels (squared: 16) from the press.
bool BandStarts(const wxPoint& press, const wxPoint& position);

// The integer image point of a side-local window point.
wxPoint ImagePointOf(const wxPoint& sideLocal, const wxPoint& offset, int num, int den,
                     const wxPoint& visibleTopLeft);
// The same in print-size mode: the zoomed point divided by the print factor, truncated.
wxPoint PrintImagePointOf(const wxPoint& sideLocal, const wxPoint& offset, int num, int den,
                          double printFactor, const wxPoint& visibleTopLeft);
// A window offset in whole image pixels, truncated toward zero.
wxPoint ImageOffsetOf(const wxPoint& windowOffset, int num, int den);

// Whole wheel steps in `remainder` (which keeps the rest) after adding rotation.
int TakeWheelSteps(int& remainder, int rotation, int delta);
// Image pixels one wheel step moves: 3 display pixels' worth, 100 with Shift.
double WheelSpeed(int num, int den, bool shift);

// The band from the side-local press point to the position, kept inside the area; sign is -1
// when it runs from bottom-left to top-right or the other way (the other diagonal cursor).
struct RubberBand
{
    wxRect rect;
    int sign = 1;
};
RubberBand MakeRubberBand(const wxPoint& press, const wxPoint& position, const wxSize& area);
