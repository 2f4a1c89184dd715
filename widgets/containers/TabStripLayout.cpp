/*
 * Computes the strip rectangle and the tab rectangles from the label widths, placing the tabs left
 * to right without drawing anything.
 */
#include "widgets/containers/TabStripLayout.h"

namespace
{
constexpr int kStripInset = 10;
constexpr int kTabGap = 5;
constexpr int kLabelPadding = 6 + 2 * 4;
constexpr int kRaise = 2;
} // namespace

TabStripLayout LayoutTabStrip(int clientWidth, int stripHeight, const std::vector<int>& labelWidths,
                              int selected)
{
    TabStripLayout layout;
    layout.stripRect = wxRect(kStripInset, 0, clientWidth - 2 * kStripInset, stripHeight);
    int x = kStripInset;
    for (size_t i = 0; i < labelWidths.size(); ++i)
    {
        const int width = kLabelPadding + labelWidths[i];
        const int top = static_cast<int>(i) == selected ? 0 : kRaise;
        // Every tab ends 2 pixels above the strip's bottom; labels 40 and 60, selected 1 and
        // height 30 give tabs (10,2,54,26) and (69,0,74,28).
        layout.tabRects.emplace_back(x, top, width, stripHeight - kRaise - top);
        x += width + kTabGap;
    }
    return layout;
}
