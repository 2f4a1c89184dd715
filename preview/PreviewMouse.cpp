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

// Parts under the pointer.
constexpr int AreaOutside = 0;
constexpr int AreaWindow = 1;
constexpr int AreaImage = 2;
constexpr int PartObject = 3;
constexpr int PartSeparator = 4;
constexpr int AreaSwapButton = 6;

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

int Preview::MouseMask(const wxMouseEvent& event) const
{
    using enum PreviewModifier;
    return (event.AltDown() ? ModifierBit(Alt) : 0) | (event.ShiftDown() ? ModifierBit(Shift) : 0) |
           (event.ControlDown() ? ModifierBit(Control) : 0) | (m_keyState & ModifierBit(Space));
}

bool Preview::OnFirstSide(const wxPoint& windowPoint) const
{
    if (!m_split)
        return true;
    const int half = m_framed ? m_frameBorder / 2 : 0;
    const bool sideBySide =
        m_viewMode == PreviewViewMode::SideBySide ||
        (m_viewMode == PreviewViewMode::SplitByShape && m_autoSplit == PreviewViewMode::SideBySide);
    const bool stacked =
        m_viewMode == PreviewViewMode::Stacked ||
        (m_viewMode == PreviewViewMode::SplitByShape && m_autoSplit == PreviewViewMode::Stacked);
    if (sideBySide)
        return windowPoint.x < m_secondArea.x - half;
    if (stacked)
        return windowPoint.y < m_secondArea.y - half;
    return true;
}

wxPoint Preview::ToSideLocal(const wxPoint& windowPoint) const
{
    const bool first = m_captured ? m_pressOnFirstSide : OnFirstSide(windowPoint);
    return windowPoint - (first ? m_imageArea : m_secondArea).GetTopLeft();
}

wxPoint Preview::PressPointLocal() const
{
    return m_pressPoint - (m_pressOnFirstSide ? m_imageArea : m_secondArea).GetTopLeft();
}

wxPoint Preview::ImagePointAt(const wxPoint& windowPoint) const
{
    return ImagePointOf(ToSideLocal(windowPoint), m_offset, m_zoomNum, m_zoomDen, m_visibleRect.GetTopLeft());
}

bool Preview::CanPan() const
{
    return m_visibleRect.width < m_filterRect.width || m_visibleRect.height < m_filterRect.height;
}

void Preview::SetActiveTool(int mask)
{
    const PreviewTool before = m_activeTool;
    m_activeTool = PickActiveTool(m_tool, m_activeTool, m_zoomMode == PreviewZoomMode::Fit, mask, m_captured);
    const wxPoint pointer = PointerPosition(*this);
    if (m_activeTool != before && m_hoverObject)
    {
        m_hoverObject->OnLeave(ToSideLocal(pointer), GetViewInfo(mask), this);
        m_hoverObject = nullptr;
    }
    // Cursor and hover follow the new tool at once, unless an object keeps the pointer while a
    // modifier of its own is held.
    if (!(m_hoverObject &&
          (HasModifier(mask, PreviewModifier::Shift) || HasModifier(mask, PreviewModifier::Control))))
        DispatchToTool(wxEVT_MOTION, pointer, mask);
}

void Preview::SetKeyState(int mask)
{
    m_keyState = mask;
    m_wheelRemainder = 0;
    SetActiveTool(mask);
    if (m_loupe)
        m_loupe->SetActiveTool(mask);
}

void Preview::RefreshPointer()
{
    SetActiveTool(0);
    const wxPoint pointer = PointerPosition(*this);
    const wxPoint loupe = m_loupe ? LoupePoint(pointer) : wxPoint(-1, -1);
    DispatchToTool(wxEVT_MOTION, pointer, 0);
    if (m_loupe)
        TellLoupe(loupe);
}

wxPoint Preview::LoupePoint(const wxPoint& windowPoint) const
{
    return HitTestArea(windowPoint) == AreaImage ? ImagePointAt(windowPoint) : wxPoint(-1, -1);
}

void Preview::TellLoupe(wxPoint point)
{
    if (m_loupe)
        m_loupe->OnPreviewPointer(this, &point);
}

void Preview::OnMouse(wxMouseEvent& event)
{
    const int mask = MouseMask(event);
    const wxPoint position = event.GetPosition();
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN && !m_captured)
    {
        SetActiveTool(mask);
        m_pressPoint = position;
        m_pressOnFirstSide = OnFirstSide(position);
        m_pressCentre = GetViewCentre();
        m_altAtPress = event.AltDown();
        m_shiftAtPress = event.ShiftDown();
        if (!HasCapture())
            CaptureMouse();
        m_captured = m_leftDown = true;
        DispatchToTool(type, position, mask);
    }
    else if (type == wxEVT_LEFT_UP && m_captured)
    {
        DispatchToTool(type, position, mask);
        if (HasCapture())
            ReleaseMouse();
        m_captured = m_leftDown = false;
        SetActiveTool(mask);
        DispatchToTool(wxEVT_MOTION, position, mask);
        if (m_loupe)
            TellLoupe(LoupePoint(position));
    }

    if (type == wxEVT_RIGHT_DOWN && !m_captured)
    {
        RightPress(position, mask);
        event.Skip();
    }
    else if (type == wxEVT_RIGHT_UP && m_captured)
    {
        if (HasCapture())
            ReleaseMouse();
        m_captured = false;
    }
    else if (type == wxEVT_MOTION)
    {
        if (!m_leftDown)
            SetActiveTool(mask);
        const bool tellLoupe = m_loupe && (!m_captured || m_activeTool == Custom);
        const wxPoint loupe = tellLoupe ? LoupePoint(position) : wxPoint(-1, -1);
        DispatchToTool(type, position, mask);
        if (tellLoupe)
            TellLoupe(loupe);
    }
    else if (type == wxEVT_ENTER_WINDOW)
    {
        if (!m_leftDown)
            Refresh(false);
    }
    else if (type == wxEVT_LEAVE_WINDOW)
    {
        if (!m_leftDown)
        {
            TellLoupe(wxPoint(-1, -1));
            if (m_hoverObject)
            {
                m_hoverObject->OnLeave(ToSideLocal(position), GetViewInfo(mask), this);
                m_hoverObject = nullptr;
            }
            Refresh(false);
        }
    }
    else if (type == wxEVT_LEFT_DCLICK)
    {
        // The margin around the picture is no place to zoom at.
        if (HitTestArea(position) == AreaImage)
            ToggleFitAt(ImagePointAt(position));
    }
    else if (type == wxEVT_MOUSEWHEEL)
        Wheel(event);
    else
        event.Skip();
}

void Preview::Wheel(wxMouseEvent& event)
{
    if (!CanPan())
    {
        // An image that fits leaves the wheel to the windows around it.
        event.ResumePropagation(65);
        event.Skip();
        return;
    }
    const int steps = TakeWheelSteps(m_wheelRemainder, event.GetWheelRotation(), event.GetWheelDelta());
    if (steps == 0)
        return;
    const double speed = WheelSpeed(m_zoomNum, m_zoomDen, event.ShiftDown());
    wxRealPoint centre = GetViewCentre();
    if (event.ControlDown())
        centre.x -= steps * speed;
    else
        centre.y -= steps * speed;
    CentreOn(centre, CentreFlags);
}

void Preview::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    if (m_hoverObject)
        m_hoverObject->OnLeftUp(PressPointLocal(), GetViewInfo(0), this, m_hoverObject == m_currentObject);
    m_cursorId = PreviewCursor::Object;
    m_captured = m_leftDown = false;
}

void Preview::RightPress(const wxPoint& position, int mask)
{
    const PreviewViewInfo info = GetViewInfo(mask);
    if (HitTestObjects(ToSideLocal(position), info) == PartObject)
    {
        DispatchToTool(wxEVT_RIGHT_DOWN, position, mask);
        return;
    }
    const bool onImage = HitTestArea(position) == AreaImage;
    wxPoint point = ImagePointAt(position);
    if (!HasCapture())
        CaptureMouse();
    m_captured = true;
    m_leftDown = false;
    Notify(PreviewNotifyCode::RightPress, onImage ? 1 : 0, &point);
}

int Preview::HitTestSeparator(const wxPoint& sideLocal, const PreviewViewInfo& info)
{
    if (!m_separatorView)
        return 0;
    PreviewSeparator* separator = GetSeparator();
    if (separator && separator->HitTest(sideLocal, info, separator == m_currentObject))
    {
        m_hoverObject = separator;
        return PartSeparator;
    }
    m_hoverObject = nullptr;
    return 0;
}

int Preview::HitTestObjects(const wxPoint& sideLocal, const PreviewViewInfo& info)
{
    // The last hit is the topmost drawn.
    PreviewChildObject* hit = nullptr;
    for (PreviewChildObjectList* list : m_objectLists)
        for (PreviewChildObject* child : *list)
            if (child->IsVisible() && child->HitTest(sideLocal, info, child == m_currentObject))
                hit = child;
    m_hoverObject = hit;
    return hit ? PartObject : 0;
}

int Preview::HitTestArea(const wxPoint& windowPoint) const
{
    if (m_imageArea.Contains(windowPoint) || (m_split && m_secondArea.Contains(windowPoint)))
        return AreaImage;
    if (m_split && m_swapButtonRect.Contains(windowPoint))
        return AreaSwapButton;
    return GetClientRect().Contains(windowPoint) ? AreaWindow : AreaOutside;
}

int Preview::PartAt(const wxPoint& windowPoint, const PreviewViewInfo& info)
{
    const wxPoint local = ToSideLocal(windowPoint);
    if (const int part = HitTestSeparator(local, info))
        return part;
    if (const int part = HitTestObjects(local, info))
        return part;
    return HitTestArea(windowPoint);
}

void Preview::SetCursorId(PreviewCursor id)
{
    if (id == m_cursorId)
        return;
    m_cursorId = id;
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
        SetCursor(m_customCursor);
        break;
    case PreviewCursor::CustomOutside:
        SetCursor(m_customCursorOutside);
        break;
    default:
        break; // an object owns the cursor
    }
}

void Preview::UpdateRubberBand(const wxPoint& windowPoint)
{
    const RubberBand band =
        MakeRubberBand(PressPointLocal(), ToSideLocal(windowPoint), m_imageArea.GetSize());
    wxRect changed = m_rubberRect.Union(band.rect);
    m_rubberRect = band.rect;
    SetCursorId(band.sign > 0 ? PreviewCursor::BandFalling : PreviewCursor::BandRising);
    changed.Offset((m_pressOnFirstSide ? m_imageArea : m_secondArea).GetTopLeft());
    RefreshRect(changed, false);
}

void Preview::Notify(PreviewNotifyCode code, long extra, void* clientData, const wxString& text)
{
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
    switch (m_activeTool)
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
    return !m_shiftAtPress || m_altAtPress || dynamic_cast<PreviewSeparator*>(m_hoverObject);
}

void Preview::UpdateSwapHover(int part)
{
    if (!m_split)
        return;
    const bool hover = part == AreaSwapButton;
    if (hover != m_swapButtonHover)
    {
        m_swapButtonHover = hover;
        RefreshRect(m_swapButtonRect, false);
    }
}

// Hover motion of the hand and the arrow: cursor by part, and the objects entered and left.
void Preview::PointerHover(const wxPoint& local, const wxPoint& windowPoint, const PreviewViewInfo& info)
{
    PreviewChildObject* previous = m_hoverObject;
    const int part = PartAt(windowPoint, info);
    UpdateSwapHover(part);
    if (m_hoverObject != previous && previous)
        previous->OnLeave(local, info, this);
    switch (part)
    {
    case AreaImage:
        SetCursorId(m_activeTool == Hand && CanPan() ? PreviewCursor::HandOpen : PreviewCursor::Arrow);
        break;
    case PartObject:
    case PartSeparator:
        SetCursorId(PreviewCursor::Object);
        if (m_hoverObject == previous)
            m_hoverObject->OnHover(local, info, this, m_hoverObject == m_currentObject);
        else
            m_hoverObject->OnEnter(local, info, this, m_hoverObject == m_currentObject);
        break;
    case AreaWindow:
        SetCursorId(PreviewCursor::Arrow);
        break;
    default:
        break;
    }
}

void Preview::DragObject(const wxPoint& local, const wxPoint& windowPoint, const PreviewViewInfo& info)
{
    if (m_dragCopyPending)
    {
        // The parent may put a copy into the slot; the copy is then dragged from the press.
        PreviewChildObject* slot = m_hoverObject;
        Notify(PreviewNotifyCode::DragCopyWanted, 0, &slot);
        if (slot && slot != m_hoverObject)
        {
            m_hoverObject->OnLeave(local, info, this);
            m_hoverObject = slot;
            const wxPoint press = PressPointLocal();
            slot->OnEnter(press, info, this, false);
            slot->OnLeftDown(press, info, this, false);
        }
        m_dragCopyPending = false;
    }
    if (ObjectTakesPress())
        m_hoverObject->OnDrag(local, info, this);
    else
    {
        wxPoint offset = ImageOffsetOf(windowPoint - m_pressPoint, m_zoomNum, m_zoomDen);
        Notify(PreviewNotifyCode::ShiftDragMoved, 0, &offset);
        Refresh(false);
    }
}

void Preview::PressOnObject(const wxPoint& local, const PreviewViewInfo& info)
{
    if (ObjectTakesPress())
    {
        SetCursorId(PreviewCursor::Object);
        m_hoverObject->OnLeftDown(local, info, this, m_hoverObject == m_currentObject);
        return;
    }
    // Shift-click: the parent hears of a one-pixel rectangle at the object.
    wxRect rect(m_hoverObject->GetPosition(), wxSize(1, 1));
    m_currentObject = nullptr;
    Notify(PreviewNotifyCode::RectSelected, ModifierBit(PreviewModifier::Shift), &rect);
    Refresh(false);
}

// The hand and the arrow: they differ in what a press and a drag on the bare image do.
void Preview::PointerTool(wxEventType type, const wxPoint& windowPoint, int mask)
{
    const wxPoint local = ToSideLocal(windowPoint);
    const PreviewViewInfo info = GetViewInfo(mask);
    const bool hand = m_activeTool == Hand;
    if (type == wxEVT_LEFT_DOWN)
    {
        switch (PartAt(windowPoint, info))
        {
        case AreaImage:
            if (hand)
            {
                if (m_viewMode == PreviewViewMode::Effect)
                {
                    UpdateVisibleTiles();
                    RefreshImageArea();
                }
                SetCursorId(CanPan() ? PreviewCursor::HandClosed : PreviewCursor::Arrow);
            }
            break;
        case PartSeparator:
            SetCursorId(PreviewCursor::Object);
            m_hoverObject->OnLeftDown(local, info, this, m_hoverObject == m_currentObject);
            break;
        case PartObject:
            PressOnObject(local, info);
            break;
        case AreaWindow:
            if (hand)
                SetCursorId(PreviewCursor::Arrow);
            break;
        case AreaSwapButton:
            ToggleSplitOrientation();
            break;
        default:
            break;
        }
        if (!hand)
            m_rubberBand = false;
        m_dragCopyPending = m_altAtPress && m_hoverObject &&
                            !dynamic_cast<PreviewSeparator*>(m_hoverObject) &&
                            dynamic_cast<PreviewChildGenericControlPoint*>(m_hoverObject);
    }
    else if (type == wxEVT_LEFT_UP)
    {
        if (!m_hoverObject && !hand)
        {
            m_currentObject = nullptr;
            if (!m_rubberBand)
                Notify(PreviewNotifyCode::EmptyClick);
            else
            {
                const wxPoint a = ImagePointOf(PressPointLocal(), m_offset, m_zoomNum, m_zoomDen,
                                               m_visibleRect.GetTopLeft());
                const wxPoint b = ImagePointAt(windowPoint);
                wxRect rect(wxPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                            wxPoint(std::max(a.x, b.x), std::max(a.y, b.y)));
                Notify(PreviewNotifyCode::RectSelected,
                       (m_altAtPress ? ModifierBit(PreviewModifier::Alt) : 0) |
                           (m_shiftAtPress ? ModifierBit(PreviewModifier::Shift) : 0),
                       &rect);
            }
            Refresh(false);
        }
        else if (!m_hoverObject && m_viewMode == PreviewViewMode::Effect)
            RefreshImageArea();
        if (m_hoverObject && ObjectTakesPress())
            m_hoverObject->OnLeftUp(local, info, this, m_hoverObject == m_currentObject);
        if (hand)
            Notify(PreviewNotifyCode::HandReleased);
        else
            m_rubberBand = false;
    }
    else if (type == wxEVT_RIGHT_DOWN)
    {
        if (HitTestSeparator(local, info) == 0 && HitTestObjects(local, info) == PartObject &&
            !m_shiftAtPress && !m_altAtPress)
        {
            SetCursorId(PreviewCursor::Object);
            m_hoverObject->OnRightDown(local, info, this, m_hoverObject == m_currentObject);
        }
    }
    else if (type == wxEVT_MOTION)
    {
        if (!m_leftDown)
            PointerHover(local, windowPoint, info);
        else if (!hand && m_rubberBand)
            UpdateRubberBand(windowPoint);
        else if (m_hoverObject)
            DragObject(local, windowPoint, info);
        else if (HitTestArea(m_pressPoint) == AreaImage)
        {
            if (hand)
                Pan(windowPoint);
            else if (BandStarts(m_pressPoint, windowPoint))
                StartBand(local);
        }
    }
}

void Preview::StartBand(const wxPoint& local)
{
    m_rubberBand = true;
    const wxPoint press = PressPointLocal();
    m_rubberRect = wxRect(wxPoint(std::min(local.x, press.x), std::min(local.y, press.y)),
                          wxPoint(std::max(local.x, press.x), std::max(local.y, press.y)));
}

void Preview::Pan(const wxPoint& windowPoint)
{
    const wxPoint d = windowPoint - m_pressPoint;
    wxRealPoint centre = m_pressCentre;
    if (m_zoomMode == PreviewZoomMode::PrintSize)
    {
        centre.x -= static_cast<int>(d.x * m_zoomDen / static_cast<double>(m_zoomNum) / m_printFactor + 0.5);
        centre.y -= static_cast<int>(d.y * m_zoomDen / static_cast<double>(m_zoomNum) / m_printFactor + 0.5);
    }
    else
    {
        centre.x -= d.x * static_cast<double>(m_zoomDen) / m_zoomNum;
        centre.y -= d.y * static_cast<double>(m_zoomDen) / m_zoomNum;
    }
    CentreOn(centre, CentreFlags);
}

void Preview::ZoomTool(wxEventType type, const wxPoint& windowPoint, int mask)
{
    const wxPoint local = ToSideLocal(windowPoint);
    const PreviewViewInfo info = GetViewInfo(mask);
    const int area = HitTestArea(windowPoint);
    if (type == wxEVT_LEFT_DOWN)
    {
        m_rubberBand = false;
        if (area == AreaSwapButton)
            ToggleSplitOrientation();
    }
    else if (type == wxEVT_LEFT_UP)
    {
        m_hoverObject = nullptr;
        if (area == AreaImage || m_rubberBand)
        {
            const wxPoint press = PressPointLocal();
            if (m_rubberBand && !m_altAtPress && m_activeTool == ZoomIn)
            {
                const wxRealPoint a = WindowToImage(press), b = WindowToImage(local);
                ZoomToRect(wxPoint(static_cast<int>(a.x), static_cast<int>(a.y)),
                           wxPoint(static_cast<int>(b.x), static_cast<int>(b.y)));
            }
            else
            {
                const wxPoint centre =
                    m_rubberBand ? wxPoint((local.x + press.x) / 2, (local.y + press.y) / 2) : local;
                int direction = m_activeTool == ZoomIn ? 1 : -1;
                if (m_altAtPress)
                    direction = -direction;
                const wxRealPoint image = WindowToImage(centre);
                ZoomStep(direction, image.x, image.y);
            }
        }
        else if (area == AreaWindow)
            SetCursorId(PreviewCursor::Arrow);
        m_rubberBand = false;
    }
    else if (type == wxEVT_MOTION)
    {
        if (m_rubberBand)
            UpdateRubberBand(windowPoint);
        else if (m_leftDown)
        {
            if (!m_altAtPress && HitTestArea(m_pressPoint) == AreaImage &&
                BandStarts(m_pressPoint, windowPoint))
                StartBand(local);
        }
        else
        {
            LeaveHover(local, info);
            UpdateSwapHover(area);
            const bool alt = HasModifier(mask, PreviewModifier::Alt);
            if (area == AreaImage)
                SetCursorId((alt && m_activeTool == ZoomIn) || (!alt && m_activeTool == ZoomOut)
                                ? PreviewCursor::ZoomOut
                                : PreviewCursor::ZoomIn);
            else if (area == AreaWindow)
                SetCursorId(PreviewCursor::Arrow);
        }
    }
}

void Preview::LeaveHover(const wxPoint& local, const PreviewViewInfo& info)
{
    if (!m_hoverObject)
        return;
    PreviewChildObject* previous = m_hoverObject;
    m_hoverObject = nullptr;
    previous->OnLeave(local, info, this);
}

void Preview::CustomTool(wxEventType type, const wxPoint& windowPoint, int mask)
{
    const wxPoint local = ToSideLocal(windowPoint);
    const PreviewViewInfo info = GetViewInfo(mask);
    const int area = HitTestArea(windowPoint);
    wxPoint point =
        PrintImagePointOf(local, m_offset, m_zoomNum, m_zoomDen, m_printFactor, m_visibleRect.GetTopLeft());
    const long onImage = area == AreaImage ? 1 : 0;
    if (type == wxEVT_LEFT_DOWN)
    {
        LeaveHover(local, info);
        if (area == AreaSwapButton)
            ToggleSplitOrientation();
        Notify(PreviewNotifyCode::ToolPressed, onImage, &point, m_customToolName);
        m_rubberBand = false;
    }
    else if (type == wxEVT_LEFT_UP)
    {
        if (m_hoverObject)
            m_hoverObject->OnLeftUp(local, info, this, true);
        Notify(PreviewNotifyCode::ToolReleased, onImage, &point, m_customToolName);
        m_rubberBand = false;
    }
    else if (type == wxEVT_MOTION && m_leftDown)
    {
        if (m_hoverObject)
            m_hoverObject->OnDrag(local, info, this);
        Notify(PreviewNotifyCode::ToolDragged, onImage, &point, m_customToolName);
        m_rubberBand = false;
    }
    else if (type == wxEVT_MOTION)
    {
        LeaveHover(local, info);
        UpdateSwapHover(area);
        SetCursorId(area == AreaImage ? PreviewCursor::Custom : PreviewCursor::CustomOutside);
    }
}
