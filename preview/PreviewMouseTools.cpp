/*
 * Routes the preview window's mouse events to a hand, arrow, zoom or custom tool, and keeps the
 * pointer state they share: capture, left-button state, the press point and its side, the hovered
 * and current child objects, the rubber band and the wheel remainder. OnMouse updates that state
 * and recomputes the active tool through PickActiveTool. DispatchToTool then sends the event to
 * PointerTool, ZoomTool or CustomTool, which hit-test the separator, objects and image area, set
 * the cursor, and forward enter, hover, press, drag and release to the objects or notify the
 * parent. The press point, its side and the modifiers at press are stored at left-down before the
 * event is dispatched. OnObjectChanged and ForgetObject clear the stored object pointers when
 * objects go.
 */
#include "preview/PreviewMouseTools.h"

#include "preview/Preview.h"
#include "preview/PreviewChildEvent.h"

#include <wx/dcclient.h>

#include "preview/Navigator.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObject.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewMouseRules.h"
#include "preview/PreviewSeparator.h"

#include "preview/art/cursor_band_down_16.xpm"
#include "preview/art/cursor_band_up_16.xpm"
#include "preview/art/cursor_hand_closed_16.xpm"
#include "preview/art/cursor_hand_open_16.xpm"
#include "preview/art/cursor_zoom_in_16.xpm"
#include "preview/art/cursor_zoom_out_16.xpm"

using enum PreviewTool;

namespace
{

// Flags of CentreOn: keep the view inside the image and follow with the navigator.
constexpr int CentreFlags = 0x900;

// The pointer in the window's coordinates. Before the window is on the screen the toolkit cannot
// translate, and the pointer cannot be over it anyway.
wxPoint PointerPosition(const wxWindow& window)
{
    // (-1,-1) lies left of and above the client area, and it is the same "no point" value
    // LoupePoint and TellLoupe use.
    if (!window.IsShownOnScreen())
        return wxPoint(-1, -1);
    return window.ScreenToClient(wxGetMousePosition());
}

} // namespace

PreviewMouseTools::PreviewMouseTools(Preview& preview) : preview_(preview), viewport_(preview.Viewport()) {}

void PreviewMouseTools::SetTool(PreviewTool tool)
{
    // SetActiveTool(0) recomputes the tool as if no modifier were held and replays a motion at the
    // pointer, so the cursor and hover match the new tool at once.
    tool_ = tool;
    SetActiveTool(0);
}

void PreviewMouseTools::SetCustomTool(const wxString& name, const char* const* picture,
                                      const char* const* pictureOutside, int hotX, int hotY, int hotXOutside,
                                      int hotYOutside)
{
    // A negative coordinate on either axis resets both hot-spot coordinates to 6. The outside hot
    // spot, when negative, falls back to the inside one.
    if (hotX < 0 || hotY < 0)
        hotX = hotY = 6;
    if (hotXOutside < 0 || hotYOutside < 0)
    {
        hotXOutside = hotX;
        hotYOutside = hotY;
    }
    customCursor_ = PreviewChildObject::MakeCursor(picture, hotX, hotY);
    // Without an outside picture, the standard cursor is shown off the image.
    customCursorOutside_ = pictureOutside
                               ? PreviewChildObject::MakeCursor(pictureOutside, hotXOutside, hotYOutside)
                               : *wxSTANDARD_CURSOR;
    customToolName_ = name;
    // Object is a value SetCursorId's switch draws nothing for. Storing it means the next request
    // for Custom or CustomOutside is not skipped as unchanged, so the new pictures take effect.
    cursorId_ = PreviewCursor::Object;
    // A selected None or CustomOrArrow becomes CustomOrArrow, which shows Arrow while fitting; any
    // other selection becomes Custom.
    SetTool(tool_ == PreviewTool::None || tool_ == PreviewTool::CustomOrArrow ? PreviewTool::CustomOrArrow
                                                                              : PreviewTool::Custom);
}

void PreviewMouseTools::OnObjectChanged(PreviewChildEventType type, PreviewChildObject* child, int flags)
{
    using enum PreviewChildEventType;
    // An object added while the button is held takes the press at once.
    if (type == Added && pointer_.captured && !pointer_.hoverObject && child)
    {
        // The added object gets the stored press point, so it acts as if it were pressed where the
        // button went down. The last argument tells whether any object is current.
        pointer_.hoverObject = child;
        child->OnLeftDown(PressPointLocal(), viewport_.GetViewInfo(flags), &preview_,
                          pointer_.currentObject != nullptr);
    }
    if (type == Removed && child == pointer_.hoverObject)
    {
        // Removing the hovered object in the middle of a left press ends the drag and drops
        // capture, so later motion and release are not sent to it.
        if (pointer_.leftDown)
        {
            pointer_.captured = pointer_.leftDown = false;
            if (preview_.HasCapture())
                preview_.ReleaseMouse();
        }
        pointer_.hoverObject = nullptr;
        preview_.UnsetToolTip();
    }
    if (type == Removed && child == pointer_.currentObject)
        pointer_.currentObject = nullptr;
    // Selection keeps a current object only when it is the hovered one; selecting anything else
    // clears the current object.
    if (type == Selected)
        pointer_.currentObject = child == pointer_.hoverObject ? child : nullptr;
}

void PreviewMouseTools::ForgetObject(const PreviewChildObject* object)
{
    // Clears the stored pointers without calling OnLeave, unlike LeaveHover.
    if (object == pointer_.hoverObject)
        pointer_.hoverObject = nullptr;
    if (object == pointer_.currentObject)
        pointer_.currentObject = nullptr;
}

int PreviewMouseTools::MouseMask(const wxMouseEvent& event) const
{
    using enum PreviewModifier;
    // Alt, Shift and Control come from the event. Space comes from keyState_, which SetKeyState
    // stores, because a wxMouseEvent carries no Space state.
    return (event.AltDown() ? ModifierBit(Alt) : 0) | (event.ShiftDown() ? ModifierBit(Shift) : 0) |
           (event.ControlDown() ? ModifierBit(Control) : 0) | (keyState_ & ModifierBit(Space));
}

wxPoint PreviewMouseTools::ToSideLocal(const wxPoint& windowPoint) const
{
    // During capture every point is taken relative to the side pressed. A drag that crosses into
    // the other side of a split view therefore keeps the coordinates of the pressed side, which
    // may fall outside it.
    const bool first = pointer_.captured ? pointer_.pressOnFirstSide : viewport_.OnFirstSide(windowPoint);
    return windowPoint - viewport_.SideOrigin(first);
}

wxPoint PreviewMouseTools::PressPointLocal() const
{
    // Uses the side stored at press, so it is stable even after the view changes what lies under
    // the press point.
    return pointer_.pressPoint - viewport_.SideOrigin(pointer_.pressOnFirstSide);
}

wxPoint PreviewMouseTools::ImagePointAt(const wxPoint& windowPoint) const
{
    return viewport_.ImagePointOf(ToSideLocal(windowPoint));
}

void PreviewMouseTools::SetActiveTool(int mask)
{
    const PreviewTool before = activeTool_;
    // The current active tool is passed in so that PickActiveTool can keep it while captured.
    activeTool_ = PickActiveTool(tool_, activeTool_, viewport_.GetZoomMode() == PreviewZoomMode::Fit, mask,
                                 pointer_.captured);
    const wxPoint pointer = PointerPosition(preview_);
    // A change of tool ends the hover first, so the object hears OnLeave before the new tool
    // hit-tests.
    if (activeTool_ != before && pointer_.hoverObject)
    {
        pointer_.hoverObject->OnLeave(ToSideLocal(pointer), viewport_.GetViewInfo(mask), &preview_);
        pointer_.hoverObject = nullptr;
    }
    // Cursor and hover follow the new tool at once, unless an object keeps the pointer while a
    // modifier of its own is held.
    if (!(pointer_.hoverObject &&
          (HasModifier(mask, PreviewModifier::Shift) || HasModifier(mask, PreviewModifier::Control))))
        DispatchToTool(wxEVT_MOTION, pointer, mask);
}

void PreviewMouseTools::SetKeyState(int mask)
{
    // Any key change drops the partial wheel rotation.
    keyState_ = mask;
    wheelRemainder_ = 0;
    SetActiveTool(mask);
    // The loupe receives the same mask so its tool follows the same keys.
    if (loupe_)
        loupe_->SetActiveTool(mask);
}

void PreviewMouseTools::RefreshPointer()
{
    // Recomputes the tool without modifiers and replays a motion at the pointer. The loupe then
    // receives the image point, or (-1,-1) when the pointer is off the image.
    SetActiveTool(0);
    const wxPoint pointer = PointerPosition(preview_);
    const wxPoint loupe = loupe_ ? LoupePoint(pointer) : wxPoint(-1, -1);
    DispatchToTool(wxEVT_MOTION, pointer, 0);
    if (loupe_)
        TellLoupe(loupe);
}

wxPoint PreviewMouseTools::LoupePoint(const wxPoint& windowPoint) const
{
    // Gives (-1,-1) anywhere but over the image area, so the loupe gets no image point over the
    // margin, the window or the swap button.
    return HitTestArea(windowPoint) == PreviewPart::Image ? ImagePointAt(windowPoint) : wxPoint(-1, -1);
}

void PreviewMouseTools::TellLoupe(wxPoint point)
{
    if (loupe_)
        loupe_->OnPreviewPointer(&preview_, &point);
}

void PreviewMouseTools::OnMouse(wxMouseEvent& event)
{
    const int mask = MouseMask(event);
    const wxPoint position = event.GetPosition();
    const wxEventType type = event.GetEventType();
    // inside is false on leaving. Otherwise it is true only within the client size, which motion
    // under capture can leave.
    if (type == wxEVT_ENTER_WINDOW || type == wxEVT_LEAVE_WINDOW || type == wxEVT_MOTION)
        pointer_.inside = type != wxEVT_LEAVE_WINDOW && wxRect(preview_.GetClientSize()).Contains(position);
    // SetActiveTool runs while still uncaptured, so the modifiers held now choose the tool that
    // the drag keeps. The press point, its side, the view centre and Alt/Shift are stored before
    // dispatch, because the tools read them through PressPointLocal, Pan and ObjectTakesPress.
    if (type == wxEVT_LEFT_DOWN && !pointer_.captured)
    {
        SetActiveTool(mask);
        pointer_.pressPoint = position;
        pointer_.pressOnFirstSide = viewport_.OnFirstSide(position);
        pressCentre_ = viewport_.GetViewCentre();
        altAtPress_ = event.AltDown();
        shiftAtPress_ = event.ShiftDown();
        // Capture is taken only when the window does not already hold it.
        if (!preview_.HasCapture())
            preview_.CaptureMouse();
        pointer_.captured = pointer_.leftDown = true;
        DispatchToTool(type, position, mask);
    }
    else if (type == wxEVT_LEFT_UP && pointer_.captured)
    {
        // The tool sees the release while still captured, so ToSideLocal keeps the pressed side.
        // Only afterwards is capture dropped, the tool recomputed under the current keys, and a
        // motion replayed so the cursor and hover fit the pointer again.
        DispatchToTool(type, position, mask);
        if (preview_.HasCapture())
            preview_.ReleaseMouse();
        pointer_.captured = pointer_.leftDown = false;
        SetActiveTool(mask);
        DispatchToTool(wxEVT_MOTION, position, mask);
        if (loupe_)
            TellLoupe(LoupePoint(position));
    }

    if (type == wxEVT_RIGHT_DOWN && !pointer_.captured)
    {
        RightPress(position, mask);
        // Skip lets other handlers see the right press as well.
        event.Skip();
    }
    else if (type == wxEVT_RIGHT_UP && pointer_.captured)
    {
        // Right release only drops capture; leftDown is already false after RightPress.
        if (preview_.HasCapture())
            preview_.ReleaseMouse();
        pointer_.captured = false;
    }
    else if (type == wxEVT_MOTION)
    {
        // During a left drag the tool stays as pressed. Otherwise each motion rechecks the
        // modifiers, including under a right-press capture, where PickActiveTool only lets the
        // tool change back.
        if (!pointer_.leftDown)
            SetActiveTool(mask);
        // While captured, only the custom tool keeps feeding the loupe.
        const bool tellLoupe = loupe_ && (!pointer_.captured || activeTool_ == Custom);
        const wxPoint loupe = tellLoupe ? LoupePoint(position) : wxPoint(-1, -1);
        DispatchToTool(type, position, mask);
        if (tellLoupe)
            TellLoupe(loupe);
    }
    else if (type == wxEVT_ENTER_WINDOW)
    {
        // Entering the window repaints it unless a left drag is in progress.
        if (!pointer_.leftDown)
            preview_.Refresh(false);
    }
    else if (type == wxEVT_LEAVE_WINDOW)
    {
        if (!pointer_.leftDown)
        {
            // A leave during a left drag is ignored, so capture carries the drag on outside the
            // window.
            TellLoupe(wxPoint(-1, -1));
            if (pointer_.hoverObject)
            {
                pointer_.hoverObject->OnLeave(ToSideLocal(position), viewport_.GetViewInfo(mask), &preview_);
                pointer_.hoverObject = nullptr;
            }
            preview_.Refresh(false);
        }
    }
    else if (type == wxEVT_LEFT_DCLICK)
    {
        // The margin around the picture is no place to zoom at.
        if (HitTestArea(position) == PreviewPart::Image)
            ToggleFitAt(ImagePointAt(position));
    }
    else if (type == wxEVT_MOUSEWHEEL)
        Wheel(event);
    else
        event.Skip();
}

bool PreviewMouseTools::HandShowsOriginal() const
{
    // True only while the left button is held on no object with the hand active.
    return pointer_.leftDown && !pointer_.hoverObject && activeTool_ == PreviewTool::Hand;
}

void PreviewMouseTools::ToggleFitAt(wxPoint imagePoint)
{
    // Only a selected hand or arrow toggles, whatever tool is active. Any zoom mode other than fit
    // goes to fit, and fit goes to ZoomTo100 at the clicked image point.
    if (tool_ != PreviewTool::Hand && tool_ != PreviewTool::Arrow)
        return;
    if (viewport_.GetZoomMode() != PreviewZoomMode::Fit)
        preview_.ZoomToFit();
    else
        preview_.ZoomTo100(imagePoint.x, imagePoint.y);
}

void PreviewMouseTools::Wheel(wxMouseEvent& event)
{
    if (!viewport_.CanPan())
    {
        // An image that fits leaves the wheel to the windows around it.
        event.ResumePropagation(65);
        event.Skip();
        return;
    }
    // wheelRemainder_ gathers rotations smaller than one delta until they make a whole step; zero
    // steps changes nothing.
    const int steps = TakeWheelSteps(wheelRemainder_, event.GetWheelRotation(), event.GetWheelDelta());
    if (steps == 0)
        return;
    // Shift is read from this event, so it changes the speed of this step only.
    const double speed = WheelSpeed(viewport_.GetZoomNum(), viewport_.GetZoomDen(), event.ShiftDown());
    wxRealPoint centre = viewport_.GetViewCentre();
    // Control scrolls horizontally, otherwise the wheel scrolls vertically. A positive rotation
    // moves the centre left or up: at num 1, den 1, without Shift, one step lowers centre.y by 3.
    if (event.ControlDown())
        centre.x -= steps * speed;
    else
        centre.y -= steps * speed;
    preview_.CentreOn(centre, CentreFlags);
}

void PreviewMouseTools::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The hovered object is released at the press point and keeps its hover. cursorId_ is reset to
    // Object so the next cursor request is not skipped as unchanged.
    if (pointer_.hoverObject)
        pointer_.hoverObject->OnLeftUp(PressPointLocal(), viewport_.GetViewInfo(0), &preview_,
                                       pointer_.hoverObject == pointer_.currentObject);
    cursorId_ = PreviewCursor::Object;
    pointer_.captured = pointer_.leftDown = false;
}

void PreviewMouseTools::RightPress(const wxPoint& position, int mask)
{
    const PreviewViewInfo info = viewport_.GetViewInfo(mask);
    // HitTestObjects also sets hoverObject, to null when nothing is hit. A press on an object goes
    // to the tool without capture.
    if (HitTestObjects(ToSideLocal(position), info) == PreviewPart::Object)
    {
        DispatchToTool(wxEVT_RIGHT_DOWN, position, mask);
        return;
    }
    const bool onImage = HitTestArea(position) == PreviewPart::Image;
    wxPoint point = ImagePointAt(position);
    // Elsewhere the window captures with leftDown false, so motion is not treated as a left drag.
    // The parent gets 1 when the press is on the image, or 0 otherwise, together with the image
    // point.
    if (!preview_.HasCapture())
        preview_.CaptureMouse();
    pointer_.captured = true;
    pointer_.leftDown = false;
    preview_.Notify(PreviewNotifyCode::RightPress, onImage ? 1 : 0, &point);
}

PreviewPart PreviewMouseTools::HitTestSeparator(const wxPoint& sideLocal, const PreviewViewInfo& info)
{
    // Outside a separator view, hoverObject is left as it is. Otherwise it becomes the separator
    // on a hit and null on a miss.
    if (!viewport_.IsSeparatorView())
        return PreviewPart::Outside;
    PreviewSeparator* separator = preview_.GetSeparator();
    if (separator && separator->HitTest(sideLocal, info, separator == pointer_.currentObject))
    {
        pointer_.hoverObject = separator;
        return PreviewPart::Separator;
    }
    pointer_.hoverObject = nullptr;
    return PreviewPart::Outside;
}

PreviewPart PreviewMouseTools::HitTestObjects(const wxPoint& sideLocal, const PreviewViewInfo& info)
{
    // The last hit is the topmost drawn.
    PreviewChildObject* hit = nullptr;
    // Lists are walked in order and each later hit replaces an earlier one. hoverObject is
    // overwritten even when nothing is hit.
    for (PreviewChildObjectList* list : preview_.GetObjectLists())
        for (PreviewChildObject* child : *list)
            if (child->IsVisible() && child->HitTest(sideLocal, info, child == pointer_.currentObject))
                hit = child;
    pointer_.hoverObject = hit;
    return hit ? PreviewPart::Object : PreviewPart::Outside;
}

PreviewPart PreviewMouseTools::HitTestArea(const wxPoint& windowPoint) const
{
    return viewport_.HitTestArea(windowPoint, preview_.GetClientRect());
}

PreviewPart PreviewMouseTools::PartAt(const wxPoint& windowPoint, const PreviewViewInfo& info)
{
    const wxPoint local = ToSideLocal(windowPoint);
    // The separator wins over objects, and objects win over the area. After PartAt, hoverObject is
    // always the separator, the object hit, or null, because the object test overwrites it
    // whenever the separator test returns Outside.
    if (const PreviewPart part = HitTestSeparator(local, info); part != PreviewPart::Outside)
        return part;
    if (const PreviewPart part = HitTestObjects(local, info); part != PreviewPart::Outside)
        return part;
    return HitTestArea(windowPoint);
}

void PreviewMouseTools::SetCursorId(PreviewCursor id)
{
    // An unchanged id is skipped, so no cursor is rebuilt on each motion.
    if (id == cursorId_)
        return;
    cursorId_ = id;
    switch (id)
    {
    case PreviewCursor::Arrow:
        preview_.SetCursor(*wxSTANDARD_CURSOR);
        break;
    case PreviewCursor::HandOpen:
        preview_.SetCursor(PreviewChildObject::MakeCursor(cursor_hand_open_16_xpm, 5, 6));
        break;
    case PreviewCursor::HandClosed:
        preview_.SetCursor(PreviewChildObject::MakeCursor(cursor_hand_closed_16_xpm, 3, 2));
        break;
    case PreviewCursor::BandFalling:
        preview_.SetCursor(PreviewChildObject::MakeCursor(cursor_band_down_16_xpm, 7, 7));
        break;
    case PreviewCursor::BandRising:
        preview_.SetCursor(PreviewChildObject::MakeCursor(cursor_band_up_16_xpm, 7, 7));
        break;
    case PreviewCursor::ZoomIn:
        preview_.SetCursor(PreviewChildObject::MakeCursor(cursor_zoom_in_16_xpm, 5, 5));
        break;
    case PreviewCursor::ZoomOut:
        preview_.SetCursor(PreviewChildObject::MakeCursor(cursor_zoom_out_16_xpm, 5, 5));
        break;
    case PreviewCursor::Custom:
        preview_.SetCursor(customCursor_);
        break;
    case PreviewCursor::CustomOutside:
        preview_.SetCursor(customCursorOutside_);
        break;
    default:
        break; // an object owns the cursor
    }
}

void PreviewMouseTools::UpdateRubberBand(const wxPoint& windowPoint)
{
    // The band is clamped to the size of the image area for either side.
    const RubberBand band =
        MakeRubberBand(PressPointLocal(), ToSideLocal(windowPoint), viewport_.GetImageArea().GetSize());
    // The refreshed area is the union of the old and new band, so the old outline is erased. It is
    // in side-local coordinates until it is shifted by the top-left of the pressed side's area.
    wxRect changed = pointer_.rubberRect.Union(band.rect);
    pointer_.rubberRect = band.rect;
    // A positive sign means both axes run the same way, which gives the falling cursor; a negative
    // sign gives the rising one.
    SetCursorId(band.sign > 0 ? PreviewCursor::BandFalling : PreviewCursor::BandRising);
    changed.Offset(
        (pointer_.pressOnFirstSide ? viewport_.GetImageArea() : viewport_.GetSecondArea()).GetTopLeft());
    preview_.RefreshRect(changed, false);
}

void PreviewMouseTools::DispatchToTool(wxEventType type, const wxPoint& windowPoint, int mask)
{
    // Tools other than these four ignore the event.
    switch (activeTool_)
    {
    case Hand:
    case Arrow:
        PointerTool(type, windowPoint, mask);
        break;
    case ZoomIn:
    case ZoomOut:
        ZoomTool(type, windowPoint, mask);
        break;
    case Custom:
        CustomTool(type, windowPoint, mask);
        break;
    default:
        break;
    }
}

bool PreviewMouseTools::ObjectTakesPress() const
{
    // Reads the modifiers stored at the last left press. The object takes the press unless Shift
    // was held without Alt, and a separator always takes it. For example, Shift alone on a control
    // point gives false.
    return !shiftAtPress_ || altAtPress_ || dynamic_cast<PreviewSeparator*>(pointer_.hoverObject);
}

void PreviewMouseTools::UpdateSwapHover(PreviewPart part)
{
    // Only a split view has a swap button. Its rectangle is repainted only when the hover flips.
    if (!viewport_.IsSplit())
        return;
    const bool hover = part == PreviewPart::SwapButton;
    if (hover != pointer_.swapButtonHover)
    {
        pointer_.swapButtonHover = hover;
        preview_.RefreshRect(viewport_.GetSwapButtonRect(), false);
    }
}

// Hover motion of the hand and the arrow: cursor by part, and the objects entered and left.
void PreviewMouseTools::PointerHover(const wxPoint& local, const wxPoint& windowPoint,
                                     const PreviewViewInfo& info)
{
    // previous is read before PartAt, which rewrites hoverObject. The old object hears OnLeave
    // before the new one gets OnEnter, and an unchanged object gets OnHover.
    PreviewChildObject* previous = pointer_.hoverObject;
    const PreviewPart part = PartAt(windowPoint, info);
    UpdateSwapHover(part);
    if (pointer_.hoverObject != previous && previous)
        previous->OnLeave(local, info, &preview_);
    switch (part)
    {
    case PreviewPart::Image:
        // The open hand shows only when the view can pan; otherwise the arrow shows.
        SetCursorId(activeTool_ == Hand && viewport_.CanPan() ? PreviewCursor::HandOpen
                                                              : PreviewCursor::Arrow);
        break;
    case PreviewPart::Object:
    case PreviewPart::Separator:
        SetCursorId(PreviewCursor::Object);
        if (pointer_.hoverObject == previous)
            pointer_.hoverObject->OnHover(local, info, &preview_,
                                          pointer_.hoverObject == pointer_.currentObject);
        else
            pointer_.hoverObject->OnEnter(local, info, &preview_,
                                          pointer_.hoverObject == pointer_.currentObject);
        break;
    case PreviewPart::Window:
        SetCursorId(PreviewCursor::Arrow);
        break;
    default:
        break;
    }
}

void PreviewMouseTools::DragObject(const wxPoint& local, const wxPoint& windowPoint,
                                   const PreviewViewInfo& info)
{
    // The copy is requested once per drag, on the first motion, since the flag is then cleared.
    // The slot goes by address so the parent can replace it.
    if (dragCopyPending_)
    {
        // The parent may put a copy into the slot; the copy is then dragged from the press.
        PreviewChildObject* slot = pointer_.hoverObject;
        preview_.Notify(PreviewNotifyCode::DragCopyWanted, 0, &slot);
        if (slot && slot != pointer_.hoverObject)
        {
            pointer_.hoverObject->OnLeave(local, info, &preview_);
            pointer_.hoverObject = slot;
            const wxPoint press = PressPointLocal();
            slot->OnEnter(press, info, &preview_, false);
            slot->OnLeftDown(press, info, &preview_, false);
        }
        dragCopyPending_ = false;
    }
    // Without the object taking the press, the parent gets the drag offset in whole image pixels
    // instead. For example, 10 window pixels right at num 2, den 1 report 5.
    if (ObjectTakesPress())
        pointer_.hoverObject->OnDrag(local, info, &preview_);
    else
    {
        wxPoint offset =
            ImageOffsetOf(windowPoint - pointer_.pressPoint, viewport_.GetZoomNum(), viewport_.GetZoomDen());
        preview_.Notify(PreviewNotifyCode::ShiftDragMoved, 0, &offset);
        preview_.Refresh(false);
    }
}

void PreviewMouseTools::PressOnObject(const wxPoint& local, const PreviewViewInfo& info)
{
    // Uses the same test as the release path, so an object that took the press also gets OnLeftUp.
    if (ObjectTakesPress())
    {
        SetCursorId(PreviewCursor::Object);
        pointer_.hoverObject->OnLeftDown(local, info, &preview_,
                                         pointer_.hoverObject == pointer_.currentObject);
        return;
    }
    // Shift-click: the parent hears of a one-pixel rectangle at the object.
    wxRect rect(pointer_.hoverObject->GetPosition(), wxSize(1, 1));
    // The current object is cleared and the parent is told the Shift bit.
    pointer_.currentObject = nullptr;
    preview_.Notify(PreviewNotifyCode::RectSelected, ModifierBit(PreviewModifier::Shift), &rect);
    preview_.Refresh(false);
}

// The hand and the arrow: they differ in what a press and a drag on the bare image do.
void PreviewMouseTools::PointerTool(wxEventType type, const wxPoint& windowPoint, int mask)
{
    const wxPoint local = ToSideLocal(windowPoint);
    const PreviewViewInfo info = viewport_.GetViewInfo(mask);
    const bool hand = activeTool_ == Hand;
    if (type == wxEVT_LEFT_DOWN)
    {
        // PartAt sets hoverObject for the press, and the drag and release branches read it.
        switch (PartAt(windowPoint, info))
        {
        case PreviewPart::Image:
            if (hand)
            {
                if (viewport_.GetViewMode() == PreviewViewMode::Effect)
                {
                    preview_.UpdateVisibleTiles();
                    preview_.RefreshImageArea();
                }
                SetCursorId(viewport_.CanPan() ? PreviewCursor::HandClosed : PreviewCursor::Arrow);
            }
            break;
        case PreviewPart::Separator:
            SetCursorId(PreviewCursor::Object);
            pointer_.hoverObject->OnLeftDown(local, info, &preview_,
                                             pointer_.hoverObject == pointer_.currentObject);
            break;
        case PreviewPart::Object:
            PressOnObject(local, info);
            break;
        case PreviewPart::Window:
            if (hand)
                SetCursorId(PreviewCursor::Arrow);
            break;
        case PreviewPart::SwapButton:
            preview_.ToggleSplitOrientation();
            break;
        default:
            break;
        }
        // The arrow starts each press with no band; the hand never draws one.
        if (!hand)
            pointer_.rubberBand = false;
        // A copy is pending only for an Alt-press on a generic control point, never on a
        // separator. DragObject then asks the parent on the first motion.
        dragCopyPending_ = altAtPress_ && pointer_.hoverObject &&
                           !dynamic_cast<PreviewSeparator*>(pointer_.hoverObject) &&
                           dynamic_cast<PreviewChildGenericControlPoint*>(pointer_.hoverObject);
    }
    else if (type == wxEVT_LEFT_UP)
    {
        // An arrow release on bare space clears the current object. Without a band it is an empty
        // click. With a band, both corners become image points and the parent gets the ordered
        // rect plus the Alt/Shift bits held at press.
        if (!pointer_.hoverObject && !hand)
        {
            pointer_.currentObject = nullptr;
            if (!pointer_.rubberBand)
                preview_.Notify(PreviewNotifyCode::EmptyClick);
            else
            {
                const wxPoint a = viewport_.ImagePointOf(PressPointLocal());
                const wxPoint b = ImagePointAt(windowPoint);
                wxRect rect(wxPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                            wxPoint(std::max(a.x, b.x), std::max(a.y, b.y)));
                preview_.Notify(PreviewNotifyCode::RectSelected,
                                (altAtPress_ ? ModifierBit(PreviewModifier::Alt) : 0) |
                                    (shiftAtPress_ ? ModifierBit(PreviewModifier::Shift) : 0),
                                &rect);
            }
            preview_.Refresh(false);
        }
        else if (!pointer_.hoverObject && viewport_.GetViewMode() == PreviewViewMode::Effect)
            preview_.RefreshImageArea();
        // The release reaches the object only if ObjectTakesPress let it take the press.
        if (pointer_.hoverObject && ObjectTakesPress())
            pointer_.hoverObject->OnLeftUp(local, info, &preview_,
                                           pointer_.hoverObject == pointer_.currentObject);
        // The hand always reports its release, even after pressing an object.
        if (hand)
            preview_.Notify(PreviewNotifyCode::HandReleased);
        else
            pointer_.rubberBand = false;
    }
    else if (type == wxEVT_RIGHT_DOWN)
    {
        // Re-hit-tests at the right press. An object under a hit separator gets nothing, and
        // neither does one when Shift or Alt was held at the last left press.
        if (HitTestSeparator(local, info) == PreviewPart::Outside &&
            HitTestObjects(local, info) == PreviewPart::Object && !shiftAtPress_ && !altAtPress_)
        {
            SetCursorId(PreviewCursor::Object);
            pointer_.hoverObject->OnRightDown(local, info, &preview_,
                                              pointer_.hoverObject == pointer_.currentObject);
        }
    }
    else if (type == wxEVT_MOTION)
    {
        // Without the button held this is hover. Otherwise an arrow band grows, a pressed object
        // is dragged, or, only if the press landed on the image, the hand pans or the arrow starts
        // a band once past the threshold.
        if (!pointer_.leftDown)
            PointerHover(local, windowPoint, info);
        else if (!hand && pointer_.rubberBand)
            UpdateRubberBand(windowPoint);
        else if (pointer_.hoverObject)
            DragObject(local, windowPoint, info);
        else if (HitTestArea(pointer_.pressPoint) == PreviewPart::Image)
        {
            if (hand)
                Pan(windowPoint);
            else if (BandStarts(pointer_.pressPoint, windowPoint))
                StartBand(local);
        }
    }
}

void PreviewMouseTools::StartBand(const wxPoint& local)
{
    pointer_.rubberBand = true;
    const wxPoint press = PressPointLocal();
    // This first rect is not clamped and is not painted. The next motion replaces it through
    // UpdateRubberBand.
    pointer_.rubberRect = wxRect(wxPoint(std::min(local.x, press.x), std::min(local.y, press.y)),
                                 wxPoint(std::max(local.x, press.x), std::max(local.y, press.y)));
}

void PreviewMouseTools::Pan(const wxPoint& windowPoint)
{
    // The whole offset since the press is applied to the centre saved at press, so each motion
    // sets the view absolutely.
    preview_.CentreOn(viewport_.PanCentre(pressCentre_, windowPoint - pointer_.pressPoint), CentreFlags);
}

void PreviewMouseTools::ZoomTool(wxEventType type, const wxPoint& windowPoint, int mask)
{
    const wxPoint local = ToSideLocal(windowPoint);
    const PreviewViewInfo info = viewport_.GetViewInfo(mask);
    const PreviewPart area = HitTestArea(windowPoint);
    if (type == wxEVT_LEFT_DOWN)
    {
        pointer_.rubberBand = false;
        if (area == PreviewPart::SwapButton)
            preview_.ToggleSplitOrientation();
    }
    else if (type == wxEVT_LEFT_UP)
    {
        // A zoom release clears the hover without OnLeave.
        pointer_.hoverObject = nullptr;
        // A drawn band acts even when it ends off the image.
        if (area == PreviewPart::Image || pointer_.rubberBand)
        {
            const wxPoint press = PressPointLocal();
            // Only a ZoomIn band without Alt zooms to the rect. Everything else takes one step at
            // the band's middle or the release point, with the direction reversed by Alt: ZoomOut
            // with Alt steps +1.
            if (pointer_.rubberBand && !altAtPress_ && activeTool_ == ZoomIn)
            {
                const wxRealPoint a = viewport_.WindowToImage(press), b = viewport_.WindowToImage(local);
                preview_.ZoomToRect(wxPoint(static_cast<int>(a.x), static_cast<int>(a.y)),
                                    wxPoint(static_cast<int>(b.x), static_cast<int>(b.y)));
            }
            else
            {
                const wxPoint centre =
                    pointer_.rubberBand ? wxPoint((local.x + press.x) / 2, (local.y + press.y) / 2) : local;
                int direction = activeTool_ == ZoomIn ? 1 : -1;
                if (altAtPress_)
                    direction = -direction;
                const wxRealPoint image = viewport_.WindowToImage(centre);
                preview_.ZoomStep(direction, image.x, image.y);
            }
        }
        else if (area == PreviewPart::Window)
            SetCursorId(PreviewCursor::Arrow);
        pointer_.rubberBand = false;
    }
    else if (type == wxEVT_MOTION)
    {
        if (pointer_.rubberBand)
            UpdateRubberBand(windowPoint);
        else if (pointer_.leftDown)
        {
            // Alt at press never starts a band, and neither does a press off the image.
            if (!altAtPress_ && HitTestArea(pointer_.pressPoint) == PreviewPart::Image &&
                BandStarts(pointer_.pressPoint, windowPoint))
                StartBand(local);
        }
        else
        {
            LeaveHover(local, info);
            UpdateSwapHover(area);
            const bool alt = HasModifier(mask, PreviewModifier::Alt);
            // The cursor shows the effective direction: Alt turns ZoomIn into the zoom-out cursor
            // and ZoomOut into the zoom-in cursor.
            if (area == PreviewPart::Image)
                SetCursorId((alt && activeTool_ == ZoomIn) || (!alt && activeTool_ == ZoomOut)
                                ? PreviewCursor::ZoomOut
                                : PreviewCursor::ZoomIn);
            else if (area == PreviewPart::Window)
                SetCursorId(PreviewCursor::Arrow);
        }
    }
}

void PreviewMouseTools::LeaveHover(const wxPoint& local, const PreviewViewInfo& info)
{
    if (!pointer_.hoverObject)
        return;
    PreviewChildObject* previous = pointer_.hoverObject;
    // hoverObject is cleared before OnLeave, so anything the object triggers from OnLeave already
    // sees no hover.
    pointer_.hoverObject = nullptr;
    previous->OnLeave(local, info, &preview_);
}

void PreviewMouseTools::CustomTool(wxEventType type, const wxPoint& windowPoint, int mask)
{
    const wxPoint local = ToSideLocal(windowPoint);
    const PreviewViewInfo info = viewport_.GetViewInfo(mask);
    const PreviewPart area = HitTestArea(windowPoint);
    // The parent receives the print-size image point, truncated, for every custom event.
    wxPoint point =
        PrintImagePointOf(local, viewport_.GetOffset(), viewport_.GetZoomNum(), viewport_.GetZoomDen(),
                          viewport_.GetPrintFactor(), viewport_.GetVisibleRect().GetTopLeft());
    const long onImage = area == PreviewPart::Image ? 1 : 0;
    if (type == wxEVT_LEFT_DOWN)
    {
        // A press drops any hover. An object set during the press, as OnObjectChanged does for an
        // added one, then receives the drag and release.
        LeaveHover(local, info);
        if (area == PreviewPart::SwapButton)
            preview_.ToggleSplitOrientation();
        preview_.Notify(PreviewNotifyCode::ToolPressed, onImage, &point, customToolName_);
        pointer_.rubberBand = false;
    }
    else if (type == wxEVT_LEFT_UP)
    {
        if (pointer_.hoverObject)
            pointer_.hoverObject->OnLeftUp(local, info, &preview_, true);
        preview_.Notify(PreviewNotifyCode::ToolReleased, onImage, &point, customToolName_);
        pointer_.rubberBand = false;
    }
    else if (type == wxEVT_MOTION && pointer_.leftDown)
    {
        if (pointer_.hoverObject)
            pointer_.hoverObject->OnDrag(local, info, &preview_);
        preview_.Notify(PreviewNotifyCode::ToolDragged, onImage, &point, customToolName_);
        pointer_.rubberBand = false;
    }
    else if (type == wxEVT_MOTION)
    {
        LeaveHover(local, info);
        UpdateSwapHover(area);
        // Off the image, including the margin and window, the outside cursor is shown.
        SetCursorId(area == PreviewPart::Image ? PreviewCursor::Custom : PreviewCursor::CustomOutside);
    }
}
