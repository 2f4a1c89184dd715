#pragma once

#include <optional>
#include <vector>
#include <wx/gdicmn.h>

#include "preview/PreviewCodes.h"
#include "preview/PreviewGeometry.h"
#include "preview/PreviewViewInfo.h"

// What lies under a window point; the mouse tools add the objects and the separator.
enum class PreviewPart
{
    Outside = 0,
    Window = 1, // the client outside the image areas
    Image = 2,
    Object = 3,
    Separator = 4,
    SwapButton = 6,
};

// What part of the image a preview shows and where: the zoom and its steps, the visible
// rectangle, the image areas of the window and the view mode that divides it. Plain arithmetic
// on the sizes the window hands in; it needs no display. The preview adds what follows a change
// (blocks, repaints, the separator, the loupe).
class PreviewViewport
{
public:
    PreviewViewport(PreviewViewMode viewMode, PreviewZoomMode zoomMode, bool framed);

    // The image's filter rectangle and size; an image of at least one pixel each way is shown.
    void SetImage(const wxRect& filterRect, wxSize imageSize);
    void ClearImage();
    bool HasImage() const { return hasImage_; }
    wxRect GetFilterRect() const { return filterRect_; }
    wxSize GetImageSize() const { return imageSize_; }

    // What the frame skin and titles take from the window; read by the next layout.
    void SetSkinSizes(wxSize frameThickness, wxSize swapButton);
    void SetTitlesShown(bool title, bool secondTitle);
    bool ShowsTitle() const { return showTitle_; }
    bool IsFramed() const { return framed_; }

    // Zoom. SetZoom and BuildZoomSteps tell whether the fraction or print factor changed.
    void UpdateViewSize(wxSize client);
    bool BuildZoomSteps(wxSize client);
    int FindZoomStep(int num, int den) const;
    void SnapZoom(int num, int den);
    bool SetZoom(int num, int den, double printScale);
    // Whether the mode changed; the view size then follows.
    bool SetZoomMode(PreviewZoomMode mode, wxSize client);
    // The step `steps` away from the current zoom; none when the zoom is not on the list.
    std::optional<ZoomFraction> ZoomStepFrom(int steps) const;
    int GetZoomNum() const { return zoomNum_; }
    int GetZoomDen() const { return zoomDen_; }
    double GetPrintFactor() const { return printFactor_; }
    double PrintFactorOrZero() const { return zoomMode_ == PreviewZoomMode::PrintSize ? printFactor_ : 0; }
    PreviewZoomMode GetZoomMode() const { return zoomMode_; }
    const std::vector<ZoomFraction>& GetZoomSteps() const { return zoomSteps_; }

    // View placement; both lay the areas out again.
    void SetViewCentre(wxRealPoint centre, int flags, wxSize client);
    void SetViewCentreAt(wxPoint point, int flags, wxSize client);
    wxRealPoint GetViewCentre() const;
    // The centre after the pointer moved by `delta` window pixels from a press at `pressCentre`.
    wxRealPoint PanCentre(wxRealPoint pressCentre, wxPoint delta) const;
    void LayoutAreas(wxSize client);
    wxRect GetVisibleRect() const { return visibleRect_; }
    wxPoint GetOffset() const { return offset_; }
    wxRect GetImageArea() const { return imageArea_; }
    wxRect GetSecondArea() const { return secondArea_; }
    wxRect GetSwapButtonRect() const { return swapButtonRect_; }
    // The image areas with the split gap between them.
    wxRect GetFrameRect() const;
    bool CanPan() const;
    PreviewViewInfo GetViewInfo(int flags) const;

    // View mode. The separator view follows the mode only while an image is shown, and only
    // when FollowSeparatorView is called: the layout before it still sees the old one.
    void SetViewMode(PreviewViewMode mode);
    void FollowSeparatorView();
    // Flips the orientation of SplitByShape and returns it.
    PreviewViewMode ToggleAutoSplit();
    PreviewViewMode GetViewMode() const { return viewMode_; }
    PreviewViewMode GetAutoSplit() const { return autoSplit_; }
    SplitLayout GetSplitLayout() const;
    bool IsSplit() const { return split_; }
    bool IsSeparatorView() const { return separatorView_; }

    // Window and image points. Side-local points are relative to an image area's top-left.
    bool OnFirstSide(const wxPoint& windowPoint) const;
    wxPoint SideOrigin(bool first) const { return (first ? imageArea_ : secondArea_).GetTopLeft(); }
    wxRealPoint WindowToImage(wxPoint sideLocal) const;
    wxPoint ImagePointOf(wxPoint sideLocal) const;
    // The window rectangle of the first side that shows an image rectangle; empty when not visible.
    wxRect ImageRectToWindow(const wxRect& image) const;
    // Image, SwapButton (split views only), Window or Outside.
    PreviewPart HitTestArea(const wxPoint& windowPoint, const wxRect& client) const;

private:
    int GetFitFactor() const;
    int GetMaxZoomOutFactor(wxSize client) const;
    int GetTitleShift() const;
    void SetPrintFactor(int num, int den, double factor);
    ViewPlacement GetPlacement() const { return {visibleRect_, offset_}; }

    wxRect filterRect_;
    wxSize imageSize_;
    bool hasImage_ = false;
    bool framed_;
    wxSize frameThickness_{0, 0};
    wxSize swapButtonSize_{19, 16};
    bool showTitle_ = false, showSecondTitle_ = false;
    wxSize viewSize_;
    wxRect imageArea_, secondArea_, swapButtonRect_;
    wxPoint offset_;
    wxRect visibleRect_;
    int zoomNum_ = 1, zoomDen_ = 1;
    double printFactor_ = 1.0;
    PreviewZoomMode zoomMode_;
    std::vector<ZoomFraction> zoomSteps_;
    PreviewViewMode viewMode_;
    bool split_;
    PreviewViewMode autoSplit_ = PreviewViewMode::SideBySide; // the orientation of SplitByShape
    bool separatorView_ = false;
};
