#pragma once

#include <wx/event.h>

class ArmedTools;
class ControlPointEdits;
class ControlPointOperations;
class DynamicParametersHostRIR;
class FilterRegistry;
class ParameterHistory;

// What the control events' routing work through: the window's, which outlive them.
struct ControlEventRouterParts
{
    DynamicParametersHostRIR& store;
    ParameterHistory& history;
    FilterRegistry& registry;
    ArmedTools& tools;
    ControlPointOperations& points;
    ControlPointEdits& edits;
};

// The events of the control-point column, the details display and the navigator's controls, which
// know them only by the dotted parameter name they registered.
class ControlEventRouter
{
public:
    explicit ControlEventRouter(ControlEventRouterParts parts);

    // Decides by the registered name, the event's id and its type which operation runs.
    void RouteControlEvent(wxCommandEvent& event, const wxString& name);

private:
    // A button of the column or the details display whose name is a filter parameter; the event's
    // string says which.
    void OnControlPointButton(wxCommandEvent& event, const wxString& parameter, const wxString& name,
                              const wxString& filterEntry);
    // The custom tool of the main preview or the navigator: press 4, drag 5, release 6.
    void OnPreviewToolEvent(wxCommandEvent& event, const wxString& parameter, const wxString& name,
                            const wxString& filterEntry);
    // The navigator's pin, and the end of the pin tool on the main preview.
    void OnViewControl(wxCommandEvent& event, const wxString& prefix, const wxString& rest);
    void OnTwirlerEvent(wxCommandEvent& event, const wxString& name);
    void OnListSelection(wxCommandEvent& event, const wxString& name);

    ControlEventRouterParts parts_;
};
