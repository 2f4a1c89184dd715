#pragma once

#include <vector>

#include <wx/gdicmn.h>

// Tab rectangles of the round-edge tab strip: tabs sit 10 pixels in from the left, 5 apart,
// and the selected one stands 2 pixels taller than the others.
struct TabStripLayout
{
    wxRect stripRect;
    std::vector<wxRect> tabRects;
};

TabStripLayout LayoutTabStrip(int clientWidth, int stripHeight, const std::vector<int>& labelWidths,
                              int selected);
