#pragma once

#include <cstdint>
#include <wx/gdicmn.h>

// What a preview tells its on-image objects about the view, built afresh at each call.
struct PreviewViewInfo
{
    wxRect m_filterRect;
    wxRect m_visibleRect;
    wxPoint m_offset;
    int32_t m_zoomNum = 1;
    int32_t m_zoomDen = 1;
    double m_printFactor = 1.0;
    // The modifier mask (1 Alt, 2 Shift, 4 Control, 8 space bar), or an event's flags; 0 when painting.
    int32_t m_flags = 0;
};
