// The control point under the mouse: presses, drags and releases of its marker, size row, sliders
// and expand toggle, and the events they report.
#include "preview/PreviewChildGenericControlPoint.h"

#include <algorithm>

#include <wx/window.h>

#include "cppanels/SliderDefinitionRegistry.h"
#include "preview/ControlPointDrag.h"
#include "preview/PreviewChildEvent.h"

#include "preview/art/cursor_point_copy_12x21.xpm"
#include "preview/art/cursor_point_move_12x21.xpm"

bool PreviewChildGenericControlPoint::HitTest(const wxPoint& point, const PreviewViewInfo& view,
                                              bool isCurrent)
{
    return HitTestPart(point, view, isCurrent, nullptr) != PartNone;
}

void PreviewChildGenericControlPoint::StartValueDrag(int part)
{
    const int index = part == PartSizeKnob ? -1 : m_partIndex;
    m_valueAtPress = part == PartSizeKnob ? m_size : m_values[m_partIndex];
    SendEvent(new PreviewChildEvent(PreviewChildEventType::ValueDragBegins, 0, index));
}

void PreviewChildGenericControlPoint::OnLeftDown(const wxPoint& point, const PreviewViewInfo& view,
                                                 wxWindow* preview, bool isCurrent)
{
    m_pressed = true;
    m_pressPoint = point;
    // A point created under a press has never been hovered: it is taken by its marker.
    m_part = m_part == -1 ? PartMarker : HitTestPart(point, view, isCurrent, &m_partIndex);
    UpdateCursor(preview, m_part, true, view.m_flags);
    switch (m_part)
    {
    case PartMarker:
        if (!m_selected || IsGroupMember())
            SelectWithRect(GetRect(), true);
        else
            SetActive(true);
        m_positionAtPress = m_position;
        break;
    case PartToggle:
        m_togglePressed = true;
        break;
    case PartSizeKnob:
    case PartSliderKnob:
        StartValueDrag(m_part);
        break;
    case PartSizeTrack:
    case PartSliderTrack:
        // A press on the filled track takes the knob there at once.
        m_part = m_part == PartSizeTrack ? PartSizeKnob : PartSliderKnob;
        StartValueDrag(m_part);
        m_pressPoint.x = KnobCentreX(m_part, ScreenPosition(view), view);
        OnDrag(point, view, preview);
        break;
    default:
        NotifyUpdate(GetRect(), false, false, 0);
        break;
    }
}

void PreviewChildGenericControlPoint::OnDrag(const wxPoint& point, const PreviewViewInfo& view, wxWindow*)
{
    const wxPoint delta = point - m_pressPoint;
    const bool shift = HasModifier(view.m_flags, PreviewModifier::Shift);
    const bool control = HasModifier(view.m_flags, PreviewModifier::Control);
    const int num = std::max(view.m_zoomNum, 1), den = std::max(view.m_zoomDen, 1);
    const bool panelRight = (Placement(ScreenPosition(view), view) & PanelRight) != 0;
    switch (m_part)
    {
    case PartMarker:
    {
        const wxRect& visible = view.m_visibleRect;
        const wxPoint moved = m_positionAtPress + wxPoint(delta.x * den / num, delta.y * den / num);
        m_position.x = std::clamp(moved.x, visible.x, visible.x + visible.width - 1);
        m_position.y = std::clamp(moved.y, visible.y, visible.y + visible.height - 1);
        m_ringStale = true;
        m_hasColour = false; // the colour sampled under the point no longer applies
        break;
    }
    case PartToggle:
        m_togglePressed = HitTestPart(point, view, false, nullptr) == PartToggle;
        break;
    case PartSizeKnob:
    {
        const double previous = m_size;
        m_size = DragSize(m_valueAtPress, delta.x, panelRight, shift, m_scale, SizeDefinition().marks);
        if (m_size != static_cast<double>(static_cast<long long>(previous)))
        {
            m_ringStale = true;
            NotifyValue(SizeDefinition().name, m_size, 0);
            m_controlDown = control;
            NotifyGeometry(GetRect(), m_controlDown, false);
        }
        break;
    }
    case PartSliderKnob:
    {
        const SliderDefinition& definition = *m_definitions->GetByIndex(m_partIndex);
        const double value = DragSliderValue(m_valueAtPress, delta.x, panelRight, shift, definition);
        if (value != m_values[m_partIndex])
        {
            m_values[m_partIndex] = value;
            NotifyValue(definition.name, value, 0);
        }
        m_controlDown = control;
        break;
    }
    default:
        break;
    }
    NotifyUpdate(GetRect(), true, false, 0);
    // Both report the point being edited, so the loupe can follow it; Ctrl asks for the mask of
    // the value being dragged, and a move has no mask to show.
    if (m_part == PartMarker)
        NotifyGeometry(GetRect(), false, true);
    else if (m_part == PartSliderKnob)
        NotifyGeometry(GetRect(), m_controlDown, true);
}

void PreviewChildGenericControlPoint::OnLeftUp(const wxPoint& point, const PreviewViewInfo& view,
                                               wxWindow* preview, bool isCurrent)
{
    const int part = m_part;
    if (part == PartMarker && IsGroup() && m_position == m_positionAtPress)
        SendEvent(new PreviewChildEvent(PreviewChildEventType::GroupMarkerClicked, 0, m_id));
    // The end of the edit also ends a mask preview that Ctrl started.
    if (m_pressed && (part == PartMarker || part == PartSizeKnob || part == PartSliderKnob))
    {
        m_controlDown = false;
        NotifyGeometry(GetRect(), false, false);
    }
    m_pressed = false;
    m_togglePressed = false;
    m_part = HitTestPart(point, view, isCurrent, &m_partIndex);
    if (part == PartToggle && m_part == PartToggle)
    {
        m_expanded = !m_expanded;
        SendEvent(new PreviewChildEvent(PreviewChildEventType::ExpandToggled, 0, m_expanded ? 1 : 0));
    }
    UpdateCursor(preview, m_part, false, view.m_flags);
    NotifyUpdate(GetRect(), true, true, 0);
    m_ringPicture = wxBitmap();
    m_ringZoomNum = -1;
}

void PreviewChildGenericControlPoint::OnRightDown(const wxPoint&, const PreviewViewInfo& view,
                                                  wxWindow* preview, bool)
{
    UpdateCursor(preview, m_part, false, view.m_flags);
}

void PreviewChildGenericControlPoint::OnEnter(const wxPoint& point, const PreviewViewInfo& view,
                                              wxWindow* preview, bool isCurrent)
{
    m_part = HitTestPart(point, view, isCurrent, &m_partIndex);
    UpdateCursor(preview, m_part, true, view.m_flags);
}

void PreviewChildGenericControlPoint::OnHover(const wxPoint& point, const PreviewViewInfo& view,
                                              wxWindow* preview, bool isCurrent)
{
    OnEnter(point, view, preview, isCurrent);
}

void PreviewChildGenericControlPoint::OnLeave(const wxPoint&, const PreviewViewInfo& view, wxWindow* preview)
{
    m_part = PartNone;
    UpdateCursor(preview, PartNone, false, view.m_flags);
}

void PreviewChildGenericControlPoint::UpdateCursor(wxWindow* preview, int part, bool showCaption, int flags)
{
    int cursorKind = 0, labelKind = 0;
    switch (part)
    {
    case PartMarker:
        cursorKind = HasModifier(flags, PreviewModifier::Alt) ? 4 : 3;
        labelKind = 3;
        break;
    case PartSizeKnob:
    case PartSizeTrack:
        cursorKind = 1;
        labelKind = 1;
        break;
    case PartSliderKnob:
    case PartSliderTrack:
        cursorKind = 2;
        labelKind = 2;
        break;
    case PartToggle:
        cursorKind = 5;
        labelKind = 4;
        break;
    default:
        break;
    }
    if (!showCaption)
        labelKind = 0;
    if (cursorKind != m_cursorKind)
    {
        m_cursorKind = cursorKind;
        if (preview)
        {
            if (cursorKind == 1 || cursorKind == 2)
                preview->SetCursor(wxCursor(wxCURSOR_HAND));
            else if (cursorKind == 3)
                preview->SetCursor(MakeCursor(cursor_point_move_12x21_xpm, 1, 2));
            else if (cursorKind == 4)
                preview->SetCursor(MakeCursor(cursor_point_copy_12x21_xpm, 1, 2));
            else if (cursorKind == 5)
                preview->SetCursor(*wxSTANDARD_CURSOR);
        }
    }
    if (labelKind != m_labelKind)
    {
        m_labelKind = labelKind;
        NotifyUpdate(GetRect(), false, false, 0);
    }
}
