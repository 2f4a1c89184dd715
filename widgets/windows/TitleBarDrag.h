#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>

class wxWindow;

// Moves a borderless top-level window by dragging its title bar. A press anywhere captures the
// mouse; only a press in the title bar, outside the button area, moves the window.
class TitleBarDrag
{
public:
    TitleBarDrag(wxWindow* window, int titleHeight) : window_(window), titleHeight_(titleHeight) {}

    // An area of the title bar that acts as a button rather than a handle.
    void SetButtonArea(const wxRect& area) { buttonArea_ = area; }
    // True when a release ended a press that began and ended on the button area.
    bool HandleMouse(const wxMouseEvent& event);
    // The capture went elsewhere.
    void Stop() { dragging_ = false; }
    bool IsDragging() const { return dragging_; }

private:
    wxWindow* window_;
    int titleHeight_;
    wxRect buttonArea_;
    bool dragging_ = false;
    wxPoint start_;
};
