#pragma once

#include <array>
#include <cstdint>

#include <wx/event.h>

#include "mainwindow/ControlPointOperations.h"
#include "mainwindow/SliderEdits.h"

class ColourConverterSimple;
class ImageDisplay;
class RIRFilterObject;

// What the edits work through: the window's, which outlive them.
struct ControlPointEditsParts
{
    wxWindow* window = nullptr; // the dialogs' parent
    DynamicParametersHostRIR& store;
    ParameterHistory& history;
    wxString filterEntry;
    Preview* preview = nullptr;
    RIRHostFilterControlPointArea* area = nullptr;
    ImageDisplay& display;
};

// The details display's edits: its sliders set the global values, or in selective mode the
// selected points' values with their groups; the switches, the arrow keys on the active point,
// the curves, the user colour and the colour swatch.
class ControlPointEdits
{
public:
    // Each whole image the worker filters updates the points' colours and panels.
    ControlPointEdits(ControlPointEditsParts parts, ControlPointOperations& points,
                      RIRFilterObject* filterObject, ColourConverterSimple& colourConverter,
                      Publisher<WholeImageFiltered>& wholeImageDone);

    void OnDetailsSliderEvent(wxCommandEvent& event);
    void SetSelectedControlPointValues(const AdjustmentValues& values, std::int32_t type,
                                       std::int32_t effectActive, float size, std::int32_t spare,
                                       std::int32_t mask);
    // Zero values, and in selective mode the new-point size, the shown form and the effect on.
    void ResetDetailsValues();
    void ReenableMutedAdjustments();
    void UpdateColourPickerSwatch();
    // After a filtered buffer is ready: each point's mean colour as the display shows it.
    void UpdateUserColours(wxObject* buffer);
    void OnToggleEvent(wxCommandEvent& event, const wxString& name);
    void OnCommandEnter(wxCommandEvent& event, const wxString& name);
    void OnArrowOnPoint(PreviewChildGenericControlPoint* point, int keyCode, bool largeStep);

    // The colour picker's own dialog, and the colour the image shows under a click of its tool.
    void ChooseColourInDialog(const wxString& pickerName, const wxString& filterEntry);
    void PickColourFromImage(const wxString& toolName, const wxString& filterEntry, const wxPoint& position);

private:
    void ApplyUserColour(const wxString& pickerName, const wxColour& oldColour, const wxColour& colour,
                         const wxString& filterEntry);
    // The details display edits the selected points rather than the global values.
    bool IsSelectiveMode() const;
    void ApplyDetailsValues();
    void SetGlobalValues(const AdjustmentValues& values);
    void SetInkingForAll(bool on);
    void ToggleControlPointFlagById(int id, bool effect);
    void ApplyMuteSwitches();
    void MoveActiveControlPoint(int dx, int dy);
    void StepSliderValue(int delta, int index);

    ControlPointEditsParts parts_;
    ControlPointOperations& points_;
    RIRFilterObject* filterObject_;
    ColourConverterSimple& colourConverter_;
    // A drag's phases arrive from one slider at a time.
    SliderPhaseSteps phases_;
    Subscription wholeImageDone_;
};
