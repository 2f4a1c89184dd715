/*
 * Builds the handles of new control points: default sizes, inherited inking, fresh handles, pasted
 * values and clamped duplicate positions.
 */
#include "mainwindow/ControlPointCreation.h"

#include <algorithm>

#include "mainwindow/ControlPointParameters.h"

float DefaultControlPointSize(std::int32_t choice)
{
    // Choices 1 and 2 give 50 and 75; 0 and any other value give 25.
    switch (choice)
    {
    case 1:
        return 50.0f;
    case 2:
        return 75.0f;
    default:
        return 25.0f;
    }
}

bool AnyControlPointInking(DynamicParameters& store, const wxString& filterEntry, std::int32_t count)
{
    // Missing handles are skipped, and a count of zero or less gives false.
    for (std::int32_t id = 0; id < count; ++id)
    {
        const PinxHandle* handle = store.GetHandleRef(HandleName(filterEntry, id));
        if (handle != nullptr && handle->inking != 0)
            return true;
    }
    return false;
}

PinxHandle NewControlPointHandle(bool expanded, const wxPoint& position, float size, bool inking)
{
    // Zero-initialised, so every field not set below is 0.
    PinxHandle handle{};
    handle.type = HandleTypeFor(expanded);
    handle.effectActive = 1;
    handle.x = position.x;
    handle.y = position.y;
    handle.size = size;
    handle.inking = inking ? 1 : 0;
    return handle;
}

PinxHandle PastedHandle(PinxHandle handle, const ControlPointClipboard& clipboard)
{
    // Type, position, flags and inking of the given handle stay as they are.
    handle.size = clipboard.size;
    handle.hue = clipboard.hue;
    handle.saturation = clipboard.saturation;
    handle.brightness = clipboard.brightness;
    handle.warmth = clipboard.warmth;
    handle.contrast = clipboard.contrast;
    handle.red = clipboard.red;
    handle.green = clipboard.green;
    handle.blue = clipboard.blue;
    return handle;
}

wxPoint DuplicatePosition(const wxPoint& position, const wxRect& filterRect)
{
    constexpr int offset = 30;
    // Only right and bottom clamp: (500,400) in a rectangle whose right is 510 and bottom 600
    // gives (510,430).
    return {std::min(position.x + offset, filterRect.GetRight()),
            std::min(position.y + offset, filterRect.GetBottom())};
}
