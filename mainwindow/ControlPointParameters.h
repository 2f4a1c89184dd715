#pragma once

#include <cstdint>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "adjustments/AdjustmentIndex.h"
#include "engine/interface/PinxHandle.h"

// Between a control point's stored parameter set and its on-image object. The handle keeps the
// position relative to the filter rectangle and the size in percent; the object works in image
// pixels and fractions. Values are indexed by AdjustmentIndex.

// "F.HandleCount", "F.Handle[n]" and its companions "F.Handle[n].<part>".
wxString HandleCountName(const wxString& filterEntry);
wxString HandleName(const wxString& filterEntry, int id);
wxString HandlePartName(const wxString& filterEntry, int id, const char* part);

// Only these handle types get an on-image point; type 4 is drawn expanded.
inline bool IsShownHandleType(std::int32_t type)
{
    return type >= 1 && type <= 4;
}
inline bool IsExpandedHandleType(std::int32_t type)
{
    return type == 4;
}
inline std::int32_t HandleTypeFor(bool expanded)
{
    return expanded ? 4 : 3;
}

wxPoint OnImagePosition(const PinxHandle& handle, const wxRect& filterRect);
wxPoint StoredPosition(const wxPoint& onImage, const wxRect& filterRect);
inline double RelativeSize(const PinxHandle& handle)
{
    return handle.size / 100.0;
}
inline float HandleSize(double relativeSize)
{
    return static_cast<float>(relativeSize * 100.0);
}

// The handle field holding the adjustment; null for Structure and Shadow, which are doubles of
// their own, and for the size and none.
float* HandleValueField(PinxHandle& handle, AdjustmentIndex adjustment);
const float* HandleValueField(const PinxHandle& handle, AdjustmentIndex adjustment);
