#pragma once

#include <wx/panel.h>

class ScrollBar;
class wxBookCtrlEvent;

// A panel that scrolls one content window vertically with the skinned scroll bar, one pixel per
// unit. The bar shows only while the content's minimum height exceeds the panel; the content
// window then covers the visible height and scrolling moves its children. A notebook
// page-changed event from inside refits the panel.
//
// The scroll arithmetic lives here rather than in the toolkit's scrolled window, which on GTK
// drives its native bar directly.
class ScrollPanel : public wxPanel
{
public:
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                const wxString& name);

    void SetContent(wxWindow* window);
    wxWindow* GetContent() const { return content_; }
    ScrollBar* GetScrollBar() const { return bar_; }

    // Fits the content to its minimum size and updates the scrolling.
    void Refit();
    virtual void OnContentResized(const wxSize& oldSize, const wxSize& newSize);

    // Vertical scroll-bar calls go to the skinned bar; horizontal ones are ignored.
    void SetScrollbar(int orient, int position, int thumb, int range, bool refresh = true) override;
    void SetScrollPos(int orient, int position, bool refresh = true) override;
    int GetScrollPos(int orient) const override;
    int GetScrollThumb(int orient) const override;
    int GetScrollRange(int orient) const override;

    bool Layout() override;

protected:
    ScrollPanel() = default;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    wxSize ContentMinSize() const;
    void LayoutChildren();
    void AdjustScrollbars();
    void ScrollContentTo(int position);

    void OnScroll(wxScrollWinEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnMouseWheel(wxMouseEvent&) {}

    ScrollBar* bar_ = nullptr;
    wxWindow* content_ = nullptr;
    int scrolled_ = 0; // how far the content's children are scrolled up, in pixels

    wxDECLARE_EVENT_TABLE();
};
