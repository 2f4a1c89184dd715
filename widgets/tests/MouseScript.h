#pragma once

#include <vector>

#include <wx/window.h>

// A sequence of pointer actions on one control, for the press-and-release logic of the skinned
// controls: what the user does, and what is checked after it.
enum class Pointer
{
    Down,
    Up,
    DoubleClick,
    Move,
    Leave,
    RightDown,
    RightUp,
    MiddleDown,
    MiddleUp,
    LoseCapture, // another window takes the mouse
    Disable,
    Enable,
};

struct PointerStep
{
    Pointer action;
    wxPoint position = wxPoint(2, 2);
};

void Play(wxWindow* control, const std::vector<PointerStep>& steps);
