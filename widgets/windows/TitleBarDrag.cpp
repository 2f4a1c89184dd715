#include "widgets/windows/TitleBarDrag.h"

#include <wx/window.h>

bool TitleBarDrag::HandleMouse(const wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition() + window_->GetClientAreaOrigin();
    if (event.LeftDown() && !dragging_)
    {
        window_->CaptureMouse();
        dragging_ = true;
        start_ = point;
    }
    else if (event.LeftUp() && dragging_)
    {
        if (window_->HasCapture())
            window_->ReleaseMouse();
        dragging_ = false;
        return buttonArea_.Contains(start_) && buttonArea_.Contains(point);
    }
    else if (event.GetEventType() == wxEVT_MOTION && dragging_ && start_.y < titleHeight_ &&
             !buttonArea_.Contains(start_))
    {
        // The point under the pointer stays where it is in the window, so the window follows.
        window_->Move(window_->GetPosition() + (point - start_));
    }
    return false;
}
