/*
 * Builds the store names of a control point's parameters and converts between a handle's stored
 * fields and the values the on-image object uses. Filter entry "F" and id 2 give "F.Handle[2]" and
 * "F.Handle[2].CPPos".
 */
#include "mainwindow/ControlPointParameters.h"

wxString HandleCountName(const wxString& filterEntry)
{
    return filterEntry + ".HandleCount";
}

wxString HandleName(const wxString& filterEntry, int id)
{
    return filterEntry + wxString::Format(".Handle[%d]", id);
}

wxString HandlePartName(const wxString& filterEntry, int id, const char* part)
{
    return HandleName(filterEntry, id) + "." + part;
}

// StoredPosition undoes this. With the filter rectangle at (100, 50), a handle at (10, 20) shows
// at (110, 70).
wxPoint OnImagePosition(const PinxHandle& handle, const wxRect& filterRect)
{
    return {handle.x + filterRect.x, handle.y + filterRect.y};
}

wxPoint StoredPosition(const wxPoint& onImage, const wxRect& filterRect)
{
    return {onImage.x - filterRect.x, onImage.y - filterRect.y};
}

float* HandleValueField(PinxHandle& handle, AdjustmentIndex adjustment)
{
    switch (adjustment)
    {
    case AdjustmentIndex::Brightness:
        return &handle.brightness;
    case AdjustmentIndex::Contrast:
        return &handle.contrast;
    case AdjustmentIndex::Saturation:
        return &handle.saturation;
    case AdjustmentIndex::Warmth:
        return &handle.warmth;
    case AdjustmentIndex::Red:
        return &handle.red;
    case AdjustmentIndex::Green:
        return &handle.green;
    case AdjustmentIndex::Blue:
        return &handle.blue;
    case AdjustmentIndex::Hue:
        return &handle.hue;
    default:
        return nullptr;
    }
}

const float* HandleValueField(const PinxHandle& handle, AdjustmentIndex adjustment)
{
    // The non-const overload only takes an address and writes nothing, so it can serve the const
    // one.
    return HandleValueField(const_cast<PinxHandle&>(handle), adjustment);
}
