#include "mainwindow/ControlPointEdits.h"

#include <wx/colordlg.h>

#include "mainwindow/ColourTriple.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/ImageInfoText.h"
#include "mainwindow/ParameterHistory.h"
#include "mainwindow/PlacementTool.h"
#include "params/ColorParam.h"
#include "params/DynamicParametersHostRIR.h"

namespace
{

// Mid grey stands in for a picker that holds no colour yet.
wxColour StoredColour(const DynamicParameters& store, const wxString& name)
{
    wxColour colour;
    if (!store.GetColor(name, &colour) || !colour.IsOk())
        return wxColour(128, 128, 128);
    return colour;
}

ParamObjectPtr ColourValueOf(const wxColour& colour)
{
    return ParamObjectPtr(new ParamObjects::ColorParam(colour));
}
} // namespace

void ControlPointEdits::ChooseColourInDialog(const wxString& pickerName, const wxString& filter)
{
    const wxColour oldColour = StoredColour(parts_.store, pickerName);
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(oldColour);
    data.SetCustomColour(0, oldColour);
    wxColourDialog dialog(parts_.window, &data);
    wxColour colour = dialog.ShowModal() == wxID_OK ? dialog.GetColourData().GetColour() : wxColour();
    if (!colour.IsOk())
        return;
    if (parts_.display.ColourModel() == ColourSpace::Gray)
        colour = GreyOf(colour);
    ApplyUserColour(pickerName, oldColour, colour, filter);
}

void ControlPointEdits::PickColourFromImage(const wxString& toolName, const wxString& filter,
                                            const wxPoint& position)
{
    ColourValue sample{};
    if (!points_.SampleImageColour(position, &sample, true))
        return;
    const wxString pickerName = WithLastPart(toolName, "colorpicker");
    const wxColour colour(static_cast<unsigned char>(sample.rgb[0] & 0xFF),
                          static_cast<unsigned char>(sample.rgb[1] & 0xFF),
                          static_cast<unsigned char>(sample.rgb[2] & 0xFF));
    ApplyUserColour(pickerName, StoredColour(parts_.store, pickerName), colour, filter);
}

// Switching muted adjustments back on is the only part of a colour change that can be undone,
// and it is a step of its own; the colour itself reaches the selected points through the filter.
void ControlPointEdits::ApplyUserColour(const wxString& pickerName, const wxColour& oldColour,
                                        const wxColour& colour, const wxString& filter)
{
    parts_.history.Commit();
    ReenableMutedAdjustments();
    parts_.history.Commit();
    parts_.store.SetColor(pickerName, colour, true);
    points_.OnFilterParameterChanged(ColourValueOf(oldColour), ColourValueOf(colour), "UserColor", filter);
}
