// The preview's zoom, view placement and layout, its zoom commands and the image attach.
#include "engine/interface/FilterRecord.h"
#include "preview/Navigator.h"
#include "preview/Preview.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewFrame.h"
#include "preview/PreviewSeparator.h"
#include "preview/PreviewTile.h"

#include <algorithm>
#include <cmath>

int Preview::GetFitFactor() const
{
    return hasImage_ ? FitFactor(filterRect_.GetSize(), viewSize_) : 1;
}

wxSize Preview::GetFrameThickness() const
{
    if (skin_ < 0)
        return wxSize(0, 0);
    wxSize frame(0, 0);
    for (int i = 0; i < 8; ++i)
        (i % 2 ? frame.x : frame.y) += i % 2 ? frameGradients_[i].GetWidth() : frameGradients_[i].GetHeight();
    return frame;
}

SplitLayout Preview::GetSplitLayout() const
{
    const PreviewViewMode mode = viewMode_ == PreviewViewMode::SplitByShape ? autoSplit_ : viewMode_;
    return mode == PreviewViewMode::SideBySide ? SplitLayout::SideBySide
           : mode == PreviewViewMode::Stacked  ? SplitLayout::Stacked
                                               : SplitLayout::None;
}

int Preview::GetMaxZoomOutFactor() const
{
    if (!hasImage_)
        return 1;
    return MaxZoomOutFactor(filterRect_.GetSize(), GetClientSize(), GetFrameThickness(), framed_,
                            GetSplitLayout());
}

int Preview::GetTitleShift() const
{
    if (!framed_ || zoomMode_ != PreviewZoomMode::Fit)
        return 0;
    return (showTitle_ ? -4 : 0) + (showSecondTitle_ ? -3 : 0);
}

void Preview::UpdateViewSize()
{
    viewSize_ = ViewSize(GetClientSize(), framed_, zoomMode_ == PreviewZoomMode::Fit, GetFrameThickness(),
                         showTitle_, showSecondTitle_, GetSplitLayout());
}

int Preview::FindZoomStep(int num, int den) const
{
    return hasImage_ ? ::FindZoomStep(zoomSteps_, num, den) : -1;
}

void Preview::SnapZoom(int num, int den)
{
    if (!hasImage_)
    {
        zoomNum_ = zoomDen_ = 1;
        return;
    }
    const ZoomFraction zoom = ::SnapZoom(zoomSteps_, num, den, GetFitFactor());
    zoomNum_ = zoom.num;
    zoomDen_ = zoom.den;
}

void Preview::BuildZoomSteps()
{
    zoomSteps_ = ::BuildZoomSteps(GetMaxZoomOutFactor());
    const int num = zoomNum_, den = zoomDen_;
    SnapZoom(zoomNum_, zoomDen_);
    if (num == zoomNum_ && den == zoomDen_)
        return;
    SetViewCentre(GetViewCentre(), CentreBoth);
    Rebuild(true);
    Refresh(false);
}

void Preview::SetPrintFactor(int num, int den, double factor)
{
    if (zoomMode_ == PreviewZoomMode::PrintSize && factor > 0)
    {
        zoomNum_ = num;
        zoomDen_ = den;
        printFactor_ = QuantisePrintFactor(zoomDen_, factor);
    }
    else
        printFactor_ = 1.0;
    if (PreviewSeparator* separator = GetSeparator())
        separator->SetScale(printFactor_);
}

void Preview::SetZoom(int num, int den, double printScale)
{
    const int oldNum = zoomNum_, oldDen = zoomDen_;
    const double oldFactor = printFactor_;
    const wxRealPoint centre = GetViewCentre();
    SnapZoom(num, den);
    SetPrintFactor(num, den, printScale);
    if (oldNum == zoomNum_ && oldDen == zoomDen_ && oldFactor == printFactor_)
        return;
    SetViewCentre(centre, CentreBoth);
    Rebuild(true);
    Refresh(false);
}

void Preview::SetZoomMode(PreviewZoomMode mode)
{
    if (mode == zoomMode_)
        return;
    zoomMode_ = mode;
    UpdateViewSize();
}

void Preview::SetViewCentre(wxRealPoint centre, int flags)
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
    LayoutAreas();
}

void Preview::SetViewCentreAt(wxPoint point, int flags)
{
    const double dx = flags & CentreHorizontally ? 0.5 : flags & PointIsRight ? 1 : 0;
    const double dy = flags & CentreVertically ? 0.5 : flags & PointIsBottom ? 1 : 0;
    SetViewCentre(wxRealPoint(point.x + dx, point.y + dy), flags);
}

wxRealPoint Preview::GetViewCentre() const
{
    return ViewCentre(GetPlacement(), imageArea_.GetSize(), zoomNum_, zoomDen_, PrintFactorOrZero());
}

void Preview::LayoutAreas()
{
    const wxSize swap = swapButton_.IsOk() ? swapButton_.GetSize() : wxSize(19, 16);
    const AreaLayout layout =
        ::LayoutAreas(GetClientSize(), visibleRect_.GetSize(), viewSize_, zoomNum_, zoomDen_,
                      PrintFactorOrZero(), GetSplitLayout(), GetTitleShift(), swap);
    imageArea_ = layout.first;
    secondArea_ = layout.second;
    swapButtonRect_ = layout.swapButton;
    if (GetSplitLayout() == SplitLayout::None && separatorView_)
        if (PreviewSeparator* separator = GetSeparator())
            separator->SetArea(imageArea_, GetClientSize());
    if (loupe_)
        loupe_->OnTrackedViewChanged(this, &visibleRect_);
    if (framed_)
    {
        const FramePieces pieces = LayoutFramePieces(GetFrameRect(), GetClientSize());
        std::copy(std::begin(pieces.corners), std::end(pieces.corners), framePositions_);
        std::copy(std::begin(pieces.strips), std::end(pieces.strips), frameStrips_);
    }
}

wxRect Preview::GetFrameRect() const
{
    wxRect frame = imageArea_;
    if (GetSplitLayout() == SplitLayout::SideBySide)
        frame.width += secondArea_.width + SplitGap;
    else if (GetSplitLayout() == SplitLayout::Stacked)
        frame.height += secondArea_.height + SplitGap;
    return frame;
}

void Preview::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    const wxSize before = GetClientSize();
    const wxRealPoint centre = GetViewCentre();
    wxControl::DoSetSize(x, y, width, height, sizeFlags);
    if (GetClientSize() == before)
        return;
    UpdateViewSize();
    const int den = zoomDen_;
    if (zoomMode_ == PreviewZoomMode::Fit)
        SetZoom(0, 0, 1.0);
    SetViewCentre(centre, CentreBoth);
    Rebuild(zoomDen_ != den);
    Refresh(false);
}

void Preview::SetViewMode(PreviewViewMode mode)
{
    if (mode == viewMode_)
        return;
    const bool wasSeparator = IsSeparatorView(viewMode_);
    const bool wasSplit = split_;
    viewMode_ = mode;
    split_ = IsSplitView(mode);
    if (wasSplit || split_)
    {
        const wxRealPoint centre = GetViewCentre();
        const int den = zoomDen_;
        UpdateViewSize();
        if (zoomMode_ == PreviewZoomMode::Fit)
            SetZoom(0, 0, 1.0);
        SetViewCentre(centre, CentreBoth);
        Rebuild(zoomDen_ != den);
    }
    if (hasImage_)
        separatorView_ = IsSeparatorView(mode);
    PreviewSeparator* separator = GetSeparator();
    if (separatorView_ && separator)
    {
        separator->SetArea(imageArea_, GetClientSize());
        const int w = imageArea_.width, h = imageArea_.height;
        if (mode == PreviewViewMode::SeparatorVertical)
            separator->SetLine(wxPoint(w / 2, 0), wxPoint(w / 2, h));
        else if (mode == PreviewViewMode::SeparatorHorizontal)
            separator->SetLine(wxPoint(w, h / 2), wxPoint(0, h / 2));
        separator->SetFreeMode(mode == PreviewViewMode::SeparatorFree);
    }
    UpdateVisibleTiles();
    if (wasSplit || split_ || wasSeparator)
        Refresh(false);
    else
        RefreshImageArea();
}

void Preview::ToggleSplitOrientation()
{
    autoSplit_ =
        autoSplit_ == PreviewViewMode::SideBySide ? PreviewViewMode::Stacked : PreviewViewMode::SideBySide;
    SetViewMode(autoSplit_);
    viewMode_ = PreviewViewMode::SplitByShape;
}

void Preview::SetColourView(int colourView)
{
    if (colourView == colourView_)
        return;
    colourView_ = colourView;
    grid_.SetColourView(colourView);
    UpdateVisibleTiles();
    RefreshImageArea();
}

void Preview::CentreOn(wxRealPoint centre, int flags)
{
    SetViewCentre(centre, flags);
    Rebuild(false);
    RefreshImageArea();
}

wxRect Preview::CentreOnRect(const wxRect& r)
{
    CentreOn(wxRealPoint(r.x + r.width / 2.0, r.y + r.height / 2.0), CentreBoth);
    return visibleRect_;
}

void Preview::SetMarkPoint(wxPoint point, bool centre)
{
    if (point == markPoint_)
        return;
    markPoint_ = point;
    if (point != wxPoint(-1, -1) && centre)
        CentreOn(wxRealPoint(point.x, point.y), CentreBoth);
    else
        RefreshImageArea();
}

void Preview::RefreshImageArea()
{
    wxRect area = GetFrameRect();
    if (zoomMode_ == PreviewZoomMode::PrintSize)
        area.Inflate(1);
    RefreshRect(area, false);
}

void Preview::RefreshImageRect(const wxRect& r)
{
    const double factor = PrintFactorOrZero();
    wxRect window = ImageRectToWindow(r, GetPlacement(), zoomNum_, zoomDen_, factor, imageArea_.GetTopLeft());
    if (window.IsEmpty())
        return;
    RefreshRect(window, true);
    if (split_)
    {
        if (factor > 0)
            window.Deflate(1);
        window.Offset(secondArea_.GetTopLeft() - imageArea_.GetTopLeft());
        RefreshRect(window, true);
    }
}

void Preview::ZoomToFit()
{
    SetZoomMode(PreviewZoomMode::Fit);
    SetZoom(0, 0, 1.0);
    LayoutAreas();
    Refresh(false);
    NotifyZoom();
}

void Preview::ZoomTo100(double x, double y)
{
    SetZoomMode(PreviewZoomMode::Fraction);
    SetZoom(1, 1, 1.0);
    CentreOn(wxRealPoint(x, y), CentreBoth);
    Refresh(false);
    NotifyZoom();
}

void Preview::ToggleFitAt(wxPoint imagePoint)
{
    if (tool_ != PreviewTool::Hand && tool_ != PreviewTool::Arrow)
        return;
    if (zoomMode_ != PreviewZoomMode::Fit)
        ZoomToFit();
    else
        ZoomTo100(imagePoint.x, imagePoint.y);
}

void Preview::ZoomStep(int steps, double x, double y)
{
    int i = FindZoomStep(zoomNum_, zoomDen_);
    if (i < 0)
        return;
    i = std::clamp(i + steps, 0, int(zoomSteps_.size()) - 1);
    const ZoomFraction step = zoomSteps_[i];
    const PreviewZoomMode mode = zoomMode_;
    const int num = zoomNum_, den = zoomDen_;
    SetZoomMode(step.num == 0 ? PreviewZoomMode::Fit : PreviewZoomMode::Fraction);
    SetZoom(step.num, step.den, 1.0);
    if (num == zoomNum_ && den == zoomDen_ && mode != zoomMode_)
        Refresh(false);
    CentreOn(wxRealPoint(x, y), CentreBoth);
    NotifyZoom();
}

void Preview::ZoomToRect(wxPoint a, wxPoint b)
{
    const ZoomFraction zoom = ::ZoomForRect(a, b, imageArea_.GetSize());
    const PreviewZoomMode mode = zoomMode_;
    const int num = zoomNum_, den = zoomDen_;
    SetZoomMode(PreviewZoomMode::Fraction);
    SetZoom(zoom.num, zoom.den, 1.0);
    if (num == zoomNum_ && den == zoomDen_ && mode != zoomMode_)
        Refresh(false);
    CentreOn(wxRealPoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0), CentreBoth);
    NotifyZoom();
}

wxRealPoint Preview::WindowToImage(wxPoint sideLocal) const
{
    return ::WindowToImage(sideLocal, GetPlacement(), zoomNum_, zoomDen_, printFactor_);
}

void Preview::SetupImage()
{
    const wxSize size =
        record_ ? wxSize(GetRecordImageSize(record_).width, GetRecordImageSize(record_).height) : wxSize();
    if (hasImage_ || size.x < 1 || size.y < 1)
        return;
    hasImage_ = true;
    const qorRect filter = GetRecordFilterRect(record_);
    filterRect_ = wxRect(filter.x, filter.y, filter.width, filter.height);
    imageSize_ = size;
    grid_.SetHasMask(maskFilter_ || record_->haveMask || record_->imageCase == 4);
    if (grid_.HasMask() && !checkerBrush_)
        checkerBrush_ = MakeCheckerBrush();
    autoSplit_ = size.x > size.y ? PreviewViewMode::Stacked : PreviewViewMode::SideBySide;
    if (zoomMode_ == PreviewZoomMode::Fit)
        SetZoom(0, 0, 1.0);
    BuildZoomSteps();
    UpdateViewSize();
    SetViewCentreAt(wxPoint(filterRect_.x + filterRect_.width / 2, filterRect_.y + filterRect_.height / 2),
                    CentreBoth);
    Rebuild(true);
    CreateSeparator();
    separatorView_ = IsSeparatorView(viewMode_);
    Refresh(false);
}

void Preview::ClearImage()
{
    hasImage_ = false;
    filterRect_ = wxRect();
    imageSize_ = wxSize();
    SnapZoom(1, 1);
    SetViewCentreAt(wxPoint(0, 0), CentreBoth);
    separatorView_ = false;
    grid_.SetHasMask(false);
    DeleteSeparator();
    grid_.ReleaseAll();
    SetTitles(wxString(), wxString());
    Refresh(false);
}
