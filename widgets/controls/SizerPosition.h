#pragma once

#include <wx/control.h>

// An invisible marker in a sizer: it keeps a size, and when the layout moves it, asks its parent
// to repaint the area it moved across, so that the parent can draw something of that size there.
class SizerPosition : public wxControl
{
public:
    // Horizontal markers take no width in the layout, vertical ones no height.
    SizerPosition(wxWindow* parent, const wxSize& size, bool horizontal);

    wxSize GetStoredSize() const { return stored_; }
    bool AcceptsFocus() const override { return false; }

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void OnPaint(wxPaintEvent& event);

    wxSize stored_;
    bool horizontal_;

    wxDECLARE_EVENT_TABLE();
};

// What the parent repaints when a marker of `stored` size moves from `from` to `to`: the stored size
// at the new place, stretched along the marker's direction over the old place (unless that was
// negative, not placed yet).
wxRect MarkerRepaintRect(const wxPoint& from, const wxPoint& to, const wxSize& stored, bool horizontal);
