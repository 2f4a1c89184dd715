/*
 * Does the preview's zoom arithmetic without any window: fitting denominators, the list of zoom
 * steps and snapping to it, where the visible part of the filter rectangle lies for a given point,
 * where the one or two image areas sit in the client, and conversions between window and image
 * points. PlaceView works axis by axis through PlaceAxis, and its ViewPlacement feeds ViewCentre,
 * ImageRectToWindow and WindowToImage. A positive printFactor scales every conversion for
 * print-size mode, while 0 leaves it out. Products that could pass 32 bits are taken in 64 bits.
 */
#include "preview/PreviewGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// Rounds up for non-negative a and positive b; the sum is formed in 64 bits so an a close to the
// int limit does not overflow. For example, CeilDiv(1000, 300) is 4.
int CeilDiv(int a, int b)
{
    return int((int64_t(a) + b - 1) / b);
}

// Both title heights.
constexpr int TitleHeight = 8;
constexpr int SecondTitleHeight = 6;

// A framed split loses the 25-pixel SplitGap, an unframed one a single pixel, before the split
// axis is halved: a framed side-by-side width of 825 gives (825 - 25) / 2 = 400. SplitLayout::None
// returns the size unchanged.
wxSize Halve(wxSize size, bool framed, SplitLayout split)
{
    const int gap = framed ? SplitGap : 1;
    if (split == SplitLayout::SideBySide)
        size.x = (size.x - gap) / 2;
    else if (split == SplitLayout::Stacked)
        size.y = (size.y - gap) / 2;
    return size;
}

// One axis of a placement: the first visible image pixel and the count of visible pixels, plus the
// display pixels of the first pixel that fall before the area.
struct AxisPlace
{
    int start, length, offset;
};

// c is first clamped into the filter span. extent is how many image pixels the view holds (view ×
// den / num, divided by the print factor and floored in print mode). The window [low, high) is
// then laid against c as its middle, its end or its start, according to the flags. Example: a
// filter of 0 to 1000, a view of 200, zoom 1/2 and c = 500 centred give extent 400, low 300 and
// high 700, and so start 300, length 400 and offset 0.
AxisPlace PlaceAxis(int filterStart, int filterLength, int view, int num, int den, double printFactor,
                    double c, bool centre, bool pointIsEnd)
{
    const int filterEnd = filterStart + filterLength; // one past
    c = std::clamp<double>(c, filterStart, filterEnd);
    const double extent = printFactor > 0 ? std::floor(double(int64_t(view) * den) / num / printFactor)
                                          : double(int64_t(view) * den) / num;
    const double w = std::min<double>(filterLength, extent);
    const double low = centre ? c - w / 2 : pointIsEnd ? c - w : c;
    const double high = low + w;

    // covered counts the image pixels that are at least partly shown, rounding the view up to
    // whole image pixels before scaling; clampedLength never exceeds the filter length.
    const int64_t covered = (int64_t(view) + num - 1) * den / num;
    const int clampedLength = int(
        std::min<int64_t>(filterLength, printFactor > 0 ? int64_t(covered / printFactor + 0.5) : covered));
    // A window that would start before the filter is pinned to the filter's start, with no partial
    // first pixel.
    if (filterStart >= low)
        return {filterStart, clampedLength, 0};
    // A window that would run past the end is pinned so that it ends on the filter's end. The
    // display pixels left over by a view that is not a multiple of num become the offset (view 100
    // and num 3 give 100 % 3 = 1 and an offset of 2). The offset is dropped when the whole span
    // fits inside the view.
    if (filterEnd <= high)
    {
        int offset = view % num == 0 ? 0 : num - view % num;
        if (int64_t(CeilDiv(clampedLength, den)) * num <= view)
            offset = 0;
        return {filterEnd - clampedLength, clampedLength, offset};
    }
    // In the middle case the span runs from floor(low) to ceil(high), and the fraction of the
    // first pixel that lies before low, times num, is the offset in display pixels.
    const double whole = std::floor(low);
    return {int(whole), int(std::ceil(high)) - int(whole), int((low - whole) * num)};
}
} // namespace

// The larger of the two per-axis denominators wins, so both axes fit: a 4000 × 3000 filter in a
// 1000 × 1000 view gives max(4, 3) = 4.
int FitFactor(wxSize filter, wxSize view)
{
    if (view.x < 1 || view.y < 1)
        return 1;
    return std::max(CeilDiv(filter.x, view.x), CeilDiv(filter.y, view.y));
}

// Only a framed preview in fit mode gives up the frame and the titles; any other case keeps the
// whole client area, which is then split.
wxSize ViewSize(wxSize client, bool framed, bool fitMode, wxSize frame, bool title, bool secondTitle,
                SplitLayout split)
{
    wxSize view = client;
    if (framed && fitMode)
    {
        view -= frame;
        view.y -= (title ? TitleHeight : 0) + (secondTitle ? SecondTitleHeight : 0);
    }
    return Halve(view, framed, split);
}

// Here the frame and both title heights are always subtracted; framed only chooses the split gap
// in Halve. A client that leaves nothing gives 1.
int MaxZoomOutFactor(wxSize filter, wxSize client, wxSize frame, bool framed, SplitLayout split)
{
    wxSize size = client - frame;
    size.y -= TitleHeight + SecondTitleHeight;
    size = Halve(size, framed, split);
    if (size.x <= 0 || size.y <= 0)
        return 1;
    return std::max(CeilDiv(filter.x, size.x), CeilDiv(filter.y, size.y));
}

// With maxZoomOut 23 the list is fit, 1/20, 1/15, 1/10, 1/8, 1/6, 1/5, 1/4, 1/3, 1/2, 1/1, 3/1,
// from coarsest to finest. A maxZoomOut of 2 or less leaves only fit, 1/1 and 3/1.
std::vector<ZoomFraction> BuildZoomSteps(int maxZoomOut)
{
    std::vector<ZoomFraction> steps{{0, 0}};
    for (int k = maxZoomOut - 1; k >= 2; --k)
        if ((k < 11 || k % 5 == 0) && k != 7 && k != 9)
            steps.push_back({1, k});
    steps.push_back({1, 1});
    steps.push_back({3, 1});
    return steps;
}

// The fit entry {0, 0} is at index 0, so a fraction that is not found falls back to fit.
int FindZoomStep(const std::vector<ZoomFraction>& steps, int num, int den)
{
    if (steps.empty())
        return -1;
    const auto found = std::find(steps.begin(), steps.end(), ZoomFraction{num, den});
    return found == steps.end() ? 0 : int(found - steps.begin());
}

// Only a proper fraction (both parts positive, one of them 1) is looked up. A miss maps to the fit
// step {0, 0}, which the next test turns into 1 / fitFactor. With the steps above, 1/7 becomes 1 /
// fitFactor, and so does 2/3 because it is not proper. With an empty list, 1/7 passes through
// unchanged.
ZoomFraction SnapZoom(const std::vector<ZoomFraction>& steps, int num, int den, int fitFactor)
{
    if (!steps.empty() && num > 0 && den > 0 && (num == 1 || den == 1))
    {
        const ZoomFraction step = steps[FindZoomStep(steps, num, den)];
        num = step.num;
        den = step.den;
    }
    if (num < 1 || den < 1 || (num != 1 && den != 1))
        return {1, fitFactor};
    return {num, den};
}

// f1 shrinks factor so that a block of 512 × den pixels scales to a whole count i2. That count is
// then rounded down to a multiple of den, and f1 is scaled by the same ratio: with den 2 and i2 =
// 307, the result is f1 × 306 / 307. A non-positive i2, from a tiny or non-positive factor,
// returns the factor unchanged.
double QuantisePrintFactor(int den, double factor)
{
    const double block = double(den) * 512;
    const double f1 = factor * ((std::floor(block * factor) / factor) / block);
    const int64_t i2 = int64_t(block * f1);
    if (i2 <= 0)
        return factor;
    const int64_t i3 = den * (i2 / den);
    return double(i3) / double(i2) * f1;
}

// Each axis takes its own pair of flag bits, while the zoom and print factor are shared by both
// axes.
ViewPlacement PlaceView(const wxRect& filter, wxSize view, int num, int den, double printFactor,
                        wxRealPoint centre, int flags)
{
    const AxisPlace x = PlaceAxis(filter.x, filter.width, view.x, num, den, printFactor, centre.x,
                                  flags & CentreHorizontally, flags & PointIsRight);
    const AxisPlace y = PlaceAxis(filter.y, filter.height, view.y, num, den, printFactor, centre.y,
                                  flags & CentreVertically, flags & PointIsBottom);
    return {wxRect(x.start, y.start, x.length, y.length), wxPoint(x.offset, y.offset)};
}

// In print-size mode the centre is rounded to a whole image pixel; otherwise it keeps its
// fraction. Example without a print factor: offset 0, an area width of 400 and zoom 1/2 give
// visible.x + 200 × 2 = visible.x + 400.
wxRealPoint ViewCentre(const ViewPlacement& place, wxSize area, int num, int den, double printFactor)
{
    if (printFactor > 0)
        return wxRealPoint(std::floor((place.offset.x + area.x / 2) * double(den) / num / printFactor + 0.5) +
                               place.visible.x,
                           std::floor((place.offset.y + area.y / 2) * double(den) / num / printFactor + 0.5) +
                               place.visible.y);
    return wxRealPoint(place.visible.x + (place.offset.x + area.x / 2) * double(den) / num,
                       place.visible.y + (place.offset.y + area.y / 2) * double(den) / num);
}

// An area is as big as the visible image pixels in display pixels (rounded up to whole blocks of
// den) but never bigger than the view. The areas are centred in the client, and titleShift is
// added to their top. Example, stacked: client height 900 and h = 400 put the first area at y =
// (900 - 800 - 25) / 2 = 37 and the second at 37 + 425. The swap button is centred in the gap
// between the two areas.
AreaLayout LayoutAreas(wxSize client, wxSize visible, wxSize view, int num, int den, double printFactor,
                       SplitLayout split, int titleShift, wxSize swapButton)
{
    const double factor = printFactor > 0 ? printFactor : 1.0;
    const int w = std::min(int((visible.x + den - 1) * factor / den * num), view.x);
    const int h = std::min(int((visible.y + den - 1) * factor / den * num), view.y);
    AreaLayout layout;
    if (split == SplitLayout::Stacked)
    {
        const int x = (client.x - w) / 2;
        const int y = (client.y - 2 * h - SplitGap) / 2 + titleShift;
        layout.first = wxRect(x, y, w, h);
        layout.second = wxRect(x, y + h + SplitGap, w, h);
        layout.swapButton =
            wxRect((client.x - swapButton.x) / 2,
                   layout.first.GetBottom() + (SplitGap - swapButton.y) / 2 + 1, swapButton.x, swapButton.y);
    }
    else if (split == SplitLayout::SideBySide)
    {
        const int x = (client.x - 2 * w - SplitGap) / 2;
        const int y = (client.y - h) / 2 + titleShift;
        layout.first = wxRect(x, y, w, h);
        layout.second = wxRect(x + w + SplitGap, y, w, h);
        layout.swapButton = wxRect(layout.first.GetRight() + (SplitGap - swapButton.x) / 2 + 1, y + h / 2,
                                   swapButton.x, swapButton.y);
    }
    else
        layout.first = wxRect((client.x - w) / 2, (client.y - h) / 2 + titleShift, w, h);
    return layout;
}

// The image rectangle is clipped to the visible part, turned into display pixels relative to the
// placement, moved back by the offset, and then moved to the area's origin. br is widened by num -
// 1 so that the last image pixel's full num display pixels are covered. In print-size mode the
// result grows by one pixel on each side to take up rounding.
wxRect ImageRectToWindow(const wxRect& image, const ViewPlacement& place, int num, int den,
                         double printFactor, wxPoint areaOrigin)
{
    const wxRect r = image.Intersect(place.visible);
    if (r.IsEmpty())
        return wxRect();
    const wxPoint t = r.GetTopLeft() - place.visible.GetTopLeft();
    const wxPoint b = r.GetBottomRight() - place.visible.GetTopLeft();
    wxPoint tl, br;
    if (printFactor > 0)
    {
        tl = wxPoint(int(t.x * printFactor / den * num), int(t.y * printFactor / den * num));
        br = wxPoint(int(b.x * printFactor / den * num + 0.5), int(b.y * printFactor / den * num + 0.5));
    }
    else
    {
        // Without a print factor a coordinate is divided by den before it is multiplied, so with
        // den 2 the image offsets 4 and 5 land on the same display pixel.
        tl = wxPoint(t.x / den * num, t.y / den * num);
        br = wxPoint(b.x / den * num, b.y / den * num);
    }
    tl -= place.offset;
    br -= place.offset;
    br += wxPoint(num - 1, num - 1);
    wxRect window(tl, br);
    window.Offset(areaOrigin);
    if (printFactor > 0)
        window.Inflate(1);
    return window;
}

// Inverse of the display mapping, with no rounding, so the image point keeps its fraction.
wxRealPoint WindowToImage(wxPoint local, const ViewPlacement& place, int num, int den, double printFactor)
{
    const double factor = printFactor > 0 ? printFactor : 1.0;
    return wxRealPoint((local.x + place.offset.x) / factor * den / num + place.visible.x,
                       (local.y + place.offset.y) / factor * den / num + place.visible.y);
}

// r is the larger of the rectangle-to-area ratios on the two axes. A rectangle 1000 wide in a
// 400-wide area gives r = 2.5 and the zoom 1/3. At or below 1, the magnification is ceil(1 / r),
// capped at 3: r = 0.4 gives 3/1, while r = 0.6 gives 2, which becomes 1/1. Identical points give
// r = 0 and so 3/1.
ZoomFraction ZoomForRect(wxPoint a, wxPoint b, wxSize area)
{
    if (area.x <= 0 || area.y <= 0)
        return {0, 0};
    const double r = std::max(std::abs(a.y - b.y) / double(area.y), std::abs(a.x - b.x) / double(area.x));
    if (r > 1)
        return {1, int(std::ceil(r))};
    const int num = r <= 0 ? 3 : std::min(int(std::ceil(1 / r)), 3);
    return {num == 2 ? 1 : num, 1};
}

// The bands of the loop do not overlap, and together they cover 1 to 10000, so exactly one band
// sets the step: a span of 340 meets 2 × 100 ≤ 340 < 500 and gives 200, and 10000 gives 10000.
float PrintRulerStep(float span)
{
    if (span < 1 || span > 10000)
        return 0;
    float step = span;
    for (float d : {1.f, 10.f, 100.f, 1000.f, 10000.f})
    {
        if (d <= span && span < 2 * d)
            step = d;
        else if (2 * d <= span && span < 5 * d)
            step = 2 * d;
        else if (5 * d <= span && span < 10 * d)
            step = 5 * d;
    }
    return step;
}
