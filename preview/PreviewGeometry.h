#pragma once

#include <vector>
#include <wx/gdicmn.h>

// The zoom and view arithmetic of a preview as plain functions: one image pixel is drawn as
// num / den display pixels (times the print factor in print-size mode).

struct ZoomFraction
{
    int num = 0, den = 0; // (0, 0) stands for fit
    bool operator==(const ZoomFraction&) const = default;
};

// Centring flags of a view placement.
enum ViewCentreFlags
{
    CentreHorizontally = 0x100,
    PointIsRight = 0x200,
    PointIsBottom = 0x400,
    CentreVertically = 0x800,
    CentreBoth = 0x900
};

// How the window is divided: one area, two side by side or two stacked.
enum class SplitLayout
{
    None,
    SideBySide,
    Stacked
};

inline constexpr int SplitGap = 25;

// The denominator that fits the filter rectangle into the view; 1 for an empty view.
int FitFactor(wxSize filter, wxSize view);
// The view size that leaves room for frame, titles and the split gap. frame is the frame's width
// and height together; framed previews give it up only in fit mode.
wxSize ViewSize(wxSize client, bool framed, bool fitMode, wxSize frame, bool title, bool secondTitle,
                SplitLayout split);
// The coarsest denominator worth a step: the filter rectangle in the client less frame (when a
// skin is loaded), both title heights and the split gap.
int MaxZoomOutFactor(wxSize filter, wxSize client, wxSize frame, bool framed, SplitLayout split);

// Fit, then 1/k from k = maxZoomOut - 1 down to 2 (below 11 or a multiple of 5, never 7 or 9),
// then 1/1 and 3/1.
std::vector<ZoomFraction> BuildZoomSteps(int maxZoomOut);
// -1 for an empty list; 0 (fit) for a fraction that is not a step.
int FindZoomStep(const std::vector<ZoomFraction>& steps, int num, int den);
// A fraction that is not a step, or not a proper one, becomes the fit fraction 1 / fitFactor.
ZoomFraction SnapZoom(const std::vector<ZoomFraction>& steps, int num, int den, int fitFactor);
// The print factor rounded so that a block of 512 × den pixels scales to whole multiples of den.
double QuantisePrintFactor(int den, double factor);

// The visible part of the filter rectangle and the display pixels of its first pixel that lie
// before the area. printFactor is 0 outside print-size mode.
struct ViewPlacement
{
    wxRect visible;
    wxPoint offset;
};
ViewPlacement PlaceView(const wxRect& filter, wxSize view, int num, int den, double printFactor,
                        wxRealPoint centre, int flags);
// The image point at the middle of an area of the given size.
wxRealPoint ViewCentre(const ViewPlacement& place, wxSize area, int num, int den, double printFactor);

struct AreaLayout
{
    wxRect first, second, swapButton;
};
// titleShift moves the areas up to make room for the titles.
AreaLayout LayoutAreas(wxSize client, wxSize visible, wxSize view, int num, int den, double printFactor,
                       SplitLayout split, int titleShift, wxSize swapButton);
// The window rectangle that shows an image rectangle in an area; empty when it is not visible.
wxRect ImageRectToWindow(const wxRect& image, const ViewPlacement& place, int num, int den,
                         double printFactor, wxPoint areaOrigin);
// A side-local window point as an image point.
wxRealPoint WindowToImage(wxPoint local, const ViewPlacement& place, int num, int den, double printFactor);
// The zoom that shows the rectangle from a to b in an area: 1/1 and 3/1 magnify, 1/k reduce;
// fit for an empty area.
ZoomFraction ZoomForRect(wxPoint a, wxPoint b, wxSize area);

// The length a print-size ruler stands for: 1, 2 or 5 times a power of ten, at most `span` units
// (half the visible width in inches or centimetres); 0 when no ruler is drawn (span below 1 or
// above 10000).
float PrintRulerStep(float span);
