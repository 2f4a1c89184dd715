/*
 * Keeps the geometry of one preview: which image rectangle is shown, at what zoom, where the
 * visible part lies, and how the window is split into one or two image areas. The arithmetic
 * itself is done by the free functions of the same names, such as ::SnapZoom, ::LayoutAreas and
 * PlaceView; this class stores their inputs and results. The calls build on one another.
 * UpdateViewSize sets the view size that the fit factor reads. BuildZoomSteps and SetZoom then
 * snap the zoom against the step list, and SetViewCentre places the visible rectangle and lays out
 * the areas that the point conversions and hit tests read.
 */
#include "preview/PreviewViewport.h"

#include "preview/PreviewMouseRules.h"

#include <algorithm>

namespace
{
// The frame border between split sides; a point on its second half belongs to the second side.
constexpr int FrameBorder = 3;
} // namespace

// split_ is derived once here and again only in SetViewMode, so the two must stay in step.
PreviewViewport::PreviewViewport(PreviewViewMode viewMode, PreviewZoomMode zoomMode, bool framed)
    : framed_(framed), zoomMode_(zoomMode), viewMode_(viewMode), split_(IsSplitView(viewMode))
{
}

void PreviewViewport::SetImage(const wxRect& filterRect, wxSize imageSize)
{
    filterRect_ = filterRect;
    imageSize_ = imageSize;
    // An image with a zero size in either direction, such as 0 x 50, counts as no image. The zoom
    // then falls to 1/1 and the visible rectangle becomes empty.
    hasImage_ = imageSize.x >= 1 && imageSize.y >= 1;
    // An image wider than it is tall, such as 300 x 200, stacks its halves; a square or tall image
    // puts them side by side.
    autoSplit_ = imageSize.x > imageSize.y ? PreviewViewMode::Stacked : PreviewViewMode::SideBySide;
}

void PreviewViewport::ClearImage()
{
    hasImage_ = false;
    filterRect_ = wxRect();
    imageSize_ = wxSize();
}

void PreviewViewport::SetSkinSizes(wxSize frameThickness, wxSize swapButton)
{
    frameThickness_ = frameThickness;
    swapButtonSize_ = swapButton;
}

void PreviewViewport::SetTitlesShown(bool title, bool secondTitle)
{
    showTitle_ = title;
    showSecondTitle_ = secondTitle;
}

int PreviewViewport::GetFitFactor() const
{
    // Reads viewSize_, so UpdateViewSize must run before anything that snaps the zoom.
    return hasImage_ ? FitFactor(filterRect_.GetSize(), viewSize_) : 1;
}

int PreviewViewport::GetMaxZoomOutFactor(wxSize client) const
{
    if (!hasImage_)
        return 1;
    // Depends on the frame thickness and the current split layout, so SetSkinSizes and the view
    // mode have to be settled before BuildZoomSteps.
    return MaxZoomOutFactor(filterRect_.GetSize(), client, frameThickness_, framed_, GetSplitLayout());
}

int PreviewViewport::GetTitleShift() const
{
    if (!framed_ || zoomMode_ != PreviewZoomMode::Fit)
        return 0;
    // Only a framed view in Fit mode shifts: -4 for the title, -3 for the second title, -7 for
    // both.
    return (showTitle_ ? -4 : 0) + (showSecondTitle_ ? -3 : 0);
}

void PreviewViewport::UpdateViewSize(wxSize client)
{
    viewSize_ = ViewSize(client, framed_, zoomMode_ == PreviewZoomMode::Fit, frameThickness_, showTitle_,
                         showSecondTitle_, GetSplitLayout());
}

int PreviewViewport::FindZoomStep(int num, int den) const
{
    // ZoomStepFrom treats any negative result as a zoom that is not on the list.
    return hasImage_ ? ::FindZoomStep(zoomSteps_, num, den) : -1;
}

void PreviewViewport::SnapZoom(int num, int den)
{
    if (!hasImage_)
    {
        zoomNum_ = zoomDen_ = 1;
        return;
    }
    // The fit factor is passed so the snap can take the fit zoom into account alongside the step
    // list.
    const ZoomFraction zoom = ::SnapZoom(zoomSteps_, num, den, GetFitFactor());
    zoomNum_ = zoom.num;
    zoomDen_ = zoom.den;
}

bool PreviewViewport::BuildZoomSteps(wxSize client)
{
    // The current fraction is re-snapped against the new list, and true means the snap moved it.
    zoomSteps_ = ::BuildZoomSteps(GetMaxZoomOutFactor(client));
    const int num = zoomNum_, den = zoomDen_;
    SnapZoom(zoomNum_, zoomDen_);
    return num != zoomNum_ || den != zoomDen_;
}

void PreviewViewport::SetPrintFactor(int num, int den, double factor)
{
    // Only in PrintSize mode with a positive factor is the requested num/den stored unsnapped,
    // overriding what SnapZoom just chose. Every other case resets the factor to 1.0.
    if (zoomMode_ == PreviewZoomMode::PrintSize && factor > 0)
    {
        zoomNum_ = num;
        zoomDen_ = den;
        printFactor_ = QuantisePrintFactor(zoomDen_, factor);
    }
    else
        printFactor_ = 1.0;
}

bool PreviewViewport::SetZoom(int num, int den, double printScale)
{
    const int oldNum = zoomNum_, oldDen = zoomDen_;
    const double oldFactor = printFactor_;
    SnapZoom(num, den);
    SetPrintFactor(num, den, printScale);
    // The print factor counts too, so a new print scale alone reports a change.
    return oldNum != zoomNum_ || oldDen != zoomDen_ || oldFactor != printFactor_;
}

bool PreviewViewport::SetZoomMode(PreviewZoomMode mode, wxSize client)
{
    // The same mode returns false and leaves the view size untouched.
    if (mode == zoomMode_)
        return false;
    zoomMode_ = mode;
    UpdateViewSize(client);
    return true;
}

std::optional<ZoomFraction> PreviewViewport::ZoomStepFrom(int steps) const
{
    const int i = FindZoomStep(zoomNum_, zoomDen_);
    if (i < 0)
        return std::nullopt;
    // The target index is clamped to the list. With 5 steps and the zoom at index 3, +4 gives
    // index 4 and -10 gives index 0.
    return zoomSteps_[std::clamp(i + steps, 0, int(zoomSteps_.size()) - 1)];
}

void PreviewViewport::SetViewCentre(wxRealPoint centre, int flags, wxSize client)
{
    if (!hasImage_)
        visibleRect_ = wxRect();
    else
    {
        const ViewPlacement place =
            PlaceView(filterRect_, viewSize_, zoomNum_, zoomDen_, PrintFactorOrZero(), centre, flags);
        visibleRect_ = place.visible;
        offset_ = place.offset;
    }
    LayoutAreas(client);
}

void PreviewViewport::SetViewCentreAt(wxPoint point, int flags, wxSize client)
{
    // The point is taken as a pixel. Centring uses its middle (+0.5), PointIsRight its right edge
    // (+1), and otherwise its left edge. For example, (10, 20) with CentreHorizontally |
    // PointIsBottom gives (10.5, 21).
    const double dx = flags & CentreHorizontally ? 0.5 : flags & PointIsRight ? 1 : 0;
    const double dy = flags & CentreVertically ? 0.5 : flags & PointIsBottom ? 1 : 0;
    SetViewCentre(wxRealPoint(point.x + dx, point.y + dy), flags, client);
}

wxRealPoint PreviewViewport::GetViewCentre() const
{
    // Uses imageArea_'s size, so it is meaningful only after LayoutAreas has run.
    return ViewCentre(GetPlacement(), imageArea_.GetSize(), zoomNum_, zoomDen_, PrintFactorOrZero());
}

wxRealPoint PreviewViewport::PanCentre(wxRealPoint pressCentre, wxPoint delta) const
{
    wxRealPoint centre = pressCentre;
    if (zoomMode_ == PreviewZoomMode::PrintSize)
    {
        // Whole image pixels, so that the print-scaled blocks stay on their grid.
        centre.x -= static_cast<int>(delta.x * zoomDen_ / static_cast<double>(zoomNum_) / printFactor_ + 0.5);
        centre.y -= static_cast<int>(delta.y * zoomDen_ / static_cast<double>(zoomNum_) / printFactor_ + 0.5);
    }
    else
    {
        // Fractional moves are kept here; a delta of 10 at zoom 2/1 moves the centre by 5 image
        // pixels.
        centre.x -= delta.x * static_cast<double>(zoomDen_) / zoomNum_;
        centre.y -= delta.y * static_cast<double>(zoomDen_) / zoomNum_;
    }
    return centre;
}

void PreviewViewport::LayoutAreas(wxSize client)
{
    // Uses visibleRect_'s size, so the visible rectangle must be placed first; SetViewCentre does
    // so before calling this.
    const AreaLayout layout =
        ::LayoutAreas(client, visibleRect_.GetSize(), viewSize_, zoomNum_, zoomDen_, PrintFactorOrZero(),
                      GetSplitLayout(), GetTitleShift(), swapButtonSize_);
    imageArea_ = layout.first;
    secondArea_ = layout.second;
    swapButtonRect_ = layout.swapButton;
}

wxRect PreviewViewport::GetFrameRect() const
{
    wxRect frame = imageArea_;
    // With no split the frame is just the first image area.
    if (GetSplitLayout() == SplitLayout::SideBySide)
        frame.width += secondArea_.width + SplitGap;
    else if (GetSplitLayout() == SplitLayout::Stacked)
        frame.height += secondArea_.height + SplitGap;
    return frame;
}

bool PreviewViewport::CanPan() const
{
    // Panning is possible when the visible rectangle is smaller than the filter rectangle in
    // either direction.
    return visibleRect_.width < filterRect_.width || visibleRect_.height < filterRect_.height;
}

PreviewViewInfo PreviewViewport::GetViewInfo(int flags) const
{
    PreviewViewInfo info;
    info.filterRect_ = filterRect_;
    info.visibleRect_ = visibleRect_;
    info.offset_ = offset_;
    info.zoomNum_ = zoomNum_;
    info.zoomDen_ = zoomDen_;
    // Copies the raw print factor, not the PrintFactorOrZero form the layout uses.
    info.printFactor_ = printFactor_;
    info.flags_ = flags;
    return info;
}

void PreviewViewport::SetViewMode(PreviewViewMode mode)
{
    viewMode_ = mode;
    // Nothing is laid out again here, and separatorView_ keeps its old value until
    // FollowSeparatorView.
    split_ = IsSplitView(mode);
}

void PreviewViewport::FollowSeparatorView()
{
    separatorView_ = hasImage_ && ::IsSeparatorView(viewMode_);
}

PreviewViewMode PreviewViewport::ToggleAutoSplit()
{
    autoSplit_ =
        autoSplit_ == PreviewViewMode::SideBySide ? PreviewViewMode::Stacked : PreviewViewMode::SideBySide;
    return autoSplit_;
}

SplitLayout PreviewViewport::GetSplitLayout() const
{
    // SplitByShape resolves through autoSplit_; any mode other than SideBySide or Stacked lays out
    // no split.
    const PreviewViewMode mode = viewMode_ == PreviewViewMode::SplitByShape ? autoSplit_ : viewMode_;
    return mode == PreviewViewMode::SideBySide ? SplitLayout::SideBySide
           : mode == PreviewViewMode::Stacked  ? SplitLayout::Stacked
                                               : SplitLayout::None;
}

bool PreviewViewport::OnFirstSide(const wxPoint& windowPoint) const
{
    if (!split_)
        return true;
    // Framed views give half = 1. With the second area at x = 200, x = 198 is on the first side
    // and x = 199 on the second.
    const int half = framed_ ? FrameBorder / 2 : 0;
    switch (GetSplitLayout())
    {
    case SplitLayout::SideBySide:
        return windowPoint.x < secondArea_.x - half;
    case SplitLayout::Stacked:
        return windowPoint.y < secondArea_.y - half;
    default:
        return true;
    }
}

wxRealPoint PreviewViewport::WindowToImage(wxPoint sideLocal) const
{
    return ::WindowToImage(sideLocal, GetPlacement(), zoomNum_, zoomDen_, printFactor_);
}

wxPoint PreviewViewport::ImagePointOf(wxPoint sideLocal) const
{
    // Works from offset_ and the visible top-left and takes no print factor.
    return ::ImagePointOf(sideLocal, offset_, zoomNum_, zoomDen_, visibleRect_.GetTopLeft());
}

wxRect PreviewViewport::ImageRectToWindow(const wxRect& image) const
{
    return ::ImageRectToWindow(image, GetPlacement(), zoomNum_, zoomDen_, PrintFactorOrZero(),
                               imageArea_.GetTopLeft());
}

PreviewPart PreviewViewport::HitTestArea(const wxPoint& windowPoint, const wxRect& client) const
{
    // The image areas are tested before the swap button, so a point inside both counts as Image.
    // The second area and the swap button count only in split views.
    if (imageArea_.Contains(windowPoint) || (split_ && secondArea_.Contains(windowPoint)))
        return PreviewPart::Image;
    if (split_ && swapButtonRect_.Contains(windowPoint))
        return PreviewPart::SwapButton;
    return client.Contains(windowPoint) ? PreviewPart::Window : PreviewPart::Outside;
}
