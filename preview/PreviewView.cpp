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
    return m_hasImage ? FitFactor(m_filterRect.GetSize(), m_viewSize) : 1;
}

wxSize Preview::GetFrameThickness() const
{
    if (m_skin < 0)
        return wxSize(0, 0);
    wxSize frame(0, 0);
    for (int i = 0; i < 8; ++i)
        (i % 2 ? frame.x : frame.y) +=
            i % 2 ? m_frameGradients[i].GetWidth() : m_frameGradients[i].GetHeight();
    return frame;
}

SplitLayout Preview::GetSplitLayout() const
{
    const PreviewViewMode mode = m_viewMode == PreviewViewMode::SplitByShape ? m_autoSplit : m_viewMode;
    return mode == PreviewViewMode::SideBySide ? SplitLayout::SideBySide
           : mode == PreviewViewMode::Stacked  ? SplitLayout::Stacked
                                               : SplitLayout::None;
}

int Preview::GetMaxZoomOutFactor() const
{
    if (!m_hasImage)
        return 1;
    return MaxZoomOutFactor(m_filterRect.GetSize(), GetClientSize(), GetFrameThickness(), m_framed,
                            GetSplitLayout());
}

int Preview::GetTitleShift() const
{
    if (!m_framed || m_zoomMode != PreviewZoomMode::Fit)
        return 0;
    return (m_showTitle ? -4 : 0) + (m_showSecondTitle ? -3 : 0);
}

void Preview::UpdateViewSize()
{
    m_viewSize = ViewSize(GetClientSize(), m_framed, m_zoomMode == PreviewZoomMode::Fit, GetFrameThickness(),
                          m_showTitle, m_showSecondTitle, GetSplitLayout());
}

int Preview::FindZoomStep(int num, int den) const
{
    return m_hasImage ? ::FindZoomStep(m_zoomSteps, num, den) : -1;
}

void Preview::SnapZoom(int num, int den)
{
    if (!m_hasImage)
    {
        m_zoomNum = m_zoomDen = 1;
        return;
    }
    const ZoomFraction zoom = ::SnapZoom(m_zoomSteps, num, den, GetFitFactor());
    m_zoomNum = zoom.num;
    m_zoomDen = zoom.den;
}

void Preview::BuildZoomSteps()
{
    m_zoomSteps = ::BuildZoomSteps(GetMaxZoomOutFactor());
    const int num = m_zoomNum, den = m_zoomDen;
    SnapZoom(m_zoomNum, m_zoomDen);
    if (num == m_zoomNum && den == m_zoomDen)
        return;
    SetViewCentre(GetViewCentre(), CentreBoth);
    Rebuild(true);
    Refresh(false);
}

void Preview::SetPrintFactor(int num, int den, double factor)
{
    if (m_zoomMode == PreviewZoomMode::PrintSize && factor > 0)
    {
        m_zoomNum = num;
        m_zoomDen = den;
        m_printFactor = QuantisePrintFactor(m_zoomDen, factor);
    }
    else
        m_printFactor = 1.0;
    if (PreviewSeparator* separator = GetSeparator())
        separator->SetScale(m_printFactor);
}

void Preview::SetZoom(int num, int den, double printScale)
{
    const int oldNum = m_zoomNum, oldDen = m_zoomDen;
    const double oldFactor = m_printFactor;
    const wxRealPoint centre = GetViewCentre();
    SnapZoom(num, den);
    SetPrintFactor(num, den, printScale);
    if (oldNum == m_zoomNum && oldDen == m_zoomDen && oldFactor == m_printFactor)
        return;
    SetViewCentre(centre, CentreBoth);
    Rebuild(true);
    Refresh(false);
}

void Preview::SetZoomMode(PreviewZoomMode mode)
{
    if (mode == m_zoomMode)
        return;
    m_zoomMode = mode;
    UpdateViewSize();
}

void Preview::SetViewCentre(wxRealPoint centre, int flags)
{
    if (!m_hasImage)
        m_visibleRect = wxRect();
    else
    {
        const ViewPlacement place =
            PlaceView(m_filterRect, m_viewSize, m_zoomNum, m_zoomDen, PrintFactorOrZero(), centre, flags);
        m_visibleRect = place.visible;
        m_offset = place.offset;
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
    return ViewCentre(GetPlacement(), m_imageArea.GetSize(), m_zoomNum, m_zoomDen, PrintFactorOrZero());
}

void Preview::LayoutAreas()
{
    const wxSize swap = m_swapButton.IsOk() ? m_swapButton.GetSize() : wxSize(19, 16);
    const AreaLayout layout =
        ::LayoutAreas(GetClientSize(), m_visibleRect.GetSize(), m_viewSize, m_zoomNum, m_zoomDen,
                      PrintFactorOrZero(), GetSplitLayout(), GetTitleShift(), swap);
    m_imageArea = layout.first;
    m_secondArea = layout.second;
    m_swapButtonRect = layout.swapButton;
    if (GetSplitLayout() == SplitLayout::None && m_separatorView)
        if (PreviewSeparator* separator = GetSeparator())
            separator->SetArea(m_imageArea, GetClientSize());
    if (m_loupe)
        m_loupe->OnTrackedViewChanged(this, &m_visibleRect);
    if (m_framed)
    {
        const FramePieces pieces = LayoutFramePieces(GetFrameRect(), GetClientSize());
        std::copy(std::begin(pieces.corners), std::end(pieces.corners), m_framePositions);
        std::copy(std::begin(pieces.strips), std::end(pieces.strips), m_frameStrips);
    }
}

wxRect Preview::GetFrameRect() const
{
    wxRect frame = m_imageArea;
    if (GetSplitLayout() == SplitLayout::SideBySide)
        frame.width += m_secondArea.width + SplitGap;
    else if (GetSplitLayout() == SplitLayout::Stacked)
        frame.height += m_secondArea.height + SplitGap;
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
    const int den = m_zoomDen;
    if (m_zoomMode == PreviewZoomMode::Fit)
        SetZoom(0, 0, 1.0);
    SetViewCentre(centre, CentreBoth);
    Rebuild(m_zoomDen != den);
    Refresh(false);
}

void Preview::SetViewMode(PreviewViewMode mode)
{
    if (mode == m_viewMode)
        return;
    const bool wasSeparator = IsSeparatorView(m_viewMode);
    const bool wasSplit = m_split;
    m_viewMode = mode;
    m_split = IsSplitView(mode);
    if (wasSplit || m_split)
    {
        const wxRealPoint centre = GetViewCentre();
        const int den = m_zoomDen;
        UpdateViewSize();
        if (m_zoomMode == PreviewZoomMode::Fit)
            SetZoom(0, 0, 1.0);
        SetViewCentre(centre, CentreBoth);
        Rebuild(m_zoomDen != den);
    }
    if (m_hasImage)
        m_separatorView = IsSeparatorView(mode);
    PreviewSeparator* separator = GetSeparator();
    if (m_separatorView && separator)
    {
        separator->SetArea(m_imageArea, GetClientSize());
        const int w = m_imageArea.width, h = m_imageArea.height;
        if (mode == PreviewViewMode::SeparatorVertical)
            separator->SetLine(wxPoint(w / 2, 0), wxPoint(w / 2, h));
        else if (mode == PreviewViewMode::SeparatorHorizontal)
            separator->SetLine(wxPoint(w, h / 2), wxPoint(0, h / 2));
        separator->SetFreeMode(mode == PreviewViewMode::SeparatorFree);
    }
    UpdateVisibleTiles();
    if (wasSplit || m_split || wasSeparator)
        Refresh(false);
    else
        RefreshImageArea();
}

void Preview::ToggleSplitOrientation()
{
    m_autoSplit =
        m_autoSplit == PreviewViewMode::SideBySide ? PreviewViewMode::Stacked : PreviewViewMode::SideBySide;
    SetViewMode(m_autoSplit);
    m_viewMode = PreviewViewMode::SplitByShape;
}

void Preview::SetColourView(int colourView)
{
    if (colourView == m_colourView)
        return;
    m_colourView = colourView;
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
    return m_visibleRect;
}

void Preview::SetMarkPoint(wxPoint point, bool centre)
{
    if (point == m_markPoint)
        return;
    m_markPoint = point;
    if (point != wxPoint(-1, -1) && centre)
        CentreOn(wxRealPoint(point.x, point.y), CentreBoth);
    else
        RefreshImageArea();
}

void Preview::RefreshImageArea()
{
    wxRect area = GetFrameRect();
    if (m_zoomMode == PreviewZoomMode::PrintSize)
        area.Inflate(1);
    RefreshRect(area, false);
}

void Preview::RefreshImageRect(const wxRect& r)
{
    const double factor = PrintFactorOrZero();
    wxRect window =
        ImageRectToWindow(r, GetPlacement(), m_zoomNum, m_zoomDen, factor, m_imageArea.GetTopLeft());
    if (window.IsEmpty())
        return;
    RefreshRect(window, true);
    if (m_split)
    {
        if (factor > 0)
            window.Deflate(1);
        window.Offset(m_secondArea.GetTopLeft() - m_imageArea.GetTopLeft());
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
    if (m_tool != PreviewTool::Hand && m_tool != PreviewTool::Arrow)
        return;
    if (m_zoomMode != PreviewZoomMode::Fit)
        ZoomToFit();
    else
        ZoomTo100(imagePoint.x, imagePoint.y);
}

void Preview::ZoomStep(int steps, double x, double y)
{
    int i = FindZoomStep(m_zoomNum, m_zoomDen);
    if (i < 0)
        return;
    i = std::clamp(i + steps, 0, int(m_zoomSteps.size()) - 1);
    const ZoomFraction step = m_zoomSteps[i];
    const PreviewZoomMode mode = m_zoomMode;
    const int num = m_zoomNum, den = m_zoomDen;
    SetZoomMode(step.num == 0 ? PreviewZoomMode::Fit : PreviewZoomMode::Fraction);
    SetZoom(step.num, step.den, 1.0);
    if (num == m_zoomNum && den == m_zoomDen && mode != m_zoomMode)
        Refresh(false);
    CentreOn(wxRealPoint(x, y), CentreBoth);
    NotifyZoom();
}

void Preview::ZoomToRect(wxPoint a, wxPoint b)
{
    const ZoomFraction zoom = ::ZoomForRect(a, b, m_imageArea.GetSize());
    const PreviewZoomMode mode = m_zoomMode;
    const int num = m_zoomNum, den = m_zoomDen;
    SetZoomMode(PreviewZoomMode::Fraction);
    SetZoom(zoom.num, zoom.den, 1.0);
    if (num == m_zoomNum && den == m_zoomDen && mode != m_zoomMode)
        Refresh(false);
    CentreOn(wxRealPoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0), CentreBoth);
    NotifyZoom();
}

wxRealPoint Preview::WindowToImage(wxPoint sideLocal) const
{
    return ::WindowToImage(sideLocal, GetPlacement(), m_zoomNum, m_zoomDen, m_printFactor);
}

void Preview::SetupImage()
{
    const wxSize size =
        m_record ? wxSize(GetRecordImageSize(m_record).width, GetRecordImageSize(m_record).height) : wxSize();
    if (m_hasImage || size.x < 1 || size.y < 1)
        return;
    m_hasImage = true;
    const qorRect filter = GetRecordFilterRect(m_record);
    m_filterRect = wxRect(filter.x, filter.y, filter.width, filter.height);
    m_imageSize = size;
    grid_.SetHasMask(m_maskFilter || m_record->haveMask || m_record->imageCase == 4);
    if (grid_.HasMask() && !m_checkerBrush)
        m_checkerBrush = MakeCheckerBrush();
    m_autoSplit = size.x > size.y ? PreviewViewMode::Stacked : PreviewViewMode::SideBySide;
    if (m_zoomMode == PreviewZoomMode::Fit)
        SetZoom(0, 0, 1.0);
    BuildZoomSteps();
    UpdateViewSize();
    SetViewCentreAt(
        wxPoint(m_filterRect.x + m_filterRect.width / 2, m_filterRect.y + m_filterRect.height / 2),
        CentreBoth);
    Rebuild(true);
    CreateSeparator();
    m_separatorView = IsSeparatorView(m_viewMode);
    Refresh(false);
}

void Preview::ClearImage()
{
    m_hasImage = false;
    m_filterRect = wxRect();
    m_imageSize = wxSize();
    SnapZoom(1, 1);
    SetViewCentreAt(wxPoint(0, 0), CentreBoth);
    m_separatorView = false;
    grid_.SetHasMask(false);
    DeleteSeparator();
    grid_.ReleaseAll();
    SetTitles(wxString(), wxString());
    Refresh(false);
}
