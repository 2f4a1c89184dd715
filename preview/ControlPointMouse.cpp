// The control point under the mouse: presses, drags and releases of its marker, size row, sliders
// and expand toggle, and the events they report.
#include "preview/PreviewChildGenericControlPoint.h"

#include <algorithm>

#include <wx/window.h>

#include "adjustments/SliderDefinitionRegistry.h"
#include "preview/ControlPointDrag.h"
#include "preview/PreviewChildEvent.h"

#include "preview/art/cursor_point_copy_12x21.xpm"
#include "preview/art/cursor_point_move_12x21.xpm"

// True when any part lies under the point; the value index is not needed here, so none is
// requested.
bool PreviewChildGenericControlPoint::HitTest(const wxPoint& point, const PreviewViewInfo& view,
                                              bool isCurrent)
{
    return HitTestPart(point, view, isCurrent, nullptr) != PartNone;
}

// Stores the value at the press, which OnDrag offsets by the pointer's total travel, and reports
// the start with index -1 for the size row or the slider's value index. For a slider,
// drag_.partIndex must already hold the hit test's index.
void PreviewChildGenericControlPoint::StartValueDrag(int part)
{
    const int index = part == PartSizeKnob ? -1 : drag_.partIndex;
    drag_.valueAtPress = part == PartSizeKnob ? size_ : values_[drag_.partIndex];
    SendEvent(new PreviewChildEvent(PreviewChildEventType::ValueDragBegins, 0, index));
}

void PreviewChildGenericControlPoint::OnLeftDown(const wxPoint& point, const PreviewViewInfo& view,
                                                 wxWindow* preview, bool isCurrent)
{
    drag_.pressed = true;
    drag_.pressPoint = point;
    // A point created under a press has never been hovered: it is taken by its marker.
    drag_.part = drag_.part == -1 ? PartMarker : HitTestPart(point, view, isCurrent, &drag_.partIndex);
    UpdateCursor(preview, drag_.part, true, view.flags_);
    switch (drag_.part)
    {
    case PartMarker:
        // A press on an unselected point or on a group member selects it by its rectangle; a press
        // on an already selected point only makes it active.
        if (!selected_ || IsGroupMember())
            SelectWithRect(GetRect(), true);
        else
            SetActive(true);
        // Each drag step moves from this position, and a release compares against it to tell a
        // click from a move.
        drag_.positionAtPress = position_;
        break;
    case PartToggle:
        drag_.togglePressed = true;
        break;
    case PartSizeKnob:
    case PartSliderKnob:
        StartValueDrag(drag_.part);
        break;
    case PartSizeTrack:
    case PartSliderTrack:
        // A press on the filled track takes the knob there at once.
        drag_.part = drag_.part == PartSizeTrack ? PartSizeKnob : PartSliderKnob;
        StartValueDrag(drag_.part);
        // Measuring from the knob's centre makes the first step carry the knob to the press: a
        // knob centred at x 120 pressed at 150 moves 30 pixels along its track.
        drag_.pressPoint.x = KnobCentreX(drag_.part, ScreenPosition(view), view);
        // Applied at once, so the knob jumps even if the pointer never moves afterwards.
        OnDrag(point, view, preview);
        break;
    default:
        NotifyUpdate(GetRect(), false, false, 0);
        break;
    }
}

void PreviewChildGenericControlPoint::OnDrag(const wxPoint& point, const PreviewViewInfo& view, wxWindow*)
{
    const wxPoint delta = point - drag_.pressPoint;
    const bool shift = HasModifier(view.flags_, PreviewModifier::Shift);
    const bool control = HasModifier(view.flags_, PreviewModifier::Control);
    // Zoom factors below 1 count as 1, so the division below never divides by zero.
    const int num = std::max(view.zoomNum_, 1), den = std::max(view.zoomDen_, 1);
    // Left-side tracks run leftwards, so the drag helpers need the side to know which way x
    // changes the value.
    const bool panelRight = (Placement(ScreenPosition(view), view) & PanelRight) != 0;
    switch (drag_.part)
    {
    case PartMarker:
    {
        const wxRect& visible = view.visibleRect_;
        // Screen travel becomes image travel by den / num: at zoom 2/1, a 10-pixel move shifts the
        // point 5 image pixels, truncated toward zero.
        const wxPoint moved = drag_.positionAtPress + wxPoint(delta.x * den / num, delta.y * den / num);
        // Clamped to the last visible pixel inclusive, so the point cannot leave the view.
        position_.x = std::clamp(moved.x, visible.x, visible.x + visible.width - 1);
        position_.y = std::clamp(moved.y, visible.y, visible.y + visible.height - 1);
        ring_.MarkStale();
        hasColour_ = false; // the colour sampled under the point no longer applies
        break;
    }
    case PartToggle:
        // The toggle stays pressed only while the pointer remains over it.
        drag_.togglePressed = HitTestPart(point, view, false, nullptr) == PartToggle;
        break;
    case PartSizeKnob:
    {
        const double previous = size_;
        // Recomputed on every step from the value at the press and the total travel.
        size_ = DragSize(drag_.valueAtPress, delta.x, panelRight, shift, scale_, SizeDefinition().marks);
        if (size_ != static_cast<double>(static_cast<long long>(previous)))
        {
            ring_.MarkStale();
            NotifyValue(SizeDefinition().name, size_, 0);
            drag_.controlDown = control;
            NotifyGeometry(GetRect(), drag_.controlDown, false);
        }
        break;
    }
    case PartSliderKnob:
    {
        const SliderDefinition& definition = *definitions_->GetByIndex(drag_.partIndex);
        const double value = DragSliderValue(drag_.valueAtPress, delta.x, panelRight, shift, definition);
        // Only a real change is stored and reported.
        if (value != values_[drag_.partIndex])
        {
            values_[drag_.partIndex] = value;
            NotifyValue(definition.name, value, 0);
        }
        // Ctrl is sampled on every step, so pressing or releasing it mid-drag switches the mask
        // preview on or off.
        drag_.controlDown = control;
        break;
    }
    default:
        break;
    }
    // Redraws on every step, even when no value changed.
    NotifyUpdate(GetRect(), true, false, 0);
    // Both report the point being edited, so the loupe can follow it; Ctrl asks for the mask of
    // the value being dragged, and a move has no mask to show.
    if (drag_.part == PartMarker)
        NotifyGeometry(GetRect(), false, true);
    else if (drag_.part == PartSliderKnob)
        NotifyGeometry(GetRect(), drag_.controlDown, true);
}

void PreviewChildGenericControlPoint::OnLeftUp(const wxPoint& point, const PreviewViewInfo& view,
                                               wxWindow* preview, bool isCurrent)
{
    // Saved first, because the hit test below overwrites drag_.part with the part under the
    // release point.
    const int part = drag_.part;
    // A group marker released where it was pressed counts as a click and is reported with the
    // point's id.
    if (part == PartMarker && IsGroup() && position_ == drag_.positionAtPress)
        SendEvent(new PreviewChildEvent(PreviewChildEventType::GroupMarkerClicked, 0, id_));
    // The end of the edit also ends a mask preview that Ctrl started.
    if (drag_.IsEditing())
    {
        drag_.controlDown = false;
        NotifyGeometry(GetRect(), false, false);
    }
    drag_.pressed = false;
    drag_.togglePressed = false;
    drag_.part = HitTestPart(point, view, isCurrent, &drag_.partIndex);
    // The expand state flips only when both press and release land on the toggle; the event
    // carries 1 for expanded and 0 for collapsed.
    if (part == PartToggle && drag_.part == PartToggle)
    {
        expanded_ = !expanded_;
        SendEvent(new PreviewChildEvent(PreviewChildEventType::ExpandToggled, 0, expanded_ ? 1 : 0));
    }
    UpdateCursor(preview, drag_.part, false, view.flags_);
    NotifyUpdate(GetRect(), true, true, 0);
    ring_.Release();
}

void PreviewChildGenericControlPoint::OnRightDown(const wxPoint&, const PreviewViewInfo& view,
                                                  wxWindow* preview, bool)
{
    UpdateCursor(preview, drag_.part, false, view.flags_);
}

void PreviewChildGenericControlPoint::OnEnter(const wxPoint& point, const PreviewViewInfo& view,
                                              wxWindow* preview, bool isCurrent)
{
    // Also stores the value index, which a following press on a knob relies on.
    drag_.part = HitTestPart(point, view, isCurrent, &drag_.partIndex);
    UpdateCursor(preview, drag_.part, true, view.flags_);
}

void PreviewChildGenericControlPoint::OnHover(const wxPoint& point, const PreviewViewInfo& view,
                                              wxWindow* preview, bool isCurrent)
{
    OnEnter(point, view, preview, isCurrent);
}

void PreviewChildGenericControlPoint::OnLeave(const wxPoint&, const PreviewViewInfo& view, wxWindow* preview)
{
    // Cleared so no part keeps its hover look once the pointer is gone.
    drag_.part = PartNone;
    UpdateCursor(preview, PartNone, false, view.flags_);
}

void PreviewChildGenericControlPoint::UpdateCursor(wxWindow* preview, int part, bool showCaption, int flags)
{
    // The kinds are 1 size, 2 slider, 3 move, 4 copy (the marker with Alt) and 5 toggle; 0 means
    // no part.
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
    // Captions show only when requested, so a release or a right press hides them.
    if (!showCaption)
        labelKind = 0;
    // The window's cursor is set only when the kind changes; kind 0 records the change but sets no
    // cursor.
    if (cursorKind != cursorKind_)
    {
        cursorKind_ = cursorKind;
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
    // A change of caption redraws the point so the caption appears or disappears.
    if (labelKind != labelKind_)
    {
        labelKind_ = labelKind;
        NotifyUpdate(GetRect(), false, false, 0);
    }
}
