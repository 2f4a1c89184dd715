// The preview under the mouse: which tool is in force, how each event reaches the tool, the
// on-image objects and the separator, the cursors, the band, wheel panning, and the notifications
// to the parent.
#include "preview/Preview.h"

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
    if (!window.IsShownOnScreen())
        return wxPoint(-1, -1);
    return window.ScreenToClient(wxGetMousePosition());
}

} // namespace

// Alt, Shift and Control come from the event itself, while Space comes only from keyState_, since
// a mouse event does not carry it.
int Preview::MouseMask(const wxMouseEvent& event) const
{
    using enum PreviewModifier;
    return (event.AltDown() ? ModifierBit(Alt) : 0) | (event.ShiftDown() ? ModifierBit(Shift) : 0) |
           (event.ControlDown() ? ModifierBit(Control) : 0) | (keyState_ & ModifierBit(Space));
}

// While the mouse is captured, the side chosen at the press is kept, so a drag that crosses into
// the other area stays in the pressed area's coordinates, even when they are negative or past its
// size.
wxPoint Preview::ToSideLocal(const wxPoint& windowPoint) const
{
    const bool first = captured_ ? pressOnFirstSide_ : viewport_.OnFirstSide(windowPoint);
    return windowPoint - viewport_.SideOrigin(first);
}

wxPoint Preview::PressPointLocal() const
{
    return pressPoint_ - viewport_.SideOrigin(pressOnFirstSide_);
}

wxPoint Preview::ImagePointAt(const wxPoint& windowPoint) const
{
    return viewport_.ImagePointOf(ToSideLocal(windowPoint));
}

// PickActiveTool works from the chosen tool, the current one, fit mode, the modifiers and the
// capture state. A change of tool makes the hovered object hear OnLeave first, so that it does not
// keep a hover that belongs to the old tool.
void Preview::SetActiveTool(int mask)
{
    const PreviewTool before = activeTool_;
    activeTool_ = PickActiveTool(tool_, activeTool_, viewport_.GetZoomMode() == PreviewZoomMode::Fit, mask, captured_);
    const wxPoint pointer = PointerPosition(*this);
    if (activeTool_ != before && hoverObject_)
    {
        hoverObject_->OnLeave(ToSideLocal(pointer), GetViewInfo(mask), this);
        hoverObject_ = nullptr;
    }
    // Cursor and hover follow the new tool at once, unless an object keeps the pointer while a
    // modifier of its own is held.
    if (!(hoverObject_ &&
          (HasModifier(mask, PreviewModifier::Shift) || HasModifier(mask, PreviewModifier::Control))))
        DispatchToTool(wxEVT_MOTION, pointer, mask);
}

// Resetting wheelRemainder_ keeps wheel rotation collected under the old modifiers from counting
// under the new ones; the loupe gets the same modifier mask.
void Preview::SetKeyState(int mask)
{
    keyState_ = mask;
    wheelRemainder_ = 0;
    SetActiveTool(mask);
    if (loupe_)
        loupe_->SetActiveTool(mask);
}

// Picks the tool with no modifiers and replays a motion at the pointer. The loupe point is taken
// before that motion is dispatched and sent after it.
void Preview::RefreshPointer()
{
    SetActiveTool(0);
    const wxPoint pointer = PointerPosition(*this);
    const wxPoint loupe = loupe_ ? LoupePoint(pointer) : wxPoint(-1, -1);
    DispatchToTool(wxEVT_MOTION, pointer, 0);
    if (loupe_)
        TellLoupe(loupe);
}

// A point off the picture, in the margin or on the swap button, is reported as (-1, -1).
wxPoint Preview::LoupePoint(const wxPoint& windowPoint) const
{
    return HitTestArea(windowPoint) == PreviewPart::Image ? ImagePointAt(windowPoint) : wxPoint(-1, -1);
}

void Preview::TellLoupe(wxPoint point)
{
    if (loupe_)
        loupe_->OnPreviewPointer(this, &point);
}

// Left presses and releases are handled in the first chain. They then fall through the second
// chain to its final else and are also skipped. A left press while a right press holds the capture
// is not handled here.
void Preview::OnMouse(wxMouseEvent& event)
{
    const int mask = MouseMask(event);
    const wxPoint position = event.GetPosition();
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN && !captured_)
    {
        SetActiveTool(mask);
        // The press state is recorded before the tool hears the press, because tools read
        // pressPoint_ and pressOnFirstSide_ through PressPointLocal.
        pressPoint_ = position;
        pressOnFirstSide_ = viewport_.OnFirstSide(position);
        pressCentre_ = GetViewCentre();
        altAtPress_ = event.AltDown();
        shiftAtPress_ = event.ShiftDown();
        if (!HasCapture())
            CaptureMouse();
        captured_ = leftDown_ = true;
        DispatchToTool(type, position, mask);
    }
    else if (type == wxEVT_LEFT_UP && captured_)
    {
        // The tool hears the release while captured_ is still set, so ToSideLocal keeps the
        // pressed side. Afterwards the tool is picked again and a motion at the release point
        // updates the hover state and the cursor.
        DispatchToTool(type, position, mask);
        if (HasCapture())
            ReleaseMouse();
        captured_ = leftDown_ = false;
        SetActiveTool(mask);
        DispatchToTool(wxEVT_MOTION, position, mask);
        if (loupe_)
            TellLoupe(LoupePoint(position));
    }

    if (type == wxEVT_RIGHT_DOWN && !captured_)
    {
        // Skipping lets the right press go on to other handlers after RightPress has run.
        RightPress(position, mask);
        event.Skip();
    }
    else if (type == wxEVT_RIGHT_UP && captured_)
    {
        // Ends the capture that RightPress took.
        if (HasCapture())
            ReleaseMouse();
        captured_ = false;
    }
    else if (type == wxEVT_MOTION)
    {
        // During a left drag the tool stays the one picked at the press.
        if (!leftDown_)
            SetActiveTool(mask);
        // While captured, the loupe follows only the custom tool. The loupe point is taken before
        // the tool handles the motion.
        const bool tellLoupe = loupe_ && (!captured_ || activeTool_ == Custom);
        const wxPoint loupe = tellLoupe ? LoupePoint(position) : wxPoint(-1, -1);
        DispatchToTool(type, position, mask);
        if (tellLoupe)
            TellLoupe(loupe);
    }
    else if (type == wxEVT_ENTER_WINDOW)
    {
        if (!leftDown_)
            Refresh(false);
    }
    else if (type == wxEVT_LEAVE_WINDOW)
    {
        if (!leftDown_)
        {
            // (-1, -1) tells the loupe that the pointer is off the picture.
            TellLoupe(wxPoint(-1, -1));
            if (hoverObject_)
            {
                hoverObject_->OnLeave(ToSideLocal(position), GetViewInfo(mask), this);
                hoverObject_ = nullptr;
            }
            Refresh(false);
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

void Preview::Wheel(wxMouseEvent& event)
{
    if (!viewport_.CanPan())
    {
        // An image that fits leaves the wheel to the windows around it.
        event.ResumePropagation(65);
        event.Skip();
        return;
    }
    // TakeWheelSteps turns the rotation and wheelRemainder_ into whole steps; a rotation too small
    // for a step leaves the view where it is.
    const int steps = TakeWheelSteps(wheelRemainder_, event.GetWheelRotation(), event.GetWheelDelta());
    if (steps == 0)
        return;
    // Control pans horizontally and any other wheel pans vertically. A positive rotation moves the
    // centre towards the image's top or left, by a speed that depends on the zoom and on Shift.
    const double speed = WheelSpeed(viewport_.GetZoomNum(), viewport_.GetZoomDen(), event.ShiftDown());
    wxRealPoint centre = GetViewCentre();
    if (event.ControlDown())
        centre.x -= steps * speed;
    else
        centre.y -= steps * speed;
    CentreOn(centre, CentreFlags);
}

void Preview::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // An object whose press is cut short gets OnLeftUp at the press point, as though the button
    // had been released there.
    if (hoverObject_)
        hoverObject_->OnLeftUp(PressPointLocal(), GetViewInfo(0), this, hoverObject_ == currentObject_);
    // cursorId_ is set without SetCursor, so the next SetCursorId call to any other cursor is not
    // skipped as unchanged.
    cursorId_ = PreviewCursor::Object;
    captured_ = leftDown_ = false;
}

void Preview::RightPress(const wxPoint& position, int mask)
{
    // A press on an object goes to the tool's right-press handling. Anywhere else the preview
    // takes the capture without a left drag, and the parent gets the image point with 1 when the
    // press is on the picture and 0 when it is not.
    const PreviewViewInfo info = GetViewInfo(mask);
    if (HitTestObjects(ToSideLocal(position), info) == PreviewPart::Object)
    {
        DispatchToTool(wxEVT_RIGHT_DOWN, position, mask);
        return;
    }
    const bool onImage = HitTestArea(position) == PreviewPart::Image;
    wxPoint point = ImagePointAt(position);
    if (!HasCapture())
        CaptureMouse();
    captured_ = true;
    leftDown_ = false;
    Notify(PreviewNotifyCode::RightPress, onImage ? 1 : 0, &point);
}

// In a separator view, hoverObject_ becomes the separator on a hit and null on a miss; outside a
// separator view it is left untouched.
PreviewPart Preview::HitTestSeparator(const wxPoint& sideLocal, const PreviewViewInfo& info)
{
    if (!viewport_.IsSeparatorView())
        return PreviewPart::Outside;
    PreviewSeparator* separator = GetSeparator();
    if (separator && separator->HitTest(sideLocal, info, separator == currentObject_))
    {
        hoverObject_ = separator;
        return PreviewPart::Separator;
    }
    hoverObject_ = nullptr;
    return PreviewPart::Outside;
}

// This always overwrites hoverObject_, with null when nothing is hit.
PreviewPart Preview::HitTestObjects(const wxPoint& sideLocal, const PreviewViewInfo& info)
{
    // The last hit is the topmost drawn.
    PreviewChildObject* hit = nullptr;
    for (PreviewChildObjectList* list : objectLists_)
        for (PreviewChildObject* child : *list)
            if (child->IsVisible() && child->HitTest(sideLocal, info, child == currentObject_))
                hit = child;
    hoverObject_ = hit;
    return hit ? PreviewPart::Object : PreviewPart::Outside;
}

PreviewPart Preview::HitTestArea(const wxPoint& windowPoint) const
{
    return viewport_.HitTestArea(windowPoint, GetClientRect());
}

// The separator is tested first and wins over the objects. Because of the hit tests' side effects,
// hoverObject_ afterwards holds the separator, the topmost object hit, or null.
PreviewPart Preview::PartAt(const wxPoint& windowPoint, const PreviewViewInfo& info)
{
    const wxPoint local = ToSideLocal(windowPoint);
    if (const PreviewPart part = HitTestSeparator(local, info); part != PreviewPart::Outside)
        return part;
    if (const PreviewPart part = HitTestObjects(local, info); part != PreviewPart::Outside)
        return part;
    return HitTestArea(windowPoint);
}

void Preview::SetCursorId(PreviewCursor id)
{
    // An unchanged id returns at once, so the cursor is not set again on every motion.
    if (id == cursorId_)
        return;
    cursorId_ = id;
    switch (id)
    {
    case PreviewCursor::Arrow:
        SetCursor(*wxSTANDARD_CURSOR);
        break;
    case PreviewCursor::HandOpen:
        SetCursor(PreviewChildObject::MakeCursor(cursor_hand_open_16_xpm, 5, 6));
        break;
    case PreviewCursor::HandClosed:
        SetCursor(PreviewChildObject::MakeCursor(cursor_hand_closed_16_xpm, 3, 2));
        break;
    case PreviewCursor::BandFalling:
        SetCursor(PreviewChildObject::MakeCursor(cursor_band_down_16_xpm, 7, 7));
        break;
    case PreviewCursor::BandRising:
        SetCursor(PreviewChildObject::MakeCursor(cursor_band_up_16_xpm, 7, 7));
        break;
    case PreviewCursor::ZoomIn:
        SetCursor(PreviewChildObject::MakeCursor(cursor_zoom_in_16_xpm, 5, 5));
        break;
    case PreviewCursor::ZoomOut:
        SetCursor(PreviewChildObject::MakeCursor(cursor_zoom_out_16_xpm, 5, 5));
        break;
    case PreviewCursor::Custom:
        SetCursor(customCursor_);
        break;
    case PreviewCursor::CustomOutside:
        SetCursor(customCursorOutside_);
        break;
    default:
        break; // an object owns the cursor
    }
}

void Preview::UpdateRubberBand(const wxPoint& windowPoint)
{
    // The refreshed rectangle is the union of the old band and the new one, so the old outline is
    // erased; it is then moved from side-local coordinates to the window by the origin of the
    // pressed side's area.
    const RubberBand band = MakeRubberBand(PressPointLocal(), ToSideLocal(windowPoint), viewport_.GetImageArea().GetSize());
    wxRect changed = rubberRect_.Union(band.rect);
    rubberRect_ = band.rect;
    SetCursorId(band.sign > 0 ? PreviewCursor::BandFalling : PreviewCursor::BandRising);
    changed.Offset((pressOnFirstSide_ ? viewport_.GetImageArea() : viewport_.GetSecondArea()).GetTopLeft());
    RefreshRect(changed, false);
}

void Preview::Notify(PreviewNotifyCode code, long extra, void* clientData, const wxString& text)
{
    // The code goes in the event's int and the extra value in its long. ProcessEvent handles the
    // event before returning, so the parent is done with a client-data pointer to a caller's local
    // before Notify returns.
    wxCommandEvent event(wxEVT_COMMAND_ENTER, GetId());
    event.SetEventObject(this);
    event.SetInt(static_cast<int>(code));
    event.SetExtraLong(extra);
    event.SetClientData(clientData); // valid only during this call
    event.SetString(text);
    GetEventHandler()->ProcessEvent(event);
}

void Preview::DispatchToTool(wxEventType type, const wxPoint& windowPoint, int mask)
{
    // Hand and Arrow share PointerTool; a tool with no case here ignores every event.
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

bool Preview::ObjectTakesPress() const
{
    // The object takes the press unless Shift was held without Alt at the press; the separator
    // always takes it. A Shift-only press is left to the parent as a selection or a shift-drag.
    return !shiftAtPress_ || altAtPress_ || dynamic_cast<PreviewSeparator*>(hoverObject_);
}

void Preview::UpdateSwapHover(PreviewPart part)
{
    if (!viewport_.IsSplit())
        return;
    // The swap button is redrawn only when its hover state changes.
    const bool hover = part == PreviewPart::SwapButton;
    if (hover != swapButtonHover_)
    {
        swapButtonHover_ = hover;
        RefreshRect(viewport_.GetSwapButtonRect(), false);
    }
}

// Hover motion of the hand and the arrow: cursor by part, and the objects entered and left.
void Preview::PointerHover(const wxPoint& local, const wxPoint& windowPoint, const PreviewViewInfo& info)
{
    // previous is saved because PartAt overwrites hoverObject_. The old object hears OnLeave only
    // when another object, or none, is now under the pointer.
    PreviewChildObject* previous = hoverObject_;
    const PreviewPart part = PartAt(windowPoint, info);
    UpdateSwapHover(part);
    if (hoverObject_ != previous && previous)
        previous->OnLeave(local, info, this);
    switch (part)
    {
    case PreviewPart::Image:
        // The open hand is shown only when the view can pan.
        SetCursorId(activeTool_ == Hand && viewport_.CanPan() ? PreviewCursor::HandOpen : PreviewCursor::Arrow);
        break;
    case PreviewPart::Object:
    case PreviewPart::Separator:
        SetCursorId(PreviewCursor::Object);
        if (hoverObject_ == previous)
            hoverObject_->OnHover(local, info, this, hoverObject_ == currentObject_);
        else
            hoverObject_->OnEnter(local, info, this, hoverObject_ == currentObject_);
        break;
    case PreviewPart::Window:
        SetCursorId(PreviewCursor::Arrow);
        break;
    default:
        break;
    }
}

void Preview::DragObject(const wxPoint& local, const wxPoint& windowPoint, const PreviewViewInfo& info)
{
    if (dragCopyPending_)
    {
        // The parent may put a copy into the slot; the copy is then dragged from the press.
        PreviewChildObject* slot = hoverObject_;
        Notify(PreviewNotifyCode::DragCopyWanted, 0, &slot);
        if (slot && slot != hoverObject_)
        {
            hoverObject_->OnLeave(local, info, this);
            hoverObject_ = slot;
            const wxPoint press = PressPointLocal();
            slot->OnEnter(press, info, this, false);
            slot->OnLeftDown(press, info, this, false);
        }
        dragCopyPending_ = false;
    }
    if (ObjectTakesPress())
        hoverObject_->OnDrag(local, info, this);
    else
    {
        // A drag that the object does not take is turned into an image-pixel offset from the press
        // and sent to the parent.
        wxPoint offset = ImageOffsetOf(windowPoint - pressPoint_, viewport_.GetZoomNum(), viewport_.GetZoomDen());
        Notify(PreviewNotifyCode::ShiftDragMoved, 0, &offset);
        Refresh(false);
    }
}

void Preview::PressOnObject(const wxPoint& local, const PreviewViewInfo& info)
{
    if (ObjectTakesPress())
    {
        SetCursorId(PreviewCursor::Object);
        hoverObject_->OnLeftDown(local, info, this, hoverObject_ == currentObject_);
        return;
    }
    // Shift-click: the parent hears of a one-pixel rectangle at the object.
    wxRect rect(hoverObject_->GetPosition(), wxSize(1, 1));
    currentObject_ = nullptr;
    Notify(PreviewNotifyCode::RectSelected, ModifierBit(PreviewModifier::Shift), &rect);
    Refresh(false);
}

// The hand and the arrow: they differ in what a press and a drag on the bare image do.
void Preview::PointerTool(wxEventType type, const wxPoint& windowPoint, int mask)
{
    const wxPoint local = ToSideLocal(windowPoint);
    const PreviewViewInfo info = GetViewInfo(mask);
    const bool hand = activeTool_ == Hand;
    if (type == wxEVT_LEFT_DOWN)
    {
        switch (PartAt(windowPoint, info))
        {
        case PreviewPart::Image:
            if (hand)
            {
                // A hand press on the picture in effect view updates the visible tiles and
                // repaints the image area.
                if (viewport_.GetViewMode() == PreviewViewMode::Effect)
                {
                    UpdateVisibleTiles();
                    RefreshImageArea();
                }
                SetCursorId(viewport_.CanPan() ? PreviewCursor::HandClosed : PreviewCursor::Arrow);
            }
            break;
        case PreviewPart::Separator:
            SetCursorId(PreviewCursor::Object);
            hoverObject_->OnLeftDown(local, info, this, hoverObject_ == currentObject_);
            break;
        case PreviewPart::Object:
            PressOnObject(local, info);
            break;
        case PreviewPart::Window:
            if (hand)
                SetCursorId(PreviewCursor::Arrow);
            break;
        case PreviewPart::SwapButton:
            ToggleSplitOrientation();
            break;
        default:
            break;
        }
        // Each arrow press starts without a band; one begins only once BandStarts sees enough
        // movement.
        if (!hand)
            rubberBand_ = false;
        // Only an Alt press on a generic control point sets up the copy request that DragObject
        // makes on the first drag motion.
        dragCopyPending_ = altAtPress_ && hoverObject_ && !dynamic_cast<PreviewSeparator*>(hoverObject_) &&
                           dynamic_cast<PreviewChildGenericControlPoint*>(hoverObject_);
    }
    else if (type == wxEVT_LEFT_UP)
    {
        // An arrow release with no object under it clears the current object. A plain click tells
        // the parent EmptyClick; a band sends the rectangle between the two image corners,
        // ordered, with the Alt and Shift state from the press.
        if (!hoverObject_ && !hand)
        {
            currentObject_ = nullptr;
            if (!rubberBand_)
                Notify(PreviewNotifyCode::EmptyClick);
            else
            {
                const wxPoint a =
                    ImagePointOf(PressPointLocal(), viewport_.GetOffset(), viewport_.GetZoomNum(), viewport_.GetZoomDen(), viewport_.GetVisibleRect().GetTopLeft());
                const wxPoint b = ImagePointAt(windowPoint);
                wxRect rect(wxPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                            wxPoint(std::max(a.x, b.x), std::max(a.y, b.y)));
                Notify(PreviewNotifyCode::RectSelected,
                       (altAtPress_ ? ModifierBit(PreviewModifier::Alt) : 0) |
                           (shiftAtPress_ ? ModifierBit(PreviewModifier::Shift) : 0),
                       &rect);
            }
            Refresh(false);
        }
        else if (!hoverObject_ && viewport_.GetViewMode() == PreviewViewMode::Effect)
            RefreshImageArea();
        // Only an object that took the press hears the release.
        if (hoverObject_ && ObjectTakesPress())
            hoverObject_->OnLeftUp(local, info, this, hoverObject_ == currentObject_);
        if (hand)
            Notify(PreviewNotifyCode::HandReleased);
        else
            rubberBand_ = false;
    }
    else if (type == wxEVT_RIGHT_DOWN)
    {
        // The Shift and Alt flags tested here are those recorded at the last left press. The
        // object gets the right press only when the separator is not hit.
        if (HitTestSeparator(local, info) == PreviewPart::Outside && HitTestObjects(local, info) == PreviewPart::Object &&
            !shiftAtPress_ && !altAtPress_)
        {
            SetCursorId(PreviewCursor::Object);
            hoverObject_->OnRightDown(local, info, this, hoverObject_ == currentObject_);
        }
    }
    else if (type == wxEVT_MOTION)
    {
        // Order of the motion cases: hover without a button, then a running band, then dragging
        // the pressed object, and last a drag begun on the bare picture.
        if (!leftDown_)
            PointerHover(local, windowPoint, info);
        else if (!hand && rubberBand_)
            UpdateRubberBand(windowPoint);
        else if (hoverObject_)
            DragObject(local, windowPoint, info);
        else if (HitTestArea(pressPoint_) == PreviewPart::Image)
        {
            // The hand pans; the arrow starts a band once BandStarts reports enough movement from
            // the press.
            if (hand)
                Pan(windowPoint);
            else if (BandStarts(pressPoint_, windowPoint))
                StartBand(local);
        }
    }
}

void Preview::StartBand(const wxPoint& local)
{
    rubberBand_ = true;
    const wxPoint press = PressPointLocal();
    // The band starts as the rectangle between the press and the current point, with its corners
    // ordered.
    rubberRect_ = wxRect(wxPoint(std::min(local.x, press.x), std::min(local.y, press.y)),
                         wxPoint(std::max(local.x, press.x), std::max(local.y, press.y)));
}

void Preview::Pan(const wxPoint& windowPoint)
{
    // The centre is worked out from the centre at the press plus the whole drag distance, so
    // panning does not build up rounding from one motion to the next.
    CentreOn(viewport_.PanCentre(pressCentre_, windowPoint - pressPoint_), CentreFlags);
}

void Preview::ZoomTool(wxEventType type, const wxPoint& windowPoint, int mask)
{
    const wxPoint local = ToSideLocal(windowPoint);
    const PreviewViewInfo info = GetViewInfo(mask);
    const PreviewPart area = HitTestArea(windowPoint);
    if (type == wxEVT_LEFT_DOWN)
    {
        rubberBand_ = false;
        if (area == PreviewPart::SwapButton)
            ToggleSplitOrientation();
    }
    else if (type == wxEVT_LEFT_UP)
    {
        // A zoom release drops any hover object.
        hoverObject_ = nullptr;
        if (area == PreviewPart::Image || rubberBand_)
        {
            const wxPoint press = PressPointLocal();
            // Only a band made with the zoom-in tool and without Alt zooms to the rectangle. Any
            // other release steps the zoom at the band's middle or at the click point.
            if (rubberBand_ && !altAtPress_ && activeTool_ == ZoomIn)
            {
                const wxRealPoint a = viewport_.WindowToImage(press), b = viewport_.WindowToImage(local);
                ZoomToRect(wxPoint(static_cast<int>(a.x), static_cast<int>(a.y)),
                           wxPoint(static_cast<int>(b.x), static_cast<int>(b.y)));
            }
            else
            {
                const wxPoint centre =
                    rubberBand_ ? wxPoint((local.x + press.x) / 2, (local.y + press.y) / 2) : local;
                // Alt at the press reverses the direction, so Alt with zoom-in steps out.
                int direction = activeTool_ == ZoomIn ? 1 : -1;
                if (altAtPress_)
                    direction = -direction;
                const wxRealPoint image = viewport_.WindowToImage(centre);
                ZoomStep(direction, image.x, image.y);
            }
        }
        else if (area == PreviewPart::Window)
            SetCursorId(PreviewCursor::Arrow);
        rubberBand_ = false;
    }
    else if (type == wxEVT_MOTION)
    {
        if (rubberBand_)
            UpdateRubberBand(windowPoint);
        else if (leftDown_)
        {
            // An Alt drag never starts a band, and a drag started off the picture does not either.
            if (!altAtPress_ && HitTestArea(pressPoint_) == PreviewPart::Image && BandStarts(pressPoint_, windowPoint))
                StartBand(local);
        }
        else
        {
            LeaveHover(local, info);
            UpdateSwapHover(area);
            const bool alt = HasModifier(mask, PreviewModifier::Alt);
            // Alt swaps the magnifier cursor, just as it swaps the step direction.
            if (area == PreviewPart::Image)
                SetCursorId((alt && activeTool_ == ZoomIn) || (!alt && activeTool_ == ZoomOut)
                                ? PreviewCursor::ZoomOut
                                : PreviewCursor::ZoomIn);
            else if (area == PreviewPart::Window)
                SetCursorId(PreviewCursor::Arrow);
        }
    }
}

void Preview::LeaveHover(const wxPoint& local, const PreviewViewInfo& info)
{
    if (!hoverObject_)
        return;
    PreviewChildObject* previous = hoverObject_;
    // hoverObject_ is cleared before OnLeave runs, so the object's callback already finds no hover
    // object.
    hoverObject_ = nullptr;
    previous->OnLeave(local, info, this);
}

void Preview::CustomTool(wxEventType type, const wxPoint& windowPoint, int mask)
{
    const wxPoint local = ToSideLocal(windowPoint);
    const PreviewViewInfo info = GetViewInfo(mask);
    const PreviewPart area = HitTestArea(windowPoint);
    // The custom tool reports its points through the print-aware conversion, and every press,
    // release and drag reaches the parent with the tool's name and 1 for a point on the picture.
    // It never keeps a band.
    wxPoint point =
        PrintImagePointOf(local, viewport_.GetOffset(), viewport_.GetZoomNum(), viewport_.GetZoomDen(), viewport_.GetPrintFactor(), viewport_.GetVisibleRect().GetTopLeft());
    const long onImage = area == PreviewPart::Image ? 1 : 0;
    if (type == wxEVT_LEFT_DOWN)
    {
        LeaveHover(local, info);
        if (area == PreviewPart::SwapButton)
            ToggleSplitOrientation();
        Notify(PreviewNotifyCode::ToolPressed, onImage, &point, customToolName_);
        rubberBand_ = false;
    }
    else if (type == wxEVT_LEFT_UP)
    {
        if (hoverObject_)
            hoverObject_->OnLeftUp(local, info, this, true);
        Notify(PreviewNotifyCode::ToolReleased, onImage, &point, customToolName_);
        rubberBand_ = false;
    }
    else if (type == wxEVT_MOTION && leftDown_)
    {
        if (hoverObject_)
            hoverObject_->OnDrag(local, info, this);
        Notify(PreviewNotifyCode::ToolDragged, onImage, &point, customToolName_);
        rubberBand_ = false;
    }
    else if (type == wxEVT_MOTION)
    {
        LeaveHover(local, info);
        UpdateSwapHover(area);
        SetCursorId(area == PreviewPart::Image ? PreviewCursor::Custom : PreviewCursor::CustomOutside);
    }
}
