#pragma once

#include "preview/PreviewChildObject.h"

#include <cstdint>
#include <wx/region.h>

// The line that divides the image area of a separator view into effect (side 0) and original
// (side 1). Coordinates are area-local display pixels unless said otherwise. Edges run clockwise:
// 0 top, 1 right, 2 bottom, 3 left.
class PreviewSeparator : public PreviewChildObject
{
public:
    // Parts under the pointer.
    enum Part
    {
        PartNone = 0,
        PartLine = 1,
        PartStart = 2,
        PartEnd = 3,
        PartHandle = 4
    };

    PreviewSeparator();
    // A handle size of (-1, -1) makes a separator without handle.
    PreviewSeparator(PreviewChildObjectList* owner, const wxRect& bounds, const wxFont& font,
                     const wxRect& area, const wxSize& clientSize, wxPoint start, wxPoint end, bool freeMode,
                     int handleWidth, int handleHeight);

    void Draw(wxDC& dc, const wxRect& area, const PreviewViewInfo& view, bool isCurrent, bool isHover,
              bool drawAll) override;
    bool HitTest(const wxPoint& point, const PreviewViewInfo& view, bool isCurrent) override;
    void OnLeftDown(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                    bool isCurrent) override;
    void OnRightDown(const wxPoint&, const PreviewViewInfo&, wxWindow*, bool) override {}
    void OnLeftUp(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                  bool isCurrent) override;
    void OnEnter(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                 bool isCurrent) override;
    void OnLeave(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview) override;
    void OnHover(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                 bool isCurrent) override;
    void OnDrag(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview) override;
    bool IsInView(const PreviewViewInfo&) override { return true; }
    wxRect GetRect() override { return wxRect(); }
    wxPoint GetPosition() override;
    void SetPosition(const wxPoint&) override {}
    PreviewChildObject* Clone() override { return nullptr; }

    // area in window coordinates.
    void SetArea(const wxRect& area, const wxSize& clientSize);
    void SetLine(wxPoint start, wxPoint end);
    void SetFreeMode(bool freeMode) { freeMode_ = freeMode; }
    void SetScale(double scale);
    bool HasCrossings() const { return inEdge_ >= 0 && outEdge_ >= 0; }
    // Side 0 shows the effect, side 1 the original.
    wxRegion GetRegion(int side) const;
    void GetHandlePosition(wxPoint* out) const;
    void GetEndPoints(wxPoint* a, wxPoint* b) const;
    int HitPart(wxPoint point) const;
    void Normalise();

    wxPoint GetStart() const { return start_; }
    wxPoint GetEnd() const { return end_; }
    wxRect GetHandleRect() const { return handleRect_; }

    // Where the line from a to b meets the edge from p to q: -1 it enters the area there, +1 it
    // leaves, 0 no crossing.
    static int Intersect(wxPoint p, wxPoint q, wxPoint a, wxPoint b, wxPoint* crossing);

private:
    void ComputeCrossings();
    void ComputeRelative();
    // Whether the whole area lies on side 0 of a line that does not cut it.
    bool AreaOnSide0() const;
    void SetPartCursor(wxWindow* preview, int part);
    void Highlight(bool on);

    bool highlighted_ = false;
    double scale_ = 1.0;
    wxPoint start_, end_;
    double relStart_[2] = {0, 0}, relEnd_[2] = {0, 0};
    wxPoint crossings_[4];
    int32_t crossingDir_[4] = {0, 0, 0, 0};
    int32_t inEdge_ = -1, outEdge_ = -1;
    wxPoint windowCrossings_[4];
    int32_t windowInEdge_ = -1, windowOutEdge_ = -1;
    wxRect handleRect_{-1, -1, -1, -1};
    wxSize handleSize_{-1, -1};
    wxRect area_;
    wxSize clientSize_;
    wxPoint pressPoint_, pressStart_, pressEnd_;
    int32_t part_ = -1;
    int32_t cursorPart_ = -1;
    bool freeMode_ = false;

    wxDECLARE_DYNAMIC_CLASS(PreviewSeparator);
};
