#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

// The grip in the corner of a dialog's button row: dragging it resizes a target window.
class SizeButton : public wxControl
{
public:
    // Look 0 is a dark grip, 1 a light one; any other has no picture.
    SizeButton(wxWindow* parent, wxWindowID id, wxWindow* target, int look,
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               const wxString& name = "sizebtn");
    ~SizeButton() override;

    bool AcceptsFocus() const override { return false; }
    void Draw(wxDC& dc);

private:
    void OnMouse(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnPaint(wxPaintEvent& event);

    bool dragging_ = false;
    wxPoint dragStart_;
    wxWindow* target_;
    wxBitmap grip_;

    wxDECLARE_EVENT_TABLE();
};

// The target's size after the pointer moved from `start` to `pointer`: it grows by the difference,
// never below its minimum size nor below 1 × 1.
wxSize GripDraggedSize(const wxSize& current, const wxPoint& start, const wxPoint& pointer,
                       const wxSize& minimum);
