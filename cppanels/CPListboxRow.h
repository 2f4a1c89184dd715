#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

// One row of the control-point list: a point, or a group that stands for its members.
struct CPListboxRow
{
    wxColour colour{0, 255, 150};
    wxString label;
    // Shown instead of the value while `value` is -1.
    wxString valueText;
    bool selected = false;
    // Size in percent; -1 shows `valueText`.
    int value = 50;
    bool inking = false;
    bool effectActive = true;
    // Hidden: another row stands for the member's group.
    bool groupMember = false;
    bool isGroup = false;

    wxRect swatchRect;
    // Only the positions are used; width and height stay -1.
    wxRect labelPos{-1, -1, -1, -1};
    wxRect valuePos{-1, -1, -1, -1};
    wxRect inkingRect{-1, -1, -1, -1};
    wxRect effectRect{-1, -1, -1, -1};
    // The list shows no per-row reset buttons.
    wxRect resetRect{-1, -1, -1, -1};

    bool operator==(const CPListboxRow&) const = default;
};
