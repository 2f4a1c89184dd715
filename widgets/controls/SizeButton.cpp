/*
 * Resizes another window by dragging a small picture in a corner. The constructor picks the
 * picture from `look` and pins the control to its size. A left press captures the mouse and
 * records where it landed. Each motion while dragging sets the target's size through
 * GripDraggedSize. A left release, or a lost capture, ends the drag. Painting only blits the
 * picture at the origin.
 */
#include "widgets/controls/SizeButton.h"

#include <algorithm>

#include <wx/dcclient.h>

#include "widgets/art/size_grip_dark_20x20.xpm"
#include "widgets/art/size_grip_light_14x13.xpm"

wxBEGIN_EVENT_TABLE(SizeButton, wxControl) EVT_MOUSE_EVENTS(SizeButton::OnMouse)
    EVT_MOUSE_CAPTURE_LOST(SizeButton::OnMouseCaptureLost) EVT_PAINT(SizeButton::OnPaint) wxEND_EVENT_TABLE()

        wxSize GripDraggedSize(const wxSize& current, const wxPoint& start, const wxPoint& pointer,
                               const wxSize& minimum)
{
    // Example: current 200×100, press at (5,5), pointer now at (15,2) gives 210×97; with minimum
    // 220×50 the result is 220×97.
    const wxSize grown = current + wxSize(pointer.x - start.x, pointer.y - start.y);
    // A minimum of -1 on an axis (wxDefaultSize, no minimum set) leaves only the floor of 1 in
    // force.
    return wxSize(std::max({grown.x, minimum.x, 1}), std::max({grown.y, minimum.y, 1}));
}

SizeButton::SizeButton(wxWindow* parent, wxWindowID id, wxWindow* target, int look, const wxPoint& position,
                       const wxSize& size, const wxString& name)
    : wxControl(parent, id, position, size, wxBORDER_NONE, wxDefaultValidator, name), target_(target)
{
    if (look == 0)
        grip_ = wxBitmap(size_grip_dark_20x20_xpm);
    else if (look == 1)
        grip_ = wxBitmap(size_grip_light_14x13_xpm);
    // Looks other than 0 and 1 leave grip_ invalid, so the control takes a 0×0 size.
    const wxSize gripSize = grip_.IsOk() ? grip_.GetSize() : wxSize(0, 0);
    SetInitialSize(gripSize);
    // Minimum and maximum both equal the picture, so a sizer cannot stretch or squash the grip.
    SetSizeHints(gripSize, gripSize);
    SetCursor(wxCursor(wxCURSOR_SIZENWSE));
}

SizeButton::~SizeButton()
{
    // A drag still in progress holds the mouse, so it is let go before the window goes away.
    if (HasCapture())
        ReleaseMouse();
}

void SizeButton::OnMouse(wxMouseEvent& event)
{
    if (event.LeftDown() && !dragging_)
    {
        // Capture keeps motion and the release arriving here after the pointer leaves the small
        // grip.
        CaptureMouse();
        dragging_ = true;
        dragStart_ = event.GetPosition();
    }
    else if (event.LeftUp() && dragging_)
    {
        if (HasCapture())
            ReleaseMouse();
        dragging_ = false;
    }
    else if (event.GetEventType() == wxEVT_MOTION && dragging_ && target_)
    {
        // The grip moves with the target's corner, so the offset from the press is each step's growth.
        const wxSize minimum = target_->GetMinSize();
        // Each step starts from the target's current size, not the size it had at the press. A
        // null target makes motion do nothing.
        target_->SetSize(GripDraggedSize(target_->GetSize(), dragStart_, event.GetPosition(), minimum));
    }
}

void SizeButton::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // The toolkit took the mouse away, so the drag stops without a release, and later motion no
    // longer resizes the target.
    dragging_ = false;
}

void SizeButton::Draw(wxDC& dc)
{
    if (grip_.IsOk())
        dc.DrawBitmap(grip_, 0, 0, false);
}

void SizeButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Draw(dc);
}
