#pragma once

#include <wx/gdicmn.h>

#include "preview/ControlPointLayout.h"

// The part of a control point under the mouse and, while the button is down, the press on it:
// where it began and what the point held then.
struct ControlPointDragState
{
    // A marker, size knob or slider knob held: the ring shows, and the release ends the edit.
    bool IsEditing() const
    {
        return pressed && (part == PartMarker || part == PartSizeKnob || part == PartSliderKnob);
    }
    // The row a held knob edits: -1 the size row, else the slider's index; -2 for none.
    int EditedRow() const
    {
        return !IsEditing() || part == PartMarker ? -2 : part == PartSizeKnob ? -1 : partIndex;
    }

    int part = -1;     // a ControlPointPart; -1 until the point was first under the mouse
    int partIndex = 0; // the slider of a slider part
    bool pressed = false;
    wxPoint pressPoint; // window pixels; after a press on a track, the knob's centre
    wxPoint positionAtPress;
    double valueAtPress = 0.0;
    bool togglePressed = false; // the toggle is pressed and the mouse still over it
    bool controlDown = false;   // Ctrl held in the drag's last step: the mask shows
};
