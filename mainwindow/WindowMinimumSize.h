#pragma once

#include <algorithm>

#include <wx/gdicmn.h>

// The smallest the main window may be: its layout's minimum, at which every control lies inside the
// window, and never below 800 x 600, below which the preview and the column no longer fit side by
// side. The window gives it to the window manager as its size hints.
inline wxSize WindowMinimumSize(const wxSize& layoutMinimum)
{
    return {std::max(layoutMinimum.x, 800), std::max(layoutMinimum.y, 600)};
}

// The window's own sizes are never below that minimum.
inline wxSize ClampToWindowMinimum(const wxSize& requested, const wxSize& layoutMinimum)
{
    const wxSize minimum = WindowMinimumSize(layoutMinimum);
    return {std::max(requested.x, minimum.x), std::max(requested.y, minimum.y)};
}
