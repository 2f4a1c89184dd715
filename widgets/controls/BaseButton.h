#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

#include "widgets/DynamicControlInterface.h"
#include "widgets/controls/KeptThemeAttributes.h"

// The ten looks of every skinned button; the highlighted set repeats the first five.
enum class ButtonVisualState
{
    Normal = 0,
    Hover = 1,
    On = 2,
    OnHover = 3,
    Disabled = 4,
    HighlightedNormal = 5,
    HighlightedHover = 6,
    HighlightedOn = 7,
    HighlightedOnHover = 8,
    HighlightedDisabled = 9,
};

// The common base of the owner-drawn buttons: label or bitmap, the event string of its clicks, the
// look, the toggled value its owner sets (a button never toggles itself), and mouse handling with
// capture. A click is a wxEVT_COMMAND_BUTTON_CLICKED with the window id and the event string,
// processed at once by the button's own handler so that it travels up to the parents. Derived
// buttons override Draw with their skin.
class BaseButton : public wxControl, public DynamicControlInterface
{
public:
    BaseButton(wxWindow* parent, wxWindowID id, const wxString& label,
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = 0, const wxString& name = "button");
    ~BaseButton() override;

    void SetValue(bool on);
    bool GetValue() const { return toggled_; }
    void SetHighlighted(bool on);
    void SetClickableWhenToggled(bool on) { clickableWhenToggled_ = on; }
    void SetEventString(const wxString& text) { eventString_ = text; }
    bool IsHighlighted() const;
    ButtonVisualState GetVisualState() const { return state_; }
    bool IsPressed() const { return pressed_; }
    // What a click does, as Enter on the focused button asks: nothing while disabled, or toggled and
    // not clickable so.
    void Press();
    wxColour GetEffectiveBackgroundColour() const;

    // Only a button with a label takes a new one; the best size stays.
    void SetLabel(const wxString& label) override;
    wxString GetLabel() const override { return label_; }
    // Disabling a pressed button lets the mouse go: it would not get the release.
    bool Enable(bool enable = true) override;
    bool AcceptsFocusFromKeyboard() const override { return false; }

    void SetValue(const wxString& key, std::int32_t type, const void* value) override;
    bool GetValue(const wxString& key, std::int32_t type, void* value) override;

    // The paint routine: the label or bitmap centred, on the button's own background colour when
    // one was set.
    virtual void Draw(wxDC& dc);

    // The theme's colours and font, looked up once per theme.
    wxVisualAttributes GetDefaultAttributes() const override { return themeAttributes_.Get(); }

protected:
    wxSize DoGetBestSize() const override;
    // Called whenever the look takes a new value, before the repaint.
    virtual void OnVisualStateChanged() {}

    const wxString& GetButtonLabel() const { return label_; }
    void SetButtonLabel(const wxString& label) { label_ = label; }
    const wxBitmap& GetButtonBitmap() const { return bitmap_; }
    void SetButtonBitmap(const wxBitmap& bitmap) { bitmap_ = bitmap; }

private:
    void UpdateVisualState(bool hover);
    void RefreshVisualState();
    void ReleasePress();
    bool TakesClicks() const { return !toggled_ || clickableWhenToggled_; }
    void SendClick();

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnMouse(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);

    wxString label_;
    wxBitmap bitmap_;
    wxString eventString_;
    ButtonVisualState state_ = ButtonVisualState::Normal;
    bool pressed_ = false;
    bool highlighted_ = false;
    bool toggled_ = false;
    bool clickableWhenToggled_ = false;
    KeptThemeAttributes themeAttributes_{*this};

    wxDECLARE_EVENT_TABLE();
};
