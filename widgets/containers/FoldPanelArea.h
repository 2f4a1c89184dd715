#pragma once

#include <wx/panel.h>

// The dark recessed frame around one content window of a fold panel, with margins.
class FoldPanelArea : public wxPanel
{
public:
    FoldPanelArea() = default;
    // Skin 0 is the dark look, the only one there is.
    FoldPanelArea(wxWindow* parent, wxWindow* content, int top, int left, int right, int bottom, int skin);

    wxWindow* GetContent() const { return content_; }
    bool AcceptsFocus() const override;
    bool AcceptsFocusFromKeyboard() const override;

    void Draw(wxDC& dc) const;

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnMouseWheel(wxMouseEvent& event) { event.Skip(); }

    wxWindow* content_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(FoldPanelArea);
    wxDECLARE_EVENT_TABLE();
};
