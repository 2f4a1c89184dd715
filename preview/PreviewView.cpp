// The preview's zoom and view commands and the image attach: the viewport does the arithmetic,
// these add the blocks, repaints and notifications that follow.
#include "engine/interface/FilterRecord.h"
#include "preview/Navigator.h"
#include "preview/Preview.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewSeparator.h"

void Preview::UpdateViewSize()
{
    viewport_.UpdateViewSize(GetClientSize());
}

void Preview::BuildZoomSteps()
{
    // Returns early when the zoom steps did not change; otherwise the same centre is kept and
    // every tile is rebuilt.
    if (!viewport_.BuildZoomSteps(GetClientSize()))
        return;
    SetViewCentre(GetViewCentre(), CentreBoth);
    Rebuild(true);
    Refresh(false);
}

void Preview::SetZoom(int num, int den, double printScale)
{
    // The centre is read before the zoom changes, so the same image point stays in the middle
    // afterwards.
    const wxRealPoint centre = GetViewCentre();
    const bool changed = viewport_.SetZoom(num, den, printScale);
    if (PreviewSeparator* separator = GetSeparator())
        separator->SetScale(viewport_.GetPrintFactor());
    if (!changed)
        return;
    SetViewCentre(centre, CentreBoth);
    Rebuild(true);
    Refresh(false);
}

void Preview::SetZoomMode(PreviewZoomMode mode)
{
    viewport_.SetZoomMode(mode, GetClientSize());
}

void Preview::SetViewCentre(wxRealPoint centre, int flags)
{
    viewport_.SetViewCentre(centre, flags, GetClientSize());
    FollowLayout();
}

void Preview::FollowLayout()
{
    // The separator follows the image area only in an unsplit separator view.
    if (viewport_.GetSplitLayout() == SplitLayout::None && viewport_.IsSeparatorView())
        if (PreviewSeparator* separator = GetSeparator())
            separator->SetArea(viewport_.GetImageArea(), GetClientSize());
    if (Navigator* loupe = tools_->GetLoupe())
    {
        wxRect visible = viewport_.GetVisibleRect();
        loupe->OnTrackedViewChanged(this, &visible);
    }
    if (viewport_.IsFramed())
        painter_->LayoutFrame(viewport_.GetFrameRect(), GetClientSize());
}

void Preview::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    // Size and centre are captured before the base class resizes. An unchanged client size then
    // needs nothing further.
    const wxSize before = GetClientSize();
    const wxRealPoint centre = GetViewCentre();
    wxControl::DoSetSize(x, y, width, height, sizeFlags);
    if (GetClientSize() == before)
        return;
    UpdateViewSize();
    const int den = viewport_.GetZoomDen();
    if (viewport_.GetZoomMode() == PreviewZoomMode::Fit)
        SetZoom(0, 0, 1.0);
    SetViewCentre(centre, CentreBoth);
    // Fit mode can pick a new denominator for the new size, and Rebuild is told whether that
    // happened.
    Rebuild(viewport_.GetZoomDen() != den);
    Refresh(false);
}

void Preview::SetViewMode(PreviewViewMode mode)
{
    if (mode == viewport_.GetViewMode())
        return;
    const bool wasSeparator = IsSeparatorView(viewport_.GetViewMode());
    const bool wasSplit = viewport_.IsSplit();
    viewport_.SetViewMode(mode);
    // Entering or leaving a split changes the view size, so the fit zoom and the centre are
    // recomputed just as for a resize.
    if (wasSplit || viewport_.IsSplit())
    {
        const wxRealPoint centre = GetViewCentre();
        const int den = viewport_.GetZoomDen();
        UpdateViewSize();
        if (viewport_.GetZoomMode() == PreviewZoomMode::Fit)
            SetZoom(0, 0, 1.0);
        SetViewCentre(centre, CentreBoth);
        Rebuild(viewport_.GetZoomDen() != den);
    }
    viewport_.FollowSeparatorView();
    PreviewSeparator* separator = GetSeparator();
    if (viewport_.IsSeparatorView() && separator)
    {
        const wxRect area = viewport_.GetImageArea();
        separator->SetArea(area, GetClientSize());
        const int w = area.width, h = area.height;
        // For an 800 by 600 area, the vertical line runs from (400,0) to (400,600) and the
        // horizontal one from (800,300) to (0,300).
        if (mode == PreviewViewMode::SeparatorVertical)
            separator->SetLine(wxPoint(w / 2, 0), wxPoint(w / 2, h));
        else if (mode == PreviewViewMode::SeparatorHorizontal)
            separator->SetLine(wxPoint(w, h / 2), wxPoint(0, h / 2));
        separator->SetFreeMode(mode == PreviewViewMode::SeparatorFree);
    }
    UpdateVisibleTiles();
    // Split and separator views change the window outside the image area, so the whole window is
    // repainted; otherwise the image area alone is.
    if (wasSplit || viewport_.IsSplit() || wasSeparator)
        Refresh(false);
    else
        RefreshImageArea();
}

void Preview::ToggleSplitOrientation()
{
    SetViewMode(viewport_.ToggleAutoSplit());
    // The toggled orientation goes through SetViewMode with all its follow-up. The viewport's mode
    // is then set back to SplitByShape directly, without that follow-up.
    viewport_.SetViewMode(PreviewViewMode::SplitByShape);
}

void Preview::SetColourView(int colourView)
{
    if (colourView == colourView_)
        return;
    colourView_ = colourView;
    // The grid passes the view to its tiles, which drop their images. UpdateVisibleTiles then
    // draws them afresh.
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

void Preview::SetMarkPoint(wxPoint point, bool centre)
{
    // Nothing happens when the painter reports no change.
    if (!painter_->SetMarkPoint(point))
        return;
    // (-1,-1) is never centred on.
    if (point != wxPoint(-1, -1) && centre)
        CentreOn(wxRealPoint(point.x, point.y), CentreBoth);
    else
        RefreshImageArea();
}

void Preview::RefreshImageArea()
{
    wxRect area = viewport_.GetFrameRect();
    // In print-size mode the area grows by one pixel on each side.
    if (viewport_.GetZoomMode() == PreviewZoomMode::PrintSize)
        area.Inflate(1);
    RefreshRect(area, false);
}

void Preview::RefreshImageRect(const wxRect& r)
{
    wxRect window = viewport_.ImageRectToWindow(r);
    // An image rectangle that maps to nothing in the window needs no repaint.
    if (window.IsEmpty())
        return;
    RefreshRect(window, true);
    if (viewport_.IsSplit())
    {
        if (viewport_.PrintFactorOrZero() > 0)
            window.Deflate(1);
        // In a split the same rectangle is repainted in the second area, shifted by the gap
        // between the two areas. An image area at (10,10) and a second area at (420,10) give an
        // offset of (410,0).
        window.Offset(viewport_.GetSecondArea().GetTopLeft() - viewport_.GetImageArea().GetTopLeft());
        RefreshRect(window, true);
    }
}

void Preview::ZoomToFit()
{
    // The mode is set first, so SetZoom(0, 0) lets the viewport compute the fit zoom.
    SetZoomMode(PreviewZoomMode::Fit);
    SetZoom(0, 0, 1.0);
    viewport_.LayoutAreas(GetClientSize());
    FollowLayout();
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

void Preview::ZoomStep(int steps, double x, double y)
{
    const std::optional<ZoomFraction> step = viewport_.ZoomStepFrom(steps);
    if (!step)
        return;
    const PreviewZoomMode mode = viewport_.GetZoomMode();
    const int num = viewport_.GetZoomNum(), den = viewport_.GetZoomDen();
    // A step with num 0 is the fit step.
    SetZoomMode(step->num == 0 ? PreviewZoomMode::Fit : PreviewZoomMode::Fraction);
    SetZoom(step->num, step->den, 1.0);
    // When only the mode changed, SetZoom returned early without repainting, so the repaint
    // happens here.
    if (num == viewport_.GetZoomNum() && den == viewport_.GetZoomDen() && mode != viewport_.GetZoomMode())
        Refresh(false);
    CentreOn(wxRealPoint(x, y), CentreBoth);
    NotifyZoom();
}

void Preview::ZoomToRect(wxPoint a, wxPoint b)
{
    const ZoomFraction zoom = ::ZoomForRect(a, b, viewport_.GetImageArea().GetSize());
    const PreviewZoomMode mode = viewport_.GetZoomMode();
    const int num = viewport_.GetZoomNum(), den = viewport_.GetZoomDen();
    SetZoomMode(PreviewZoomMode::Fraction);
    SetZoom(zoom.num, zoom.den, 1.0);
    if (num == viewport_.GetZoomNum() && den == viewport_.GetZoomDen() && mode != viewport_.GetZoomMode())
        Refresh(false);
    // The zoom centres on the midpoint: a=(100,50) and b=(300,250) give (200,150).
    CentreOn(wxRealPoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0), CentreBoth);
    NotifyZoom();
}

void Preview::SetupImage()
{
    const wxSize size =
        record_ ? wxSize(GetRecordImageSize(record_).width, GetRecordImageSize(record_).height) : wxSize();
    // An image is set up only once and never with an empty size. ClearImage must run before
    // another image is attached.
    if (viewport_.HasImage() || size.x < 1 || size.y < 1)
        return;
    const qorRect filter = GetRecordFilterRect(record_);
    viewport_.SetImage(wxRect(filter.x, filter.y, filter.width, filter.height), size);
    grid_.SetHasMask(maskFilter_ || record_->haveMask || record_->imageCase == 4);
    if (viewport_.GetZoomMode() == PreviewZoomMode::Fit)
        SetZoom(0, 0, 1.0);
    BuildZoomSteps();
    UpdateViewSize();
    const wxRect filterRect = viewport_.GetFilterRect();
    // The view centres on the filter rectangle. (100,200,400,300) gives (300,350).
    viewport_.SetViewCentreAt(
        wxPoint(filterRect.x + filterRect.width / 2, filterRect.y + filterRect.height / 2), CentreBoth,
        GetClientSize());
    FollowLayout();
    Rebuild(true);
    CreateSeparator();
    viewport_.FollowSeparatorView();
    Refresh(false);
}

void Preview::ClearImage()
{
    viewport_.ClearImage();
    // The viewport returns to zoom 1/1 and centre (0,0). Then the mask flag, the separator, every
    // tile and the titles are cleared before the window is repainted.
    viewport_.SnapZoom(1, 1);
    viewport_.SetViewCentreAt(wxPoint(0, 0), CentreBoth, GetClientSize());
    FollowLayout();
    viewport_.FollowSeparatorView();
    grid_.SetHasMask(false);
    DeleteSeparator();
    grid_.ReleaseAll();
    SetTitles(wxString(), wxString());
    Refresh(false);
}
