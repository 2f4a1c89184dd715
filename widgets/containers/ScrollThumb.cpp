/*
 * Maps a scroll model in units to a thumb in pixels and back, for a bar of a given height and skin
 * margins. ComputeScrollThumb fixes the track and the scale once; ClampThumb and PositionFromThumb
 * then use that result to turn dragged thumb tops into positions.
 */
#include "widgets/containers/ScrollThumb.h"

#include <algorithm>
#include <cstdint>

ScrollThumb ComputeScrollThumb(const ScrollBarMetrics& metrics, int height, int range, int visible,
                               int position)
{
    ScrollThumb thumb;
    thumb.trackStart = metrics.topMargin;
    thumb.travel = height - metrics.topMargin - metrics.minThumb - metrics.bottomMargin;
    thumb.maxPos = std::max(0, range - visible);
    const int surplus = range - visible;
    if (thumb.travel <= 0)
    {
        // Squeezed below the minimum height: nothing to move, and no division by the travel.
        thumb.thumbLength = metrics.minThumb;
        thumb.thumbPos = thumb.trackStart;
        thumb.trackEnd = thumb.trackStart;
        return thumb;
    }
    // Example: height 100, margins 4 and 5 and minThumb 20 give travel 71; range 500 and visible
    // 100 leave a surplus of 400, so the thumb stays 20 long and each pixel stands for about 5.6
    // units.
    if (surplus > thumb.travel)
    {
        thumb.scale = static_cast<double>(surplus) / thumb.travel;
        thumb.thumbLength = metrics.minThumb;
    }
    else
        thumb.thumbLength = metrics.minThumb + thumb.travel - surplus;
    thumb.trackEnd = std::max(thumb.trackStart, height - metrics.bottomMargin - thumb.thumbLength);
    const int clamped = std::clamp(position, 0, thumb.maxPos);
    // Integer arithmetic keeps the mapping exact at both ends of the track.
    const int offset = surplus > thumb.travel
                           ? static_cast<int>(static_cast<std::int64_t>(clamped) * thumb.travel / surplus)
                           : clamped;
    thumb.thumbPos = ClampThumb(thumb, offset + thumb.trackStart);
    return thumb;
}

int ClampThumb(const ScrollThumb& thumb, int thumbPos)
{
    return std::min(std::max(thumbPos, thumb.trackStart), thumb.trackEnd);
}

int PositionFromThumb(const ScrollThumb& thumb, int thumbPos)
{
    const int offset = ClampThumb(thumb, thumbPos) - thumb.trackStart;
    const int position =
        thumb.scale > 1.0 ? static_cast<int>(static_cast<std::int64_t>(offset) * thumb.maxPos / thumb.travel)
                          : offset;
    return std::clamp(position, 0, thumb.maxPos);
}
