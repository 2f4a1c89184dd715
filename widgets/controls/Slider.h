#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/control.h>

#include "widgets/DynamicControlInterface.h"
#include "widgets/controls/KeptThemeAttributes.h"
#include "widgets/controls/SliderLayout.h"

class EditText;

// The adjustment slider: a label, an integer value in an editable field with its unit, a track
// with a triangular knob, and with kind 2 a check box that mutes the adjustment. The user drags
// or clicks on the track, uses the keys, double-clicks the knob to reset, or types the number.
// Every change goes at once to the parent as wxEVT_SLIDER: the value as integer, 1 for a drag
// step plus 2 for the right button as extra long, the address of an int holding the Ctrl state
// as client data (valid while the event is processed) and the event string. The switch sends
// wxEVT_CHECKBOX with its new state.
class Slider : public wxControl, public DynamicControlInterface
{
public:
    enum Kind
    {
        Plain = 0,
        WithSwitch = 2,
    };

    Slider(wxWindow* parent, wxWindowID id, int minimum, int value, int maximum, const wxPoint& position,
           const wxSize& size, const wxString& label, const wxBitmap& bitmap, const wxString& unit,
           bool signedDisplay, int knobSize, int kind);
    ~Slider() override;

    bool Create(wxWindow* parent, wxWindowID id, int minimum, int value, int maximum, const wxPoint& position,
                const wxSize& size, const wxString& label, const wxBitmap& bitmap, const wxString& unit,
                bool signedDisplay, int knobSize, int kind);

    int GetValue() const { return value_; }
    int GetMin() const { return minimum_; }
    int GetMax() const { return maximum_; }
    // Clamps; nothing happens when neither the value nor the defined flag changes.
    void SetValue(int value, bool notify, bool defined);
    // An undefined value shows "-" and a greyed knob at the default value; a defined one has its
    // knob at the value, enabled or not.
    void SetValueDefined(bool defined);
    bool IsValueDefined() const { return defined_; }
    // The switch; neither repaints nor notifies.
    void SetActive(bool active) { active_ = active; }
    bool IsActive() const { return active_; }
    // The reset value of a double-click on the knob: a decimal number inside the range, else false.
    bool SetValueText(const wxString& text);
    void SetEventString(const wxString& text) { eventString_ = text; }
    void SetSwitchToolTip(const wxString& text) { switchToolTip_ = text; }

    // Disabling lets a held mouse go, ending the press without a final change: a disabled
    // window never gets the release.
    bool Enable(bool enable = true) override;
    // Takes the focus and, when the slider takes input, starts editing with the value selected.
    void SetFocusFromKbd() override;
    bool Layout() override;

    SliderZone HitTest(const wxPoint& point) const;
    // The background of the nearest window, itself first, whose background colour was set.
    wxColour GetInheritedBackgroundColour() const;

    void SetValue(const wxString& key, std::int32_t type, const void* value) override;
    bool GetValue(const wxString& key, std::int32_t type, void* value) override;

    // The paint routine; parts wholly outside `exposed` are left out.
    void Draw(wxDC& dc, const wxRect& exposed);
    void Draw(wxDC& dc) { Draw(dc, wxRect(GetClientSize())); }

    const SliderLayout& GetSliderLayout() const { return layout_; }
    const wxRect& GetKnobRect() const { return knob_; }
    const EditText& GetValueField() const { return *valueField_; }
    bool IsEditing() const { return editing_; }

    // The theme's colours and font, looked up once per theme.
    wxVisualAttributes GetDefaultAttributes() const override { return themeAttributes_.Get(); }

protected:
    wxSize DoGetBestSize() const override;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    // Enabled, and with a switch switched on.
    bool TakesInput() const;
    wxString FormatValue(int value) const;
    // The value, or "-" while it is undefined.
    wxString ShownText() const;
    wxSize LabelExtent() const;
    wxSize ValueExtent() const;
    void KnobFromValue();
    void ValueFromKnob(int knobCentre);
    void MoveKnob(int knobX);
    void StartEditing();
    void StopEditing();
    void EndPress();
    void SendChange(bool left, bool dragging, int control);
    void SendSwitchChange();

    void OnMouse(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnChar(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnTextUpdated(wxCommandEvent& event);

    bool signedDisplay_ = false;
    int knobSize_ = 7;
    int minimum_ = 0;
    int maximum_ = 0;
    int value_ = 0;
    bool defined_ = true;
    wxString defaultText_;
    wxRect knob_;
    SliderLayout layout_;
    bool hasSwitch_ = false;
    bool active_ = false;
    wxBitmap box_;
    wxBitmap tick_;
    wxColour colour_ = *wxBLACK;
    wxString unit_;
    wxString label_;
    int pressZone_ = SliderZoneNone;
    wxPoint dragStart_;
    int knobStartX_ = 0;
    bool editing_ = false;
    bool hoveringValue_ = false;
    bool leftButton_ = false;
    bool clickedKnob_ = false;
    std::unique_ptr<EditText> valueField_;
    wxString eventString_;
    wxString switchToolTip_;
    KeptThemeAttributes themeAttributes_{*this};

    wxDECLARE_EVENT_TABLE();
};
