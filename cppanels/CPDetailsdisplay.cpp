/*
 * A details panel for control points: a header with a mode label and a two-segment toggle, two
 * stacked slider panels of which only one is shown, and a row with colour, eyedropper and reset
 * buttons. Every slider index exists in the full set, and the first shortSetCount indices also
 * exist in the short set. SetSliderValue writes both, so switching sets keeps the values. The
 * global or selective mode lives only in the mode label's text. A change of set, from the toggle
 * or from code, shows one panel and sends a button-click event from this control.
 */
#include "cppanels/CPDetailsdisplay.h"

#include <algorithm>
#include <cmath>

#include <wx/config.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "cppanels/ContentPanel.h"
#include "cppanels/PanelFrame.h"
#include "cppanels/RouteToSink.h"
#include "cppanels/SliderFocusOrder.h"
#include "params/DynamicParameters.h"
#include "widgets/controls/IconicButton.h"
#include "widgets/controls/IconicColourButton.h"
#include "widgets/controls/RadioButtonBar.h"
#include "widgets/controls/Slider.h"
#include "widgets/controls/TextualButton.h"
#include "widgets/draw/SkinBitmaps.h"
#include "widgets/draw/SkinPalette.h"
#include "widgets/loc/Localize.h"

#include "cppanels/art/eyedropper_19x17.xpm"
#include "cppanels/art/eyedropper_disabled_19x17.xpm"
#include "cppanels/art/eyedropper_hover_19x17.xpm"
#include "cppanels/art/eyedropper_on_19x17.xpm"
#include "cppanels/art/slider_set_all_17x13.xpm"
#include "cppanels/art/slider_set_all_mask_17x13.xpm"
#include "cppanels/art/slider_set_short_17x13.xpm"
#include "cppanels/art/slider_set_short_mask_17x13.xpm"

namespace
{

wxString GlobalText()
{
    return Localize("@RIRHost.Toolbar.ControlPointDetails.ComboboxGlobalSelective.Global");
}

wxString SelectiveText()
{
    return Localize("@RIRHost.Toolbar.ControlPointDetails.ComboboxGlobalSelective.Selective");
}

wxPanel* MakeSliderPanel(wxWindow* parent)
{
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxBORDER_NONE | wxTAB_TRAVERSAL, "panel");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddSpacer(5);
    panel->SetSizer(sizer);
    return panel;
}

} // namespace

CPDetailsdisplay::CPDetailsdisplay(wxWindow* parent, wxWindowID id, const wxArrayString& labels,
                                   const wxArrayString& shortLabels, DynamicParameters* parameters,
                                   wxEvtHandler* eventSink, wxObjectEventFunction eventHandler,
                                   ControlIdNames* controlNames, const wxPoint& position, const wxSize& size,
                                   long style, const wxString& name, const wxString& parameterPrefix,
                                   const wxString& nameSuffix)
    : wxControl(parent, id, position, size, style, wxDefaultValidator, name), sliderLabels_(labels)
{
    // Set first, so that the panels and sliders made below take the ground over.
    SetBackgroundColour(palette::DetailsGround);
    // The paint handler draws the whole ground itself through a buffered DC, so no separate erase
    // is needed.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The labels given must cover every slider; missing ones read empty.
    while (sliderLabels_.size() < sliderCount)
        sliderLabels_.Add(wxString());

    allSliderPanel_ = MakeSliderPanel(this);
    shortSliderPanel_ = MakeSliderPanel(this);
    // A full-set slider gets a switch only at or past the count of short labels: with three short
    // labels, sliders 0 to 2 are plain and 3 onwards have a switch.
    for (int i = 0; i < sliderCount; ++i)
        allSliders_.push_back(
            AddSlider(allSliderPanel_, i, i >= int(shortLabels.size()), parameterPrefix, nameSuffix));
    for (int i = 0; i < shortSetCount; ++i)
        shortSliders_.push_back(AddSlider(shortSliderPanel_, i, false, parameterPrefix, nameSuffix));

    // Maps the control's id to its parameter name; controlNames must not be null. Clicks are
    // routed to the sink only when both the sink and the handler are given.
    const auto route = [&](wxWindow* control, const wxString& parameter)
    {
        (*controlNames)[control->GetId()] = parameter;
        if (eventSink && eventHandler)
            RouteToSink(*eventSink, control->GetId(), eventSink, eventHandler, wxEVT_COMMAND_BUTTON_CLICKED);
    };

    colourButton_ = new IconicColourButton(this, wxID_ANY, wxColour(212, 19, 81));
    colourButton_->SetEventString("colorpicker");
    // Parameter names are this control's name plus a dotted suffix. The red value is stored in the
    // parameters before the button takes it and its handle is registered.
    const wxString colourName = name + "." + "colorpicker";
    route(colourButton_, colourName);
    const wxColour red(255, 0, 0);
    parameters->SetColor(colourName, red, false);
    colourButton_->SetValue(colourName, 7, &red);
    parameters->SetControl(colourName, colourButton_->GetControlHandle(), false);

    eyedropperButton_ = new IconicButton(
        this, wxID_ANY, eyedropper_19x17_xpm, eyedropper_hover_19x17_xpm, eyedropper_on_19x17_xpm, nullptr,
        eyedropper_disabled_19x17_xpm, Localize("@RIRHost.Toolbar.ControlPointDetails.Colorpicker.Tooltip"));
    eyedropperButton_->SetEventString("eyedropper");
    const wxString eyedropperName = name + "." + "eyedropper";
    route(eyedropperButton_, eyedropperName);
    parameters->SetInt(eyedropperName, 0, false);
    parameters->SetControl(eyedropperName, eyedropperButton_->GetControlHandle(), false);

    resetButton_ = new TextualButton(this, wxID_ANY, Localize("@RIRHost.Toolbar.ResetButton.Label"),
                                     Localize("@RIRHost.Toolbar.ResetButton.Tooltip_Global"), 0, "TxtBtn");
    resetButton_->SetName("BtnClearControlPoints");
    resetButton_->SetEventString("BtnClearControlPoints");
    // Only the name is mapped for the reset button; no parameter value is stored for it.
    route(resetButton_, name + "." + "BtnClearControlPoints");

    wxBitmap icons[2];
    MakeMaskedBitmap(icons[0], slider_set_short_17x13_xpm, slider_set_short_mask_17x13_xpm);
    MakeMaskedBitmap(icons[1], slider_set_all_17x13_xpm, slider_set_all_mask_17x13_xpm);
    wxArrayString tooltips;
    tooltips.Add(Localize("@RIRHost.Toolbar.DefaultDialog.ShowSliders.BCS.Tooltip"));
    tooltips.Add(Localize("@RIRHost.Toolbar.DefaultDialog.ShowSliders.All.Tooltip"));
    // toggleId is the id the event table binds to OnToggle, so a click on the bar reaches it.
    sliderSetToggle_ = new RadioButtonBar(this, toggleId, 2, icons, icons, tooltips);
    const long segment = wxConfigBase::Get()->Read("CollapsedExpandedState", 0L);
    // The saved segment picks the starting set; any value above 1 falls back to 0, the short set.
    sliderSetToggle_->SetSelection(segment > 1 ? 0 : int(segment));

    // The label starts with the global text, so a new panel is in global mode; that is why the
    // colour and eyedropper buttons are turned off below.
    modeLabel_ =
        new wxStaticText(this, wxID_ANY, GlobalText(), wxDefaultPosition, wxSize(101, 20), 0, "staticText");
    modeLabel_->SetFont(GetFont().Bold());
    modeLabel_->SetForegroundColour(palette::DarkPanelLabel);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->AddSpacer(9);
    top->Add(modeLabel_, 0);
    top->AddStretchSpacer();
    top->Add(sliderSetToggle_, 0);
    top->AddSpacer(4);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->AddSpacer(9);
    bottom->Add(colourButton_, 0);
    bottom->Add(eyedropperButton_, 0);
    bottom->AddStretchSpacer();
    bottom->Add(resetButton_, 0);
    bottom->AddSpacer(9);
    mainSizer_ = new wxBoxSizer(wxVERTICAL);
    mainSizer_->AddSpacer(6);
    mainSizer_->Add(top, 0, wxEXPAND | wxTOP | wxRIGHT, 5);
    mainSizer_->AddSpacer(12);
    mainSizer_->Add(shortSliderPanel_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    mainSizer_->Add(allSliderPanel_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    mainSizer_->AddSpacer(12);
    mainSizer_->Add(bottom, 0, wxEXPAND);
    mainSizer_->AddSpacer(7);

    // Only one of the two slider panels is shown, and a hidden window takes no room in its sizer,
    // so the layout follows the visible set.
    ShowPanels(sliderSetToggle_->GetSelection() == 1);
    SetSizer(mainSizer_);
    Layout();
    if (IsGlobalMode())
    {
        colourButton_->Enable(false);
        eyedropperButton_->Enable(false);
    }
}

Slider* CPDetailsdisplay::AddSlider(wxPanel* panel, int index, bool withSwitch,
                                    const wxString& parameterPrefix, const wxString& nameSuffix)
{
    // The last index is the hue slider, from -180 to 180 in degrees; every other slider runs from
    // -100 to 100 percent.
    const bool hue = index == sliderCount - 1;
    auto* slider = new Slider(panel, GetId(), hue ? -180 : -100, 0, hue ? 180 : 100, wxDefaultPosition,
                              wxDefaultSize, sliderLabels_[index], wxNullBitmap, hue ? "\u00b0" : "%", false,
                              7, withSwitch ? Slider::WithSwitch : Slider::Plain);
    slider->SetActive(true);
    // All sliders share this control's id and name. Only the event string, the prefix, label and
    // suffix joined by dots, tells them apart.
    slider->SetName(GetName());
    slider->SetEventString(parameterPrefix + "." + sliderLabels_[index] + "." + nameSuffix);
    slider->SetValueText("0");
    slider->SetSwitchToolTip(Localize("@RIRHost.Toolbar.ControlPointDetails.MuteCheckBox.Tooltip"));
    panel->GetSizer()->Add(slider, 0, wxEXPAND);
    return slider;
}

Slider* CPDetailsdisplay::GetSlider(int index, bool fullSet) const
{
    const std::vector<Slider*>& set = fullSet ? allSliders_ : shortSliders_;
    // Any index outside the chosen set gives null rather than an error.
    return index >= 0 && index < int(set.size()) ? set[index] : nullptr;
}

void CPDetailsdisplay::SetSliderValue(int index, double value, bool defined)
{
    if (index < 0 || index >= sliderCount)
        return;
    // Truncated toward zero: 12.9 becomes 12 and -12.9 becomes -12.
    const int whole = int(std::trunc(value));
    allSliders_[index]->SetValue(whole, false, defined);
    if (index < shortSetCount)
        shortSliders_[index]->SetValue(whole, false, defined);
}

wxArrayString CPDetailsdisplay::GetValues() const
{
    wxArrayString values;
    // The first entry is the mode label's text. Then comes one entry per slider index, taken from
    // the visible set when it holds that index and from the full set otherwise, with "X" for an
    // undefined value.
    values.Add(modeLabel_->GetLabel());
    const bool all = IsAllSlidersShown();
    for (int i = 0; i < sliderCount; ++i)
    {
        const Slider* slider = all || i >= shortSetCount ? allSliders_[i] : shortSliders_[i];
        values.Add(slider->IsValueDefined() ? wxString::Format("%d", slider->GetValue()) : wxString("X"));
    }
    return values;
}

void CPDetailsdisplay::SetSliderActive(int index, bool on)
{
    // Only full-set sliders carry the active flag; an unchanged state skips the repaint.
    if (index < 0 || index >= sliderCount || allSliders_[index]->IsActive() == on)
        return;
    allSliders_[index]->SetActive(on);
    allSliders_[index]->Refresh();
}

void CPDetailsdisplay::SetGlobalMode(bool global)
{
    modeLabel_->SetLabel(global ? GlobalText() : SelectiveText());
    UpdateResetTooltip();
}

bool CPDetailsdisplay::IsGlobalMode() const
{
    // The mode is read back from the label text, so it depends on Localize returning the same
    // global text each time.
    return modeLabel_->GetLabel() == GlobalText();
}

void CPDetailsdisplay::UpdateResetTooltip()
{
    resetButton_->SetToolTip(IsGlobalMode() ? Localize("@RIRHost.Toolbar.ResetButton.Tooltip_Global")
                                            : Localize("@RIRHost.Toolbar.ResetButton.Tooltip"));
}

void CPDetailsdisplay::ShowPanels(bool all)
{
    allSliderPanel_->Show(all);
    shortSliderPanel_->Show(!all);
    // The best height comes from the sizer's minimum size, which changes with the panel that is
    // shown.
    InvalidateBestSize();
}

void CPDetailsdisplay::ShowSliderSet(int segment)
{
    // Sets the toggle without sending an event or laying out; the caller does the layout.
    sliderSetToggle_->SetSelection(segment);
    ShowPanels(segment == 1);
}

void CPDetailsdisplay::SetAllSlidersShown(bool all)
{
    if (sliderSetToggle_->GetSelection() == (all ? 1 : 0))
        return;
    sliderSetToggle_->SetSelection(all ? 1 : 0);
    ShowPanels(all);
    // -1 marks a change made from code rather than a click on the toggle.
    SendSliderSet(-1);
    Layout();
}

bool CPDetailsdisplay::IsAllSlidersShown() const
{
    // Follows the full panel's visibility, not the toggle's selection.
    return allSliderPanel_->IsShown();
}

bool CPDetailsdisplay::HasSlider(const wxWindow* window) const
{
    for (const std::vector<Slider*>* set : {&allSliders_, &shortSliders_})
        for (const Slider* slider : *set)
            if (slider == window)
                return true;
    return false;
}

bool CPDetailsdisplay::IsSliderAvailable(int index) const
{
    // Negative indices count as available. Indices at or past sliderCount do not, and the rest
    // follow the full-set slider's active flag, which also governs the short set.
    if (index < 0)
        return true;
    return index < sliderCount && allSliders_[index]->IsActive();
}

void CPDetailsdisplay::FocusNextSlider(const wxWindow* slider)
{
    if (Slider* target = SliderAfter(slider, true))
        target->SetFocus();
}

void CPDetailsdisplay::FocusPreviousSlider(const wxWindow* slider)
{
    if (Slider* target = SliderAfter(slider, false))
        target->SetFocus();
}

Slider* CPDetailsdisplay::SliderAfter(const wxWindow* slider, bool forward) const
{
    bool fullSet = true;
    // The full set is searched first, then the short set; a window in neither gives null. The step
    // stops at the last index of the set on screen, and the result comes from the starting
    // slider's own set.
    auto found = std::find(allSliders_.begin(), allSliders_.end(), slider);
    int index = int(found - allSliders_.begin());
    if (found == allSliders_.end())
    {
        fullSet = false;
        found = std::find(shortSliders_.begin(), shortSliders_.end(), slider);
        if (found == shortSliders_.end())
            return nullptr;
        index = int(found - shortSliders_.begin());
    }
    const int last = IsAllSlidersShown() ? sliderCount - 1 : shortSetCount - 1;
    return GetSlider(StepSliderIndex(index, last, forward, [this](int i) { return IsSliderAvailable(i); }),
                     fullSet);
}

bool CPDetailsdisplay::Enable(bool enable)
{
    const std::vector<bool> before = EnabledControls();
    const bool global = IsGlobalMode();
    // In global mode the sliders, the toggle and reset stay on whatever is asked, while the colour
    // and eyedropper buttons stay off.
    if (global)
        enable = true;
    sliderSetToggle_->Enable(enable);
    for (const std::vector<Slider*>* set : {&allSliders_, &shortSliders_})
        for (Slider* slider : *set)
            slider->Enable(enable);
    // Each button set once: a button repaints with every change of state.
    colourButton_->Enable(!global && enable);
    eyedropperButton_->Enable(!global && enable);
    resetButton_->Enable(enable);
    // Returns whether any child's enabled state changed, judged by comparing snapshots taken
    // before and after; this control's own enabled state is not touched.
    return EnabledControls() != before;
}

std::vector<bool> CPDetailsdisplay::EnabledControls() const
{
    // The order is fixed only so that two snapshots compare element by element.
    std::vector<bool> enabled{sliderSetToggle_->IsThisEnabled(), colourButton_->IsThisEnabled(),
                              eyedropperButton_->IsThisEnabled(), resetButton_->IsThisEnabled()};
    for (const std::vector<Slider*>* set : {&allSliders_, &shortSliders_})
        for (const Slider* slider : *set)
            enabled.push_back(slider->IsThisEnabled());
    return enabled;
}

void CPDetailsdisplay::SendSliderSet(int segment)
{
    wxCommandEvent event(wxEVT_COMMAND_BUTTON_CLICKED, GetId());
    event.SetEventObject(this);
    event.SetString(GetName());
    event.SetInt(segment);
    // Handled at once by this control's handler chain; the string is the control's name and the
    // int the segment.
    GetEventHandler()->ProcessEvent(event);
}

void CPDetailsdisplay::OnToggle(wxCommandEvent& event)
{
    ShowPanels(event.GetInt() == 1);
    SendSliderSet(event.GetInt());
    Layout();
}

wxSize CPDetailsdisplay::DoGetBestSize() const
{
    // Height is 0 until the main sizer exists; the width is simply the current client width.
    return wxSize(GetClientSize().x, mainSizer_ ? mainSizer_->GetMinSize().y : 0);
}

void CPDetailsdisplay::OnSize(wxSizeEvent& event)
{
    const wxSize size = GetClientSize();
    // Lays out only for a real, non-empty change of size. event.Skip lets the default size
    // handling run as well.
    if (size.x > 0 && size.y > 0 && size != laidOutSize_)
    {
        laidOutSize_ = size;
        Layout();
        Refresh();
    }
    event.Skip();
}

void CPDetailsdisplay::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void CPDetailsdisplay::Draw(wxDC& dc)
{
    // The ground is painted first and the frame over it; the buffered DC keeps the repaint from
    // flickering.
    PaintPanelGround(dc, GetClientSize(), palette::DetailsGround);
    frame_.Paint(dc, GetClientSize());
}

// clang-format off
wxBEGIN_EVENT_TABLE(CPDetailsdisplay, wxControl)
    EVT_RADIOBOX(CPDetailsdisplay::toggleId, CPDetailsdisplay::OnToggle)
    EVT_PAINT(CPDetailsdisplay::OnPaint)
    EVT_ERASE_BACKGROUND(CPDetailsdisplay::OnEraseBackground)
    EVT_SIZE(CPDetailsdisplay::OnSize)
wxEND_EVENT_TABLE()
