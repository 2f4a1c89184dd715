/*
 * Dispatches control events by the dotted name they registered. A name that splits into a
 * registered filter and a parameter is routed by ChooseFilterRoute, on the event's id and type, to
 * the preview tools, the column's buttons, the point operations or ControlPointEdits. Any other
 * name is tried as a navigator view control. All handlers reach the window's objects only through
 * parts_.
 */
#include "mainwindow/ControlEventRouter.h"

#include "host/FilterRegistry.h"
#include "mainwindow/ArmedTools.h"
#include "mainwindow/ControlPointEdits.h"
#include "mainwindow/ControlRouting.h"
#include "mainwindow/ParameterHistory.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/PreviewNotification.h"
#include "widgets/containers/Twirler.h"

namespace
{
// The prefix given to OnViewControl; the pin tool is named with this prefix plus ".Pin".
const wxString ViewNamePrefix = wxString(ViewControlPrefix) + ".Ctrl.View";
} // namespace

ControlEventRouter::ControlEventRouter(ControlEventRouterParts parts) : parts_(std::move(parts)) {}

void ControlEventRouter::RouteControlEvent(wxCommandEvent& event, const wxString& name)
{
    const auto split = SplitFilterParameterName(name);
    if (split && parts_.registry.HasFilter(split->filter))
    {
        switch (ChooseFilterRoute(event.GetId(), event.GetEventType()))
        {
        case FilterControlRoute::PreviewTool:
            OnPreviewToolEvent(event, split->parameter, name, split->filter);
            break;
        case FilterControlRoute::ControlPointButton:
            OnControlPointButton(event, split->parameter, name, split->filter);
            break;
        case FilterControlRoute::DetailsSlider:
            parts_.edits.OnDetailsSliderEvent(event);
            break;
        case FilterControlRoute::Toggle:
            parts_.edits.OnToggleEvent(event, name);
            break;
        case FilterControlRoute::CommandEnter:
            parts_.edits.OnCommandEnter(event, name);
            break;
        case FilterControlRoute::ListSelection:
            OnListSelection(event, name);
            break;
        case FilterControlRoute::Twirler:
            OnTwirlerEvent(event, name);
            break;
        case FilterControlRoute::GenericInteger:
        {
            // The new integer is written first, and then the old and new values reach the point
            // operations.
            const GenericIntegerChange change = WriteGenericInteger(parts_.store, name, event.GetInt());
            parts_.points.OnFilterParameterChanged(change.oldValue, change.newValue, split->parameter,
                                                   split->filter);
            break;
        }
        }
        // Filter names never fall through to the view controls, whatever route was taken.
        return;
    }
    // Only names for which ViewControlRest yields a rest go on.
    if (const auto rest = ViewControlRest(name))
        OnViewControl(event, ViewNamePrefix, *rest);
}

void ControlEventRouter::OnControlPointButton(wxCommandEvent& event, const wxString& parameter,
                                              const wxString& name, const wxString& filter)
{
    ControlPointOperations& points = parts_.points;
    const wxString what = event.GetString();
    // An event without a button string only reports a parameter change, with empty old and new
    // values.
    if (what.empty())
    {
        points.OnFilterParameterChanged({}, {}, parameter, filter);
        return;
    }
    // Any button ends an armed placement tool first, so a second click on Add arms it afresh.
    parts_.tools.ReleasePlacement();
    // Only the eyedropper matches by prefix. Detailsdisplay matches the string's last dotted part
    // and takes the event's int as the expanded flag. For placement the button's name also names
    // the navigator tool, so a release on the navigator ends placement.
    if (what == "colorpicker")
        parts_.edits.ChooseColourInDialog(name, filter);
    else if (what.StartsWith("eyedropper"))
        parts_.tools.ArmEyedropper(name);
    else if (what == "controlpoint")
        parts_.tools.ArmPlacement(name, name);
    else if (what == "groupcontrolpoint")
        points.GroupSelectedControlPoints();
    else if (what == "ungroupcontrolpoint")
        points.UngroupSelectedControlPoints();
    else if (what == "BtnClearControlPoints")
    {
        parts_.edits.ResetDetailsValues();
        points.OnFilterParameterChanged({}, {}, parameter, filter);
    }
    else if (what == "BtnDeleteControlPoint")
    {
        // Commits on both sides make the confirmed deletion an undo step of its own.
        parts_.history.Commit();
        points.ConfirmDeleteControlPoints(filter);
        parts_.history.Commit();
    }
    else if (what == "BtnDuplicateControlPoints")
    {
        points.Placement().DuplicateSelectedControlPoints();
        points.OnFilterParameterChanged({}, {}, parameter, filter);
    }
    else if (what.AfterLast('.') == "Detailsdisplay")
        points.SetControlPointsExpanded(event.GetInt());
}

// Any tool's release, the eyedropper's too, runs EndPlacement, which restores the panel's tool and
// clears the navigator's.
void ControlEventRouter::OnPreviewToolEvent(wxCommandEvent& event, const wxString& parameter,
                                            const wxString& name, const wxString& filter)
{
    const PreviewNotification notification(event);
    // Only notifications on the image that carry client data place or pick.
    if (notification.OnImage() && event.GetClientData() != nullptr)
    {
        const wxString tool = parameter.AfterLast('.');
        // The tool is told by the parameter's last part: placement acts on a press only, and the
        // eyedropper acts on every code.
        if (tool == "controlpoint" && notification.Code() == PreviewNotifyCode::ToolPressed)
            parts_.points.Placement().PlaceWithPendingTool(filter, notification.Point());
        else if (tool == "viewColor")
            parts_.edits.PickColourFromImage(name, filter, notification.Point());
    }
    // Wherever it ends: a placement tool places at most one point.
    if (notification.Code() == PreviewNotifyCode::ToolReleased)
        parts_.tools.EndPlacement();
}

void ControlEventRouter::OnViewControl(wxCommandEvent& event, const wxString& prefix, const wxString& rest)
{
    // Main-preview events here are the pin tool's notifications, and only a release acts; other
    // ids press the pin when rest starts with "Pin".
    if (event.GetId() == RIRHostDialogId::MainPreview)
    {
        const PreviewNotification notification(event);
        if (notification.Code() == PreviewNotifyCode::ToolReleased)
            parts_.tools.EndPin(notification.OnImage() ? std::optional(notification.Point()) : std::nullopt);
        return;
    }
    if (rest.StartsWith("Pin"))
        parts_.tools.PressPin(prefix + ".Pin");
}

void ControlEventRouter::OnTwirlerEvent(wxCommandEvent& event, const wxString& name)
{
    if (const auto* twirler = dynamic_cast<const Twirler*>(event.GetEventObject()))
        parts_.store.SetBool(name + ".open", twirler->IsExpanded(), false);
    // Skip lets other handlers of the event still run.
    event.Skip();
}

void ControlEventRouter::OnListSelection(wxCommandEvent& event, const wxString& name)
{
    // The list's choice is stored as "selectedIndex" under its name.
    parts_.store.SetInt(name + ".selectedIndex", event.GetInt(), true);
}
