#pragma once

#include <wx/event.h>

#include "preview/PreviewCodes.h"
#include "preview/PreviewGeometry.h"

class PreviewChildObject;

// What a preview tells its parent: a wxEVT_COMMAND_ENTER command event with the preview's id and
// the code as its integer, handled before the preview goes on. Its payload lives only that long.
enum class PreviewNotifyCode
{
    ZoomChanged = 1,  // a zoom command changed the zoom
    EmptyClick = 2,   // arrow tool: a click on no object that drew no band
    RectSelected = 3, // arrow tool: a band; hand or arrow tool: a Shift-click on an object
    ToolPressed = 4,  // custom tool
    ToolDragged = 5,
    ToolReleased = 6,
    DragCopyWanted = 7, // the first motion of a drag that began with Alt on a control point
    ShiftDragMoved = 8, // a Shift drag of an object
    RightPress = 9,     // a right press that no object takes
    HandReleased = 10,  // hand tool: the left button released
    PanelButton = 11,   // a panel button of the tool panel
};

inline bool IsCustomToolNotify(PreviewNotifyCode code)
{
    return code >= PreviewNotifyCode::ToolPressed && code <= PreviewNotifyCode::ToolReleased;
}

// A typed reading of a notification. Each accessor belongs to the codes named beside it and is
// valid only while the event is handled.
class PreviewNotification
{
public:
    explicit PreviewNotification(const wxCommandEvent& event) : event_(event) {}

    PreviewNotifyCode Code() const { return static_cast<PreviewNotifyCode>(event_.GetInt()); }

    // ZoomChanged: the zoom mode and fraction after the change.
    PreviewZoomMode ZoomMode() const { return static_cast<PreviewZoomMode>(event_.GetExtraLong()); }
    ZoomFraction Zoom() const { return *static_cast<const ZoomFraction*>(event_.GetClientData()); }

    // RectSelected: the rectangle in image pixels (a band's corners included; a Shift-click's
    // 1 x 1 at the object's position) and the modifiers held at the press (Alt, Shift).
    wxRect Rect() const { return *static_cast<const wxRect*>(event_.GetClientData()); }
    bool HeldAtPress(PreviewModifier modifier) const
    {
        return HasModifier(static_cast<int>(event_.GetExtraLong()), modifier);
    }

    // The custom tool's codes and RightPress: whether the pointer was on an image side, and its
    // point in image pixels. ShiftDragMoved: the offset from the press in image pixels.
    bool OnImage() const { return event_.GetExtraLong() != 0; }
    wxPoint Point() const { return *static_cast<const wxPoint*>(event_.GetClientData()); }
    // The custom tool's codes: the tool's name.
    wxString ToolName() const { return event_.GetString(); }

    // DragCopyWanted: the dragged object; the receiver may put a copy there, which is dragged instead.
    PreviewChildObject*& DragSlot() const
    {
        return *static_cast<PreviewChildObject**>(event_.GetClientData());
    }

private:
    const wxCommandEvent& event_;
};
