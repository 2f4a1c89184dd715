/*
 * Implements the slider control. Create orders the range, builds the EditText value field as a
 * child and a pushed event handler, then computes the layout and places the knob. The value and
 * the knob position are kept in step through KnobFromValue and ValueFromKnob. A mouse press is
 * tracked in pressZone_ under mouse capture until the matching release. Keys go through
 * ValueAfterKey, and typing arrives as the field's wxEVT_TEXT. Each change ends in SendChange to
 * the parent. Draw paints the track, the knob, the label, the field with its frame, and the
 * switch.
 */
#include "widgets/controls/Slider.h"

#include <algorithm>
#include <utility>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/rawbmp.h>

#include "widgets/art/slider_tick_9x9.xpm"
#include "widgets/containers/BackgroundColour.h"
#include "widgets/controls/EditText.h"
#include "widgets/controls/SliderScale.h"
#include "widgets/draw/SkinPalette.h"

namespace
{
// The event table matches this id to route the field's wxEVT_TEXT to OnTextUpdated.
constexpr int valueFieldId = 1234;
constexpr int valueFieldMaximumLength = 3;

// The switch's check box: a grey square in a bevel inside a dark frame.
wxBitmap MakeSwitchBox()
{
    // The rings are tested in order: the outer edge first, then right and bottom, then top and
    // left. So (8,1) and (1,8) get 201, while (1,1) gets 149.
    constexpr int size = 10;
    wxImage image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            unsigned char grey = 179;
            if (x == 0 || y == 0 || x == size - 1 || y == size - 1)
                grey = 96;
            else if (x == size - 2 || y == size - 2)
                grey = 201;
            else if (x == 1 || y == 1)
                grey = 149;
            image.SetRGB(x, y, grey, grey, grey);
        }
    return wxBitmap(image);
}

// The tick: black, as opaque as the artwork's strokes are dark.
wxBitmap MakeSwitchTick()
{
    wxImage artwork(slider_tick_9x9_xpm);
    wxImage tick(artwork.GetWidth(), artwork.GetHeight());
    tick.InitAlpha();
    for (int y = 0; y < artwork.GetHeight(); ++y)
        for (int x = 0; x < artwork.GetWidth(); ++x)
        {
            tick.SetRGB(x, y, 0, 0, 0);
            // Example: a red of 0 gives alpha 255, and a red of 200 gives alpha 55.
            tick.SetAlpha(x, y, 255 - artwork.GetRed(x, y));
        }
    // Depth 32 keeps the alpha channel made above.
    return wxBitmap(tick, 32);
}

void DrawLineIn(wxDC& dc, const wxColour& colour, int x1, int y1, int x2, int y2)
{
    dc.SetPen(wxPen(colour));
    dc.DrawLine(x1, y1, x2, y2);
}
} // namespace

Slider::Slider(wxWindow* parent, wxWindowID id, int minimum, int value, int maximum, const wxPoint& position,
               const wxSize& size, const wxString& label, const wxBitmap& bitmap, const wxString& unit,
               bool signedDisplay, int knobSize, int kind)
{
    Create(parent, id, minimum, value, maximum, position, size, label, bitmap, unit, signedDisplay, knobSize,
           kind);
}

bool Slider::Create(wxWindow* parent, wxWindowID id, int minimum, int value, int maximum,
                    const wxPoint& position, const wxSize& size, const wxString& label, const wxBitmap&,
                    const wxString& unit, bool signedDisplay, int knobSize, int kind)
{
    // Example: arguments (10, 5, 0) become the range 0..10 with value 5.
    if (minimum > maximum)
        std::swap(minimum, maximum);
    minimum_ = minimum;
    maximum_ = maximum;
    value_ = std::clamp(value, minimum_, maximum_);
    defined_ = true;
    label_ = label;
    unit_ = unit;
    signedDisplay_ = signedDisplay;
    knobSize_ = knobSize;
    // Only kind 2 builds the switch; any other kind is plain.
    hasSwitch_ = kind == WithSwitch;
    if (hasSwitch_)
    {
        box_ = MakeSwitchBox();
        tick_ = MakeSwitchTick();
    }
    // Wanting all keys lets arrows, Tab and Enter reach the slider inside dialogs.
    if (!wxControl::Create(parent, id, position, size,
                           wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS, wxDefaultValidator,
                           "control"))
        return false;

    // The field needs the created control as its parent, so it comes after wxControl::Create. Its
    // rectangle is set later by Layout.
    valueField_ =
        std::make_unique<EditText>(this, valueFieldId, FormatValue(value_), valueFieldMaximumLength, wxRect(),
                                   GetFont(), ET_NUMERIC | ET_ALIGN_RIGHT, wxString(), unit_);
    valueField_->SetColours(palette::SliderText, *wxWHITE, GetInheritedBackgroundColour(),
                            palette::ValueFieldSelection, *wxWHITE);
    // Measured now that the field exists; the toolkit's own answer would count the initial size in.
    const wxSize best = DoGetBestSize();
    CacheBestSize(best);
    SetMinSize(best);
    // Each axis falls back to the best size on its own. Example: size (-1,30) with best 150×24
    // gives 150×30. Layout is still called afterwards because DoSetSize lays out only when the
    // client size changes.
    SetSize(wxSize(size.x == wxDefaultCoord ? best.x : size.x, size.y == wxDefaultCoord ? best.y : size.y));
    Layout();
    // The field becomes the first handler of this control's events, so it sees presses and keys
    // before the table below. The destructor pops it.
    PushEventHandler(valueField_.get());
    // The knob needs the track from the layout just computed.
    KnobFromValue();
    return true;
}

Slider::~Slider()
{
    // The field exists only once Create pushed it, so popping is skipped when Create failed
    // earlier.
    if (valueField_)
        PopEventHandler();
}

bool Slider::TakesInput() const
{
    return IsEnabled() && (!hasSwitch_ || active_);
}

wxString Slider::ShownText() const
{
    return defined_ ? FormatValue(value_) : wxString("-");
}

wxString Slider::FormatValue(int value) const
{
    // Example: with signed display, 5 gives "+5", 0 gives "0" and -3 gives "-3".
    return wxString::Format(signedDisplay_ && value > 0 ? "+%d" : "%d", value);
}

wxSize Slider::LabelExtent() const
{
    return label_.empty() ? wxSize() : GetTextExtent(label_);
}

wxSize Slider::ValueExtent() const
{
    const wxString lowest = FormatValue(minimum_);
    const wxString highest = FormatValue(maximum_);
    // This compares character counts, not pixels. Example: range -100..50 measures "-100"; signed
    // -5..10 measures "+10".
    return valueField_->MeasureText(highest.length() > lowest.length() ? highest : lowest);
}

bool Slider::Layout()
{
    if (!valueField_)
        return false;
    layout_ = ComputeSliderLayout(hasSwitch_, GetClientSize().x, knobSize_, LabelExtent(), ValueExtent());
    // The field sits one pixel inside the value box, which leaves room for the frame Draw paints
    // around it.
    valueField_->SetRect(wxRect(layout_.value).Deflate(1));
    return true;
}

wxSize Slider::DoGetBestSize() const
{
    if (!valueField_)
        return wxControl::DoGetBestSize();
    return SliderBestSize(hasSwitch_, knobSize_, LabelExtent(), ValueExtent());
}

void Slider::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    const wxSize before = GetClientSize();
    wxControl::DoSetSize(x, y, width, height, sizeFlags);
    // A pure move keeps the client size, so it skips the relayout.
    if (valueField_ && GetClientSize() != before)
    {
        Layout();
        KnobFromValue();
    }
}

void Slider::KnobFromValue()
{
    int value = value_;
    // An undefined slider shows where a reset would put it. A disabled one keeps its knob at its
    // value: enabling a parent enables it without a word to it, and a drag then starts from the knob.
    if (!defined_)
        if (const auto reset = ParseSliderNumber(defaultText_))
            value = ClampToRange(*reset, minimum_, maximum_);
    const int offset = KnobOffsetFromValue(value, minimum_, maximum_, layout_.track.width);
    knob_ = SliderKnobRect(layout_.track, knobSize_, offset);
}

void Slider::ValueFromKnob(int knobCentre)
{
    const auto value =
        ValueFromKnobOffset(knobCentre - layout_.track.x, minimum_, maximum_, layout_.track.width);
    // When the helper gives no value, the value, the flag and the field stay as they were.
    if (!value)
        return;
    value_ = *value;
    defined_ = true;
    valueField_->SetText(FormatValue(value_));
}

void Slider::MoveKnob(int knobX)
{
    const wxRect& track = layout_.track;
    // The knob's centre is its left edge plus knobSize_ - 1, clamped to the track's pixels; a
    // track width of 0 counts as 1. Example: track x 10, width 100, knob size 7 and knobX 200 give
    // centre 206, clamped to 109.
    const int centre = std::clamp(knobX + knobSize_ - 1, track.x, track.x + std::max(track.width, 1) - 1);
    ValueFromKnob(centre);
    // Snap to the rounded value.
    KnobFromValue();
}

void Slider::SetValue(int value, bool notify, bool defined)
{
    value = std::clamp(value, minimum_, maximum_);
    // This early return also skips the notification.
    if (value == value_ && defined == defined_)
        return;
    // The old rectangle is kept so the union repaints both where the knob was and where it is now.
    const wxRect oldKnob = knob_;
    value_ = value;
    SetValueDefined(defined);
    valueField_->SetText(ShownText());
    KnobFromValue();
    RefreshRect(oldKnob.Union(knob_));
    RefreshRect(layout_.value);
    // The change is reported as a left-button click with no drag and no Ctrl.
    if (notify)
        SendChange(true, false, 0);
}

void Slider::SetValueDefined(bool defined)
{
    if (defined == defined_)
        return;
    defined_ = defined;
    valueField_->SetText(ShownText());
    const wxRect oldKnob = knob_;
    KnobFromValue();
    RefreshRect(oldKnob.Union(knob_));
    RefreshRect(layout_.value);
}

bool Slider::SetValueText(const wxString& text)
{
    const auto number = ParseSliderNumber(text);
    // The text is stored as given and parsed again at each use.
    if (!number || *number < minimum_ || *number > maximum_)
        return false;
    defaultText_ = text;
    KnobFromValue();
    return true;
}

void Slider::EndPress()
{
    // Only a press tracked here holds the slider's own capture. A press in the value zone leaves
    // pressZone_ at none.
    if (pressZone_ != SliderZoneNone && HasCapture())
        ReleaseMouse();
    pressZone_ = SliderZoneNone;
}

bool Slider::Enable(bool enable)
{
    if (!enable)
    {
        valueField_->CancelDrag();
        EndPress();
    }
    // A call that does not change the state returns false here, so nothing is repainted.
    if (!wxControl::Enable(enable))
        return false;
    Refresh();
    return true;
}

void Slider::StartEditing()
{
    editing_ = true;
    valueField_->SetFocus(true);
    RefreshRect(layout_.value);
}

void Slider::StopEditing()
{
    if (!editing_)
        return;
    editing_ = false;
    valueField_->KillFocus();
    // Typing that never parsed is replaced by the value, or by "-" while the value is undefined.
    valueField_->SetText(ShownText());
    RefreshRect(layout_.value);
}

void Slider::SetFocusFromKbd()
{
    SetFocus();
    // A disabled or switched-off slider takes the focus but does not edit.
    if (TakesInput() && !editing_)
        StartEditing();
    RefreshRect(layout_.value);
}

SliderZone Slider::HitTest(const wxPoint& point) const
{
    return SliderHitTest(layout_, knob_, GetClientSize(), hasSwitch_, TakesInput(), point);
}

wxColour Slider::GetInheritedBackgroundColour() const
{
    return EffectiveBackgroundColour(this);
}

void Slider::SendChange(bool left, bool dragging, int control)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    wxCommandEvent event(wxEVT_SLIDER, GetId());
    event.SetInt(value_);
    // Example: a left click or release gives 0, a left drag 1, a right click 2 and a right drag 3.
    event.SetExtraLong((dragging ? 1 : 0) + (left ? 0 : 2));
    // The address of the local `control`, valid only until ProcessEvent returns.
    event.SetClientData(&control);
    event.SetString(eventString_);
    parent->GetEventHandler()->ProcessEvent(event);
}

void Slider::SendSwitchChange()
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    wxCommandEvent event(wxEVT_CHECKBOX, GetId());
    event.SetInt(active_ ? 1 : 0);
    parent->GetEventHandler()->ProcessEvent(event);
}

void Slider::OnMouse(wxMouseEvent& event)
{
    // Skipping first lets every branch below return while the event still reaches later handlers.
    event.Skip();
    const wxPoint point = event.GetPosition();
    const int control = event.ControlDown() ? 1 : 0;

    // Only the first button counts; another press while one is held is ignored until the matching
    // release.
    if ((event.LeftDown() || event.RightDown()) && pressZone_ == SliderZoneNone)
    {
        leftButton_ = event.LeftDown();
        const SliderZone zone = HitTest(point);
        // A press anywhere but the knob disarms the double-click reset.
        if (zone != SliderZoneKnob)
            clickedKnob_ = false;
        // The field saw the press first and took the mouse, so the slider only switches to
        // editing.
        if (zone == SliderZoneValue && HasCapture())
        {
            // The value field took the press and the mouse.
            if (!editing_)
                StartEditing();
            RefreshRect(layout_.value);
            return;
        }
        if (zone == SliderZoneNone)
            return;
        StopEditing();
        if (!HasCapture())
            CaptureMouse();
        pressZone_ = zone;
        // Passing point.x - knobSize_ + 1 puts the knob's centre under the pointer. After one
        // change, the press carries on as a knob drag.
        if (zone == SliderZoneBody || zone == SliderZoneTrack)
        {
            const wxRect oldKnob = knob_;
            MoveKnob(point.x - knobSize_ + 1);
            RefreshRect(oldKnob.Union(knob_));
            RefreshRect(layout_.value);
            SendChange(leftButton_, false, control);
            pressZone_ = SliderZoneKnob;
        }
        if (pressZone_ == SliderZoneKnob)
        {
            dragStart_ = point;
            // The drag is relative: the knob follows the pointer's travel from here, so grabbing
            // it off-centre does not make it jump.
            knobStartX_ = knob_.x;
            clickedKnob_ = zone == SliderZoneKnob;
        }
        else if (zone == SliderZoneSwitch)
        {
            // The switch flips on the press, not on the release. Switching off also takes the
            // focus from the field.
            active_ = !active_;
            if (!active_)
                valueField_->KillFocus();
            Refresh();
            SendSwitchChange();
        }
        return;
    }

    // The release must come from the button that pressed; a right press followed by a left release
    // is ignored.
    if (pressZone_ != SliderZoneNone &&
        ((event.LeftUp() && leftButton_) || (event.RightUp() && !leftButton_)))
    {
        // Knob and track presses end with one more change marked as not dragging. A switch press
        // sends nothing on release.
        const bool dragging = pressZone_ == SliderZoneKnob;
        EndPress();
        if (dragging)
            SendChange(leftButton_, false, control);
        // Only a left press and release both on the knob keep the reset armed.
        clickedKnob_ = clickedKnob_ && leftButton_ && HitTest(point) == SliderZoneKnob;
        return;
    }

    if (event.LeftDClick() && clickedKnob_ && HitTest(point) == SliderZoneKnob)
    {
        if (const auto reset = ParseSliderNumber(defaultText_))
            SetValue(ClampToRange(*reset, minimum_, maximum_), true, true);
        return;
    }

    if (event.Moving() || event.Dragging())
    {
        const SliderZone zone = HitTest(point);
        // The tooltip shows only over the switch, and only while no button is held.
        const wxString toolTip =
            zone == SliderZoneSwitch && pressZone_ == SliderZoneNone ? switchToolTip_ : "";
        if (GetToolTipText() != toolTip)
        {
            if (toolTip.empty())
                UnsetToolTip();
            else
                SetToolTip(toolTip);
        }
        if (pressZone_ == SliderZoneNone)
        {
            const bool hovering = zone == SliderZoneValue;
            if (hovering != hoveringValue_)
            {
                hoveringValue_ = hovering;
                RefreshRect(layout_.value);
            }
        }
        else if (pressZone_ == SliderZoneKnob)
        {
            const wxRect oldKnob = knob_;
            // Example: knob left at 40 when pressed at x 45, pointer now at 60, gives knobX 55.
            MoveKnob(knobStartX_ + point.x - dragStart_.x);
            RefreshRect(oldKnob.Union(knob_));
            RefreshRect(layout_.value);
            SendChange(leftButton_, true, control);
        }
        return;
    }

    if (event.Leaving() && hoveringValue_)
    {
        hoveringValue_ = false;
        RefreshRect(layout_.value);
    }
}

void Slider::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone, so the press is just forgotten without a final change.
    pressZone_ = SliderZoneNone;
}

void Slider::OnChar(wxKeyEvent& event)
{
    const int keyCode = event.GetKeyCode();
    // Wanting all characters brings Tab here, so it is turned into navigation at the parent; Shift
    // reverses the direction.
    if (keyCode == WXK_TAB)
    {
        wxWindow* parent = GetParent();
        if (!parent)
            return;
        wxNavigationKeyEvent navigation;
        navigation.SetDirection(!event.ShiftDown());
        navigation.SetFromTab(true);
        navigation.SetCurrentFocus(this);
        navigation.SetEventObject(this);
        parent->GetEventHandler()->ProcessEvent(navigation);
        return;
    }
    if (TakesInput())
        if (const auto value = ValueAfterKey(keyCode, event.ShiftDown(), value_, minimum_, maximum_))
        {
            SetValue(*value, true, true);
            return;
        }
    // Keys that the slider does not use go on to other handlers.
    event.Skip();
}

void Slider::OnKillFocus(wxFocusEvent& event)
{
    // When not editing, the focus loss passes on; when editing, it ends the editing instead.
    if (!editing_)
    {
        event.Skip();
        return;
    }
    StopEditing();
}

void Slider::OnTextUpdated(wxCommandEvent&)
{
    const wxString text = valueField_->GetText();
    // An empty field counts as 0. Text that does not parse is ignored until it does.
    const auto number = text.empty() ? std::optional<std::int64_t>(0) : ParseSliderNumber(text);
    if (!number)
        return;
    const wxRect oldKnob = knob_;
    // Example: range 0..100 with 250 typed sets 100, and the field is rewritten as "100", without
    // the sign of signed display.
    value_ = ClampToRange(*number, minimum_, maximum_);
    defined_ = true;
    KnobFromValue();
    RefreshRect(oldKnob.Union(knob_));
    RefreshRect(layout_.value);
    valueField_->SetText(wxString::Format("%d", value_));
    SendChange(true, false, 0);
}

void Slider::SetValue(const wxString&, std::int32_t type, const void* value)
{
    switch (type)
    {
    case ControlValueType::Int:
        // Setting through the interface always notifies the parent.
        SetValue(*static_cast<const std::int32_t*>(value), true, true);
        break;
    case ControlValueType::Bool:
        // The switch changes without a notification; only the tick area is repainted.
        SetActive(*static_cast<const bool*>(value));
        if (hasSwitch_)
            RefreshRect(layout_.tick, false);
        break;
    case ControlValueType::Colour:
        colour_ = *static_cast<const wxColour*>(value);
        Refresh();
        break;
    default:
        break;
    }
}

bool Slider::GetValue(const wxString&, std::int32_t type, void* value)
{
    if (type == ControlValueType::Int)
    {
        *static_cast<std::int32_t*>(value) = value_;
        return true;
    }
    if (type == ControlValueType::Bool && hasSwitch_)
    {
        *static_cast<bool*>(value) = active_;
        return true;
    }
    return false;
}

void Slider::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // A drag repaints the knob and the value only; the label's text costs its measuring again.
    Draw(dc, GetUpdateRegion().GetBox());
}

void Slider::Draw(wxDC& dc, const wxRect& exposed)
{
    const bool takesInput = TakesInput();
    const wxColour background = GetInheritedBackgroundColour();
    // The area is filled only when a background colour was set on this control. The erase handler
    // does nothing, so otherwise the parent's drawing stays beneath.
    if (UseBgCol())
    {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(GetBackgroundColour()));
        dc.DrawRectangle(GetClientSize());
    }

    const wxRect& track = layout_.track;
    // The track is two horizontal lines, the second one pixel below the first.
    DrawLineIn(dc, takesInput ? palette::SliderTrack : palette::SliderMutedTrack, track.x, track.y,
               track.x + track.width, track.y);
    DrawLineIn(dc, takesInput ? palette::SliderTrackShade : palette::SliderMutedTrackShade, track.x,
               track.y + 1, track.x + track.width, track.y + 1);

    const int knobCentre = knob_.x + knobSize_ - 1;
    // An undefined value greys the knob even while the slider takes input.
    const wxColour& knobFill = takesInput && defined_ ? palette::SliderKnob : palette::SliderMutedKnob;
    // The corners are bottom-left, the apex at the centre top, and bottom-right. A line then runs
    // down from two pixels below the apex.
    const wxPoint corners[] = {
        {knob_.x, knob_.GetBottom()}, {knobCentre, knob_.y}, {knob_.GetRight(), knob_.GetBottom()}};
    dc.SetPen(wxPen(knobFill));
    dc.SetBrush(wxBrush(knobFill));
    dc.DrawPolygon(3, corners);
    DrawLineIn(dc, palette::SliderKnobLine, knobCentre, knob_.y + 2, knobCentre, knob_.y + knob_.height);

    // Glyphs may ink a little past the text's extent.
    if (exposed.Intersects(wxRect(layout_.label).Inflate(4)))
    {
        dc.SetFont(GetFont());
        dc.SetTextForeground(takesInput ? palette::SliderText : palette::SliderMutedText);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(label_, layout_.label.GetTopLeft());
    }

    const wxRect& value = layout_.value;
    // The frame shows while editing with focus or while hovering, and never when the slider takes
    // no input.
    if (takesInput && ((editing_ && HasFocus()) || hoveringValue_))
    {
        DrawLineIn(dc, *wxBLACK, value.x, value.y, value.GetRight(), value.y);
        DrawLineIn(dc, *wxBLACK, value.x, value.y, value.x, value.GetBottom());
        DrawLineIn(dc, palette::SliderFieldShade, value.x, value.GetBottom(), value.GetRight() + 1,
                   value.GetBottom());
        DrawLineIn(dc, palette::SliderFieldShade, value.GetRight(), value.y, value.GetRight(),
                   value.GetBottom());
    }
    {
        // The clip keeps the field's painting inside its own rectangle.
        wxDCClipper clip(dc, valueField_->GetRect());
        // The colours are set at each paint, so the field follows the inherited background and the
        // enabled state.
        valueField_->SetBackgroundColour(background);
        valueField_->SetTextColour(takesInput ? palette::SliderText : palette::SliderMutedText);
        valueField_->Paint(dc, takesInput);
    }

    if (hasSwitch_)
    {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(background));
        // The switch area is cleared first because the box is drawn without a mask. The tick below
        // is drawn with its alpha.
        dc.DrawRectangle(layout_.switchArea);
        dc.DrawBitmap(box_, layout_.box.GetTopLeft(), false);
        if (active_)
            dc.DrawBitmap(tick_, layout_.tick.GetTopLeft(), true);
    }
}

// clang-format off
wxBEGIN_EVENT_TABLE(Slider, wxControl)
    EVT_MOUSE_EVENTS(Slider::OnMouse)
    EVT_MOUSE_CAPTURE_LOST(Slider::OnMouseCaptureLost)
    EVT_PAINT(Slider::OnPaint)
    EVT_ERASE_BACKGROUND(Slider::OnEraseBackground)
    EVT_CHAR(Slider::OnChar)
    EVT_KILL_FOCUS(Slider::OnKillFocus)
    EVT_COMMAND(valueFieldId, wxEVT_TEXT, Slider::OnTextUpdated)
wxEND_EVENT_TABLE()
