#pragma once

#include <array>

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/image.h>

#include "widgets/containers/ScrollThumb.h"
#include "widgets/controls/KeptThemeAttributes.h"

// The pictures of a scroll-bar skin, one per visual state: normal, hover, pressed. Middle pieces
// are one pixel high and stretched column by column.
struct ScrollBarSkin
{
    using States = std::array<wxBitmap, 3>;
    using Rows = std::array<wxImage, 3>;

    int topMargin = 0;
    int bottomMargin = 0;
    int thumbInset = 0;
    States trackTop, trackBottom, thumbTop, thumbGrip, thumbBottom;
    Rows trackMiddle, thumbMiddle;
};

// The owner-drawn vertical scroll bar. It keeps a position, a visible amount and a range in
// units and reports the user's drags and track clicks to its parent as window-scroll events
// (thumb track while dragging, thumb release otherwise), processed at once.
class ScrollBar : public wxControl
{
public:
    enum Part
    {
        Outside = 0,
        Bar = 1,
        Track = 2,
        Thumb = 3
    };

    using wxControl::SetScrollbar;
    void SetScrollbar(int position, int visible, int range, bool refresh);
    void SetThumbPosition(int position, bool refresh);
    int GetThumbPosition() const { return position_; }
    int GetThumbSize() const { return visible_; }
    int GetRange() const { return range_; }
    const ScrollThumb& GetThumb() const { return thumb_; }

    bool AcceptsFocusFromKeyboard() const override { return false; }

    // Draws the whole bar as it looks now.
    void Draw(wxDC& dc) const;

    // The theme's colours and font, looked up once per theme.
    wxVisualAttributes GetDefaultAttributes() const override { return themeAttributes_.Get(); }

protected:
    explicit ScrollBar(const ScrollBarSkin& skin);
    bool Create(wxWindow* parent, wxWindowID id, int range, int visible, const wxPoint& pos,
                const wxSize& size);
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    ScrollBarMetrics Metrics() const;
    void UpdateThumb();
    Part HitPart(const wxPoint& point) const;
    void UpdateHover(const wxPoint& point);
    void MoveThumb(int thumbPos, wxEventType type);
    void SetThumbState(int state);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnMouse(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);

    ScrollBarSkin skin_;
    int range_ = 0;
    int visible_ = 0;
    int position_ = 0;
    ScrollThumb thumb_;
    bool pressed_ = false;
    Part pressPart_ = Outside;
    wxPoint pressPoint_;
    int thumbPosAtPress_ = 0;
    int thumbState_ = 0; // 0 normal, 1 hover, 2 dragging
    KeptThemeAttributes themeAttributes_{*this};

    wxDECLARE_EVENT_TABLE();
};
