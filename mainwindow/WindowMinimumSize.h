#pragma once

#include <algorithm>

#include <wx/gdicmn.h>

// The main window is never made smaller than its layout needs, nor than 800 x 600, below which
// the preview and the column no longer fit side by side.
inline wxSize ClampToWindowMinimum(const wxSize& requested, const wxSize& layoutMinimum)
{
    const int minWidth = std::max(layoutMinimum.x, 800);
    const int minHeight = std::max(layoutMinimum.y, 600);
    return {std::max(requested.x, minWidth), std::max(requested.y, minHeight)};
}
