/*
 * Implements an owner-drawn button. Mouse events drive a press flag, and UpdateVisualState
 * combines it with the toggle value, the highlight flag, hover and the enabled state into one
 * visual state; a change of that state triggers a repaint. A click is sent as a button-clicked
 * command event when a press that began on the button ends inside it, or through Press. Draw
 * centres the label or bitmap and paints the background around it.
 */
#include "widgets/controls/BaseButton.h"

#include <wx/anybutton.h>
#include <wx/dcclient.h>

#include "widgets/containers/BackgroundColour.h"

wxBEGIN_EVENT_TABLE(BaseButton, wxControl) EVT_PAINT(BaseButton::OnPaint)
    EVT_ERASE_BACKGROUND(BaseButton::OnEraseBackground) EVT_MOUSE_EVENTS(BaseButton::OnMouse)
        EVT_MOUSE_CAPTURE_LOST(BaseButton::OnMouseCaptureLost) wxEND_EVENT_TABLE()

            BaseButton::BaseButton(wxWindow* parent, wxWindowID id, const wxString& label,
                                   const wxPoint& position, const wxSize& size, long style,
                                   const wxString& name)
    : wxControl(parent, id, position, size, style | wxBORDER_NONE, wxDefaultValidator, name), label_(label)
{
    if (size != wxDefaultSize)
        SetInitialSize(size);
}

BaseButton::~BaseButton()
{
    // Releases any capture so that it is not left on a window being destroyed.
    ReleasePress();
}

void BaseButton::SetValue(bool on)
{
    // Setting the same value again changes nothing and repaints nothing.
    if (on == toggled_)
        return;
    toggled_ = on;
    RefreshVisualState();
}

void BaseButton::SetHighlighted(bool on)
{
    highlighted_ = on;
    RefreshVisualState();
}

bool BaseButton::IsHighlighted() const
{
    return state_ >= ButtonVisualState::HighlightedNormal;
}

wxColour BaseButton::GetEffectiveBackgroundColour() const
{
    return EffectiveBackgroundColour(this);
}

void BaseButton::SetLabel(const wxString& label)
{
    if (!label_.empty())
        label_ = label;
    Refresh();
}

bool BaseButton::Enable(bool enable)
{
    // wxControl::Enable returns false when the state did not change, and nothing is recomputed
    // then.
    const bool changed = wxControl::Enable(enable);
    if (changed)
    {
        // Disabling drops a press in progress and its capture, because OnMouse ignores a disabled
        // button's release.
        if (!enable)
            ReleasePress();
        RefreshVisualState();
    }
    return changed;
}

void BaseButton::SetValue(const wxString&, std::int32_t type, const void* value)
{
    if (type == ControlValueType::Bool)
        SetValue(*static_cast<const bool*>(value));
}

bool BaseButton::GetValue(const wxString&, std::int32_t type, void* value)
{
    if (type != ControlValueType::Bool)
        return false;
    *static_cast<bool*>(value) = toggled_;
    return true;
}

wxSize BaseButton::DoGetBestSize() const
{
    wxSize best(10, 10);
    if (!label_.empty())
    {
        wxClientDC dc(const_cast<BaseButton*>(this));
        dc.SetFont(GetFont());
        best = dc.GetTextExtent(label_);
        // Without wxBU_EXACTFIT, a label is at least as wide as the sample text, so short labels
        // share one width.
        if (!HasFlag(wxBU_EXACTFIT))
            best.x = std::max(best.x, dc.GetTextExtent("_CANCEL_").x);
    }
    else if (bitmap_.IsOk())
        best = wxSize(bitmap_.GetWidth(), bitmap_.GetHeight());
    CacheBestSize(best);
    return best;
}

void BaseButton::UpdateVisualState(bool hover)
{
    using S = ButtonVisualState;
    S state;
    if (!IsEnabled())
        state = S::Disabled;
    else if (hover)
        state = pressed_ || toggled_ ? S::OnHover : S::Hover;
    else
        state = toggled_ ? S::On : S::Normal;
    // Adding 5 requires each highlighted state to sit five places after its plain one.
    if (highlighted_)
        state = static_cast<S>(static_cast<int>(state) + 5);
    if (state == state_)
        return;
    state_ = state;
    OnVisualStateChanged();
    Refresh();
}

void BaseButton::RefreshVisualState()
{
    using S = ButtonVisualState;
    // Recomputes the state, keeping the hover that the current state already shows.
    UpdateVisualState(state_ == S::Hover || state_ == S::OnHover || state_ == S::HighlightedHover ||
                      state_ == S::HighlightedOnHover);
}

void BaseButton::ReleasePress()
{
    if (HasCapture())
        ReleaseMouse();
    pressed_ = false;
}

void BaseButton::Press()
{
    if (IsEnabled() && TakesClicks())
        SendClick();
}

void BaseButton::SendClick()
{
    wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED, GetId());
    click.SetString(eventString_);
    GetEventHandler()->ProcessEvent(click);
}

void BaseButton::OnMouse(wxMouseEvent& event)
{
    if (!IsEnabled())
        return;
    bool inside = wxRect(GetClientSize()).Contains(event.GetPosition());
    bool clickDue = false;
    // Capture keeps the release coming here even outside the window; the click counts only if the
    // release is inside.
    if (event.LeftDown() && !pressed_)
    {
        CaptureMouse();
        pressed_ = true;
        event.Skip();
    }
    else if (event.LeftUp() && pressed_)
    {
        ReleasePress();
        clickDue = inside && TakesClicks();
    }
    else if (event.Leaving())
        inside = false;
    else
        event.Skip();
    // The released look is set before the click, so it is in place when click handlers run.
    UpdateVisualState(inside);
    if (clickDue)
        SendClick();
}

void BaseButton::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // Clears the press so that the next LeftDown captures the mouse again.
    pressed_ = false;
}

void BaseButton::Draw(wxDC& dc)
{
    const wxSize client = GetClientSize();
    wxRect content(client);
    const bool hasContent = !label_.empty() || bitmap_.IsOk();
    if (!label_.empty())
    {
        dc.SetFont(GetFont());
        const wxSize text = dc.GetTextExtent(label_);
        // Example: client 80×20 and text 40×12 put the content at (20,4,40,12).
        content = wxRect((client.x - text.x) / 2, (client.y - text.y) / 2, text.x, text.y);
        dc.SetTextForeground(GetForegroundColour());
        if (UseBgCol())
        {
            dc.SetTextBackground(GetBackgroundColour());
            dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        }
        dc.DrawText(label_, content.GetTopLeft());
    }
    else if (bitmap_.IsOk())
    {
        // A bitmap larger than the client area is placed at its top-left corner.
        const int width = std::min(bitmap_.GetWidth(), client.x);
        const int height = std::min(bitmap_.GetHeight(), client.y);
        content = wxRect((client.x - width) / 2, (client.y - height) / 2, width, height);
        dc.DrawBitmap(bitmap_, content.GetTopLeft(), true);
    }
    if (!UseBgCol())
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    if (!hasContent)
    {
        dc.DrawRectangle(content);
        return;
    }
    const int x = content.x, y = content.y, w = content.width, h = content.height;
    // Paints the four bands around the content so that the drawn text or bitmap is not covered:
    // top (0,0,80,4), left (0,4,20,12), right (60,4,20,12), bottom (0,16,80,4).
    dc.DrawRectangle(0, 0, client.x, y);
    dc.DrawRectangle(0, y, x, h);
    dc.DrawRectangle(x + w, y, client.x - x - w, h);
    dc.DrawRectangle(0, y + h, client.x, client.y - y - h);
}

void BaseButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Draw(dc);
}
