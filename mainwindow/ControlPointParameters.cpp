#include "mainwindow/ControlPointParameters.h"

wxString HandleName(const wxString& filterEntry, int id)
{
    return filterEntry + wxString::Format(".Handle[%d]", id);
}

wxString HandlePartName(const wxString& filterEntry, int id, const char* part)
{
    return HandleName(filterEntry, id) + "." + part;
}

wxPoint OnImagePosition(const PinxHandle& handle, const wxRect& filterRect)
{
    return {handle.x + filterRect.x, handle.y + filterRect.y};
}

wxPoint StoredPosition(const wxPoint& onImage, const wxRect& filterRect)
{
    return {onImage.x - filterRect.x, onImage.y - filterRect.y};
}

float* HandleValueField(PinxHandle& handle, int index)
{
    switch (index)
    {
    case 0:
        return &handle.brightness;
    case 1:
        return &handle.contrast;
    case 2:
        return &handle.saturation;
    case 5:
        return &handle.warmth;
    case 6:
        return &handle.red;
    case 7:
        return &handle.green;
    case 8:
        return &handle.blue;
    case 9:
        return &handle.hue;
    default:
        return nullptr;
    }
}

const float* HandleValueField(const PinxHandle& handle, int index)
{
    return HandleValueField(const_cast<PinxHandle&>(handle), index);
}
