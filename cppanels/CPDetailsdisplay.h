#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/control.h>
#include <wx/event.h>

#include "cppanels/ControlIdNames.h"
#include "cppanels/PanelFrame.h"
#include "widgets/controls/KeptThemeAttributes.h"

class wxBoxSizer;
class wxPanel;
class wxStaticText;
class DynamicParameters;
class IconicButton;
class IconicColourButton;
class RadioButtonBar;
class Slider;
class TextualButton;

// The sliders of the selected control points, or of the global values when none is selected:
// the short set of four (brightness, contrast, saturation, structure) or all ten, one set shown,
// a toggle between them, the Global or Selective label, a colour swatch, an eyedropper and
// Reset. It interprets no value: sliders, switches and the toggle report with the display's id
// upwards through the window chain; the three buttons report to the given sink, when one is given.
class CPDetailsdisplay : public wxControl
{
public:
    static constexpr int sliderCount = 10;
    static constexpr int shortSetCount = 4;
    static constexpr int toggleId = 1000;

    CPDetailsdisplay(wxWindow* parent, wxWindowID id, const wxArrayString& labels,
                     const wxArrayString& shortLabels, DynamicParameters* parameters, wxEvtHandler* eventSink,
                     wxObjectEventFunction eventHandler, ControlIdNames* controlNames,
                     const wxPoint& position, const wxSize& size, long style, const wxString& name,
                     const wxString& parameterPrefix, const wxString& nameSuffix);

    // Index 0..9, the value truncated, without notification; an undefined slider shows "-".
    void SetSliderValue(int index, double value, bool defined);
    // The mode text, then ten values ("%d", or "X" when undefined) from the set shown, the
    // sliders that only the full set has taken from it.
    wxArrayString GetValues() const;
    // The mute switch of slider index (0..9) of the full set, without notification; the slider
    // repaints when the switch changes.
    void SetSliderActive(int index, bool on);
    // The mode label, and the reset tooltip that says what Reset works on.
    void SetGlobalMode(bool global);
    bool IsGlobalMode() const;
    void UpdateResetTooltip();
    // Segment 1 shows all sliders, any other the short set; sends nothing, lays nothing out.
    void ShowSliderSet(int segment);
    // Switches set, reports it with -1 and lays out, unless the set is already shown.
    void SetAllSlidersShown(bool all);
    bool IsAllSlidersShown() const;
    bool HasSlider(const wxWindow* window) const;
    // True for a negative index, else the full set's switch (the first four have none and stay on).
    bool IsSliderAvailable(int index) const;
    void FocusNextSlider(const wxWindow* slider);
    void FocusPreviousSlider(const wxWindow* slider);
    // The slider that Tab or Shift-Tab moves to from a slider, in the same set; null for any
    // other window.
    Slider* SliderAfter(const wxWindow* slider, bool forward) const;

    // In global mode a request to disable counts as enable, and the colour and eyedropper
    // buttons stay off. The display window itself keeps its state. True when a control changed.
    bool Enable(bool enable = true) override;

    Slider* GetSlider(int index, bool fullSet) const;
    IconicColourButton* GetColourButton() const { return colourButton_; }
    IconicButton* GetEyedropperButton() const { return eyedropperButton_; }
    TextualButton* GetResetButton() const { return resetButton_; }
    RadioButtonBar* GetSliderSetToggle() const { return sliderSetToggle_; }

    // The paint routine.
    void Draw(wxDC& dc);

    // The theme's colours and font, looked up once per theme.
    wxVisualAttributes GetDefaultAttributes() const override { return themeAttributes_.Get(); }

protected:
    wxSize DoGetBestSize() const override;

private:
    Slider* AddSlider(wxPanel* panel, int index, bool withSwitch, const wxString& parameterPrefix,
                      const wxString& nameSuffix);
    void ShowPanels(bool all);
    std::vector<bool> EnabledControls() const;
    void SendSliderSet(int segment);

    void OnToggle(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnSize(wxSizeEvent& event);

    TextualButton* resetButton_ = nullptr;
    IconicColourButton* colourButton_ = nullptr;
    IconicButton* eyedropperButton_ = nullptr;
    RadioButtonBar* sliderSetToggle_ = nullptr;
    wxStaticText* modeLabel_ = nullptr;
    wxPanel* allSliderPanel_ = nullptr;
    wxPanel* shortSliderPanel_ = nullptr;
    wxBoxSizer* mainSizer_ = nullptr;
    wxArrayString sliderLabels_;
    std::vector<Slider*> allSliders_;
    std::vector<Slider*> shortSliders_;
    wxSize laidOutSize_;
    PanelFrame frame_;
    KeptThemeAttributes themeAttributes_{*this};

    wxDECLARE_EVENT_TABLE();
};
