/*
 * Holds the window-free arithmetic behind the preview's mouse tools. It picks the tool in force
 * from the selected tool, the fit state, the modifier mask and the capture state, and tests the
 * drag threshold that starts a band. It maps side-local points to image points through the zoom
 * ratio num/den, splits wheel rotation into whole steps with a speed, and builds the clamped
 * rubber band with its diagonal sign.
 */
#include "preview/PreviewMouseRules.h"

#include <algorithm>

using enum PreviewTool;

PreviewTool PickActiveTool(PreviewTool tool, PreviewTool active, bool fit, int mask, bool captured)
{
    const bool space = HasModifier(mask, PreviewModifier::Space);
    const bool control = HasModifier(mask, PreviewModifier::Control);
    // A change that a modifier brings is not taken during a drag.
    auto ifFree = [&](PreviewTool wanted) { return captured ? active : wanted; };
    switch (tool)
    {
    case None:
        // None ignores every modifier: fitting gives Arrow, and any other zoom mode gives Hand.
        return fit ? Arrow : Hand;
    case Custom:
        return space && !fit ? ifFree(Hand) : Custom;
    case CustomOrArrow:
        if (fit)
            return Arrow;
        return space ? ifFree(Hand) : Custom;
    case Hand:
    case Arrow:
    case ZoomIn:
    case ZoomOut:
        if (control)
            return ifFree(space ? ZoomIn : Arrow);
        return space ? ifFree(Hand) : tool;
    default:
        return active;
    }
}

bool BandStarts(const wxPoint& press, const wxPoint& position)
{
    const wxPoint d = position - press;
    // A move of (3,3) gives 18 > 16 and starts a band, while (4,0) gives exactly 16 and does not.
    return d.x * d.x + d.y * d.y > 16;
}

wxPoint ImagePointOf(const wxPoint& sideLocal, const wxPoint& offset, int num, int den,
                     const wxPoint& visibleTopLeft)
{
    // The multiply comes before the integer divide, and the result truncates toward zero. For
    // example, local x 10, offset 5, num 2 and den 1 give 15*1/2 = 7, to which the visible
    // top-left is added.
    return wxPoint((sideLocal.x + offset.x) * den / num, (sideLocal.y + offset.y) * den / num) +
           visibleTopLeft;
}

wxPoint PrintImagePointOf(const wxPoint& sideLocal, const wxPoint& offset, int num, int den,
                          double printFactor, const wxPoint& visibleTopLeft)
{
    const wxPoint zoomed((sideLocal.x + offset.x) * den / num, (sideLocal.y + offset.y) * den / num);
    return wxPoint(static_cast<int>(zoomed.x / printFactor), static_cast<int>(zoomed.y / printFactor)) +
           visibleTopLeft;
}

wxPoint ImageOffsetOf(const wxPoint& windowOffset, int num, int den)
{
    return wxPoint(windowOffset.x * den / num, windowOffset.y * den / num);
}

int TakeWheelSteps(int& remainder, int rotation, int delta)
{
    // A zero or negative delta would divide by zero, so it yields no steps and leaves the
    // remainder as it was.
    if (delta <= 0)
        return 0;
    remainder += rotation;
    // With remainder 100, rotation 50 and delta 120, the sum is 150/120, giving 1 step and leaving
    // remainder 30. A negative sum truncates toward zero, so the remainder keeps its sign.
    const int steps = remainder / delta;
    remainder -= steps * delta;
    return steps;
}

double WheelSpeed(int num, int den, bool shift)
{
    // den/num turns display pixels into image pixels. At num 2 and den 1, three display pixels are
    // 1.5 image pixels.
    return static_cast<double>(den) * (shift ? 100 : 3) / num;
}

RubberBand MakeRubberBand(const wxPoint& press, const wxPoint& position, const wxSize& area)
{
    // max(...,0) keeps the upper bound at or above 0 for an empty area, as std::clamp requires lo
    // <= hi.
    const wxPoint c(std::clamp(position.x, 0, std::max(area.x - 1, 0)),
                    std::clamp(position.y, 0, std::max(area.y - 1, 0)));
    RubberBand band;
    // Each axis that runs backwards flips the sign. Two flips restore +1, so -1 means exactly one
    // axis ran backwards.
    if (c.x < press.x)
        band.sign = -band.sign;
    if (c.y < press.y)
        band.sign = -band.sign;
    // The corner-point wxRect constructor includes both corners, so a band from (2,2) to (5,3) is
    // 4 wide and 2 high.
    band.rect = wxRect(wxPoint(std::min(c.x, press.x), std::min(c.y, press.y)),
                       wxPoint(std::max(c.x, press.x), std::max(c.y, press.y)));
    return band;
}
