#pragma once

#include <wx/colour.h>

#include "preview/PreviewChildObject.h"

// The navigator's view rectangle: the part of the image that the main preview shows, drawn over
// the navigator's whole-image preview with a veil outside it. Dragging it, or pressing beside it,
// reports updates that the navigator turns into scrolls of the main preview.
class PreviewChildNavigatorRect : public PreviewChildObject
{
public:
    PreviewChildNavigatorRect() = default;
    // Adds itself to the owner.
    PreviewChildNavigatorRect(PreviewChildObjectList* owner, const wxRect& initial, const wxFont& font,
                              const wxRect& viewRect, const wxRect& bounds, const wxColour& colour);

    void Draw(wxDC& dc, const wxRect& area, const PreviewViewInfo& view, bool isCurrent, bool isHover,
              bool drawAll) override;
    // Takes every press in the navigator's preview.
    bool HitTest(const wxPoint&, const PreviewViewInfo&, bool) override { return true; }
    void OnLeftDown(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                    bool isCurrent) override;
    void OnRightDown(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                     bool isCurrent) override;
    void OnLeftUp(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                  bool isCurrent) override;
    void OnEnter(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                 bool isCurrent) override;
    void OnLeave(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview) override;
    void OnHover(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                 bool isCurrent) override;
    void OnDrag(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview) override;
    bool IsInView(const PreviewViewInfo&) override { return true; }
    wxRect GetRect() override { return imageRect_; }
    wxPoint GetPosition() override { return imageRect_.GetTopLeft(); }
    // Moves the rectangle without a report.
    void SetPosition(const wxPoint& position) override { imageRect_.SetPosition(position); }
    PreviewChildObject* Clone() override { return nullptr; }

    // The image area under the veil; reports an update when it changed.
    void SetBounds(const wxRect& bounds);
    // The main preview's visible rectangle; reports an update when it changed.
    void SetViewRect(const wxRect& rect);
    int GetPart() const { return part_; }

private:
    // 1 on or inside the rectangle (grown by a pixel), 2 beside it.
    int PartAt(const wxPoint& point, const PreviewViewInfo& view) const;
    void MoveTo(const wxPoint& topLeft, const PreviewViewInfo& view, bool modified);
    void UpdateCursor(wxWindow* preview, int part);

    wxRect imageRect_;
    wxRect bounds_;
    wxPoint pressPoint_;
    wxRect rectAtPress_;
    int part_ = -1;
    int cursorPart_ = -1;
    wxColour colour_;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(PreviewChildNavigatorRect);
};

// The window rectangle of an image rectangle in a view, both corners included: a partly shown
// image pixel counts whole.
wxRect NavigatorWindowRect(const wxRect& image, const PreviewViewInfo& view);
// A top-left for a rectangle of `size` kept inside the filter rectangle; a rectangle wider or
// higher than it ends at its far edge.
wxPoint ClampNavigatorRect(wxPoint topLeft, const wxSize& size, const wxRect& filter);
