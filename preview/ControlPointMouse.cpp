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

bool PreviewChildGenericControlPoint::HitTest(const wxPoint& point, const PreviewViewInfo& view,
                                              bool isCurrent)
{
    return HitTestPart(point, view, isCurrent, nullptr) != PartNone;
}

void PreviewChildGenericControlPoint::StartValueDrag(int part)
{
    const int index = part == PartSizeKnob ? -1 : partIndex_;
    valueAtPress_ = part == PartSizeKnob ? size_ : values_[partIndex_];
    SendEvent(new PreviewChildEvent(PreviewChildEventType::ValueDragBegins, 0, index));
}

void PreviewChildGenericControlPoint::OnLeftDown(const wxPoint& point, const PreviewViewInfo& view,
                                                 wxWindow* preview, bool isCurrent)
{
    pressed_ = true;
    pressPoint_ = point;
    // A point created under a press has never been hovered: it is taken by its marker.
    part_ = part_ == -1 ? PartMarker : HitTestPart(point, view, isCurrent, &partIndex_);
    UpdateCursor(preview, part_, true, view.flags_);
    switch (part_)
    {
    case PartMarker:
        if (!selected_ || IsGroupMember())
            SelectWithRect(GetRect(), true);
        else
            SetActive(true);
        positionAtPress_ = position_;
        break;
    case PartToggle:
        togglePressed_ = true;
        break;
    case PartSizeKnob:
    case PartSliderKnob:
        StartValueDrag(part_);
        break;
    case PartSizeTrack:
    case PartSliderTrack:
        // A press on the filled track takes the knob there at once.
        part_ = part_ == PartSizeTrack ? PartSizeKnob : PartSliderKnob;
        StartValueDrag(part_);
        pressPoint_.x = KnobCentreX(part_, ScreenPosition(view), view);
        OnDrag(point, view, preview);
        break;
    default:
        NotifyUpdate(GetRect(), false, false, 0);
        break;
    }
}

void PreviewChildGenericControlPoint::OnDrag(const wxPoint& point, const PreviewViewInfo& view, wxWindow*)
{
    const wxPoint delta = point - pressPoint_;
    const bool shift = HasModifier(view.flags_, PreviewModifier::Shift);
    const bool control = HasModifier(view.flags_, PreviewModifier::Control);
    const int num = std::max(view.zoomNum_, 1), den = std::max(view.zoomDen_, 1);
    const bool panelRight = (Placement(ScreenPosition(view), view) & PanelRight) != 0;
    switch (part_)
    {
    case PartMarker:
    {
        const wxRect& visible = view.visibleRect_;
        const wxPoint moved = positionAtPress_ + wxPoint(delta.x * den / num, delta.y * den / num);
        position_.x = std::clamp(moved.x, visible.x, visible.x + visible.width - 1);
        position_.y = std::clamp(moved.y, visible.y, visible.y + visible.height - 1);
        ringStale_ = true;
        hasColour_ = false; // the colour sampled under the point no longer applies
        break;
    }
    case PartToggle:
        togglePressed_ = HitTestPart(point, view, false, nullptr) == PartToggle;
        break;
    case PartSizeKnob:
    {
        const double previous = size_;
        size_ = DragSize(valueAtPress_, delta.x, panelRight, shift, scale_, SizeDefinition().marks);
        if (size_ != static_cast<double>(static_cast<long long>(previous)))
        {
            ringStale_ = true;
            NotifyValue(SizeDefinition().name, size_, 0);
            controlDown_ = control;
            NotifyGeometry(GetRect(), controlDown_, false);
        }
        break;
    }
    case PartSliderKnob:
    {
        const SliderDefinition& definition = *definitions_->GetByIndex(partIndex_);
        const double value = DragSliderValue(valueAtPress_, delta.x, panelRight, shift, definition);
        if (value != values_[partIndex_])
        {
            values_[partIndex_] = value;
            NotifyValue(definition.name, value, 0);
        }
        controlDown_ = control;
        break;
    }
    default:
        break;
    }
    NotifyUpdate(GetRect(), true, false, 0);
    // Both report the point being edited, so the loupe can follow it; Ctrl asks for the mask of
    // the value being dragged, and a move has no mask to show.
    if (part_ == PartMarker)
        NotifyGeometry(GetRect(), false, true);
    else if (part_ == PartSliderKnob)
        NotifyGeometry(GetRect(), controlDown_, true);
}

void PreviewChildGenericControlPoint::OnLeftUp(const wxPoint& point, const PreviewViewInfo& view,
                                               wxWindow* preview, bool isCurrent)
{
    const int part = part_;
    if (part == PartMarker && IsGroup() && position_ == positionAtPress_)
        SendEvent(new PreviewChildEvent(PreviewChildEventType::GroupMarkerClicked, 0, id_));
    // The end of the edit also ends a mask preview that Ctrl started.
    if (pressed_ && (part == PartMarker || part == PartSizeKnob || part == PartSliderKnob))
    {
        controlDown_ = false;
        NotifyGeometry(GetRect(), false, false);
    }
    pressed_ = false;
    togglePressed_ = false;
    part_ = HitTestPart(point, view, isCurrent, &partIndex_);
    if (part == PartToggle && part_ == PartToggle)
    {
        expanded_ = !expanded_;
        SendEvent(new PreviewChildEvent(PreviewChildEventType::ExpandToggled, 0, expanded_ ? 1 : 0));
    }
    UpdateCursor(preview, part_, false, view.flags_);
    NotifyUpdate(GetRect(), true, true, 0);
    ringPicture_ = wxBitmap();
    ringZoomNum_ = -1;
}

void PreviewChildGenericControlPoint::OnRightDown(const wxPoint&, const PreviewViewInfo& view,
                                                  wxWindow* preview, bool)
{
    UpdateCursor(preview, part_, false, view.flags_);
}

void PreviewChildGenericControlPoint::OnEnter(const wxPoint& point, const PreviewViewInfo& view,
                                              wxWindow* preview, bool isCurrent)
{
    part_ = HitTestPart(point, view, isCurrent, &partIndex_);
    UpdateCursor(preview, part_, true, view.flags_);
}

void PreviewChildGenericControlPoint::OnHover(const wxPoint& point, const PreviewViewInfo& view,
                                              wxWindow* preview, bool isCurrent)
{
    OnEnter(point, view, preview, isCurrent);
}

void PreviewChildGenericControlPoint::OnLeave(const wxPoint&, const PreviewViewInfo& view, wxWindow* preview)
{
    part_ = PartNone;
    UpdateCursor(preview, PartNone, false, view.flags_);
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
    if (labelKind != labelKind_)
    {
        labelKind_ = labelKind;
        NotifyUpdate(GetRect(), false, false, 0);
    }
}
