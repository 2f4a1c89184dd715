#pragma once

#include <wx/object.h>

// A filter's state for one downsampling factor, shared by every filtered block of that scale.
// Its creator deletes it; the blocks only point at it.
class FilterData : public wxObject
{
public:
    explicit FilterData(int scale = 1) : scale_(scale) {}

    int GetScale() const { return scale_; }

private:
    int scale_;

    wxDECLARE_DYNAMIC_CLASS(FilterData);
};
