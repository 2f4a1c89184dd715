/*
 * Gives the strip of the given thickness along the old edge when a side grew, or along the new
 * edge, cut to the narrower length, when it shrank.
 */
#include "widgets/containers/EdgeBands.h"

#include <algorithm>

std::optional<wxRect> MovedBottomBand(const wxSize& oldSize, const wxSize& newSize, int thickness)
{
    // Example: height 50 growing to 80 with thickness 1 gives row 49.
    if (newSize.y > oldSize.y)
        return wxRect(0, oldSize.y - thickness, oldSize.x, thickness);
    if (newSize.y > 0 && newSize.y < oldSize.y)
        return wxRect(0, newSize.y - thickness, std::min(newSize.x, oldSize.x), thickness);
    return std::nullopt;
}

std::optional<wxRect> MovedRightBand(const wxSize& oldSize, const wxSize& newSize, int thickness)
{
    if (newSize.x > oldSize.x)
        return wxRect(oldSize.x - thickness, 0, thickness, oldSize.y);
    if (newSize.x > 0 && newSize.x < oldSize.x)
        return wxRect(newSize.x - thickness, 0, thickness, std::min(newSize.y, oldSize.y));
    return std::nullopt;
}
