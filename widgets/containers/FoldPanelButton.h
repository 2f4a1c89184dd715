#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/image.h>

class IconItem;

// The caption of one fold-panel area. A click on a foldable caption (down and up inside it) shows
// or hides the area and sends a button event with the caption's id.
class FoldPanelButton : public wxControl
{
public:
    FoldPanelButton();
    // `captionImage`, one pixel wide, gives the caption's background rows; it is not owned and may
    // be null. Skin 0 is the dark look, the only one there is.
    FoldPanelButton(wxWindow* parent, wxWindowID id, const wxString& caption, wxWindow* area, bool foldable,
                    int skin, const wxImage* captionImage);
    ~FoldPanelButton() override;

    void SetExpanded(int value);
    void Toggle() { SetExpanded(expanded_ ? 0 : 1); }
    bool IsExpanded() const { return area_ && area_->IsShown(); }
    wxWindow* GetArea() const { return area_; }
    const wxBitmap& GetCaptionBitmap() const { return captionBitmap_; }

    void SetLabel(const wxString& text) override;
    bool AcceptsFocus() const override { return false; }

    void Draw(wxDC& dc) const;

protected:
    wxSize DoGetBestSize() const override;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void UpdateRects();
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnMouse(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);

    std::unique_ptr<IconItem> textItem_;
    wxBitmap captionBitmap_;
    wxString label_;
    bool pressed_ = false;
    wxRect arrowRect_;
    int expanded_ = 0;
    wxWindow* area_ = nullptr;
    bool foldable_ = false;
    const wxImage* captionImage_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(FoldPanelButton);
    wxDECLARE_EVENT_TABLE();
};
