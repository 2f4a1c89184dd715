#pragma once

#include <cstdint>
#include <optional>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "engine/interface/PinxHandle.h"
#include "params/DynamicParameters.h"

// The handles of new points: placed with the add tool, pasted from the clipboard, duplicated.

// The size in percent of a new point for the "CPSizeDefault" choice.
float DefaultControlPointSize(std::int32_t choice);

// A new point inks when any of the filter's points does, so that inking stays all or nothing.
bool AnyControlPointInking(DynamicParameters& store, const wxString& filterEntry, std::int32_t count);

// Effect on, all values 0, at the position relative to the filter rectangle.
PinxHandle NewControlPointHandle(bool expanded, const wxPoint& position, float size, bool inking);

// What copy keeps of a point for paste: its size and its ten values, nothing of its place,
// group, flags or colour.
struct ControlPointClipboard
{
    float size = 0;
    float hue = 0, saturation = 0, brightness = 0, warmth = 0, contrast = 0, red = 0, green = 0, blue = 0;
    float structure = 0, shadow = 0;
};

// A new point's handle taking the clipboard's size and values.
PinxHandle PastedHandle(PinxHandle handle, const ControlPointClipboard& clipboard);

// Where a duplicate goes: 30 image pixels right and down, but not past the right and bottom edges
// of the filter rectangle.
wxPoint DuplicatePosition(const wxPoint& position, const wxRect& filterRect);
