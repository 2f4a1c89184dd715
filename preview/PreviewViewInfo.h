#pragma once

#include <cstdint>
#include <wx/gdicmn.h>

// What a preview tells its on-image objects about the view, built afresh at each call.
struct PreviewViewInfo
{
    wxRect filterRect_;
    wxRect visibleRect_;
    wxPoint offset_;
    int32_t zoomNum_ = 1;
    int32_t zoomDen_ = 1;
    double printFactor_ = 1.0;
    // The modifier mask (1 Alt, 2 Shift, 4 Control, 8 space bar), or an event's flags; 0 when painting.
    int32_t flags_ = 0;
};
