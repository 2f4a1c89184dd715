/*
 * Routes command events from the dialog's controls, the navigator loupe and the preview control
 * panel. A control's id maps to a parameter name. When that name splits into a filter and
 * parameter of a registered filter, ChooseFilterRoute picks the handler by id and event type.
 * Other names may be view controls, which drive the pin tool. Loupe tool notifications are re-sent
 * under the main preview's id, so both previews take the same path.
 */
#include "mainwindow/RIRHostDialog.h"

#include "host/FilterRegistry.h"
#include "mainwindow/ControlPointEdits.h"
#include "mainwindow/ControlRouting.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/Preview.h"
#include "preview/PreviewNotification.h"
#include "preview/PreviewPanelSettings.h"
#include "widgets/containers/Twirler.h"

namespace
{
// Prefix passed to OnViewControl for every view control name.
const wxString ViewNamePrefix = "WUX_3_0.Ctrl.View";
} // namespace

void RIRHostDialog::BindRoutingEvents()
{
    Bind(wxEVT_COMMAND_ENTER, &RIRHostDialog::OnNavigatorNotify, this, RIRHostDialogId::NavigatorNotify);
    Bind(wxEVT_COMMAND_ENTER, &RIRHostDialog::OnControlPanelNotify, this, RIRHostDialogId::ControlPanel);
    Bind(wxEVT_CHAR_HOOK, &RIRHostDialog::OnCharHook, this);
    Bind(wxEVT_IDLE, &RIRHostDialog::KeepKeyboardFocus, this);
    // Range bindings cover every id from the first to the last inclusive.
    Bind(wxEVT_MENU, &RIRHostDialog::OnZoom, this, RIRHostDialogId::ZoomFit, RIRHostDialogId::Zoom100);
    Bind(wxEVT_MENU, &RIRHostDialog::OnPreviewMode, this, RIRHostDialogId::PreviewModeA,
         RIRHostDialogId::PreviewModeZ);
    Bind(wxEVT_MENU, &RIRHostDialog::OnLogFileName, this, RIRHostDialogId::LogFileName);
    Bind(wxEVT_MENU, &RIRHostDialog::OnTogglePreview, this, RIRHostDialogId::TogglePreview);
    Bind(wxEVT_MENU, &RIRHostDialog::OnToggleFullScreen, this, RIRHostDialogId::FullScreen);
    Bind(wxEVT_MENU, &RIRHostDialog::OnToggleSliderSet, this, RIRHostDialogId::SliderSet);
}

void RIRHostDialog::OnControlEvent(wxCommandEvent& event)
{
    // Events from ids with no known name are ignored.
    const auto found = controlIdNames.find(event.GetId());
    if (found != controlIdNames.end())
        RouteControlEvent(event, found->second);
}

void RIRHostDialog::RouteControlEvent(wxCommandEvent& event, const wxString& name)
{
    const auto split = SplitFilterParameterName(name);
    // Needs a name that splits and a registry that knows the filter, or the event falls through to
    // the view-control check.
    if (split && registry != nullptr && registry->HasFilter(split->filter))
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
            edits_->OnDetailsSliderEvent(event);
            break;
        case FilterControlRoute::Toggle:
            edits_->OnToggleEvent(event, name);
            break;
        case FilterControlRoute::CommandEnter:
            edits_->OnCommandEnter(event, name);
            break;
        case FilterControlRoute::ListSelection:
            OnListSelection(event, name);
            break;
        case FilterControlRoute::Twirler:
            OnTwirlerEvent(event, name);
            break;
        case FilterControlRoute::GenericInteger:
        {
            // The event's integer is written under the full name, and the old and new values it
            // returns are reported as a parameter change.
            const GenericIntegerChange change = WriteGenericInteger(*store, name, event.GetInt());
            OnFilterParameterChanged(change.oldValue, change.newValue, split->parameter, split->filter);
            break;
        }
        }
        // Filter controls never fall through to view-control handling.
        return;
    }
    // Only names that ViewControlRest accepts reach OnViewControl, always with the fixed prefix.
    if (const auto rest = ViewControlRest(name))
        OnViewControl(event, ViewNamePrefix, *rest);
}

// The navigator's pin, and the end of the pin tool on the main preview.
void RIRHostDialog::OnViewControl(wxCommandEvent& event, const wxString& prefix, const wxString& rest)
{
    // On the main preview only a release matters: it ends the pin, with the point when released on
    // the image and none otherwise.
    if (event.GetId() == RIRHostDialogId::MainPreview)
    {
        const PreviewNotification notification(event);
        if (notification.Code() == PreviewNotifyCode::ToolReleased)
            tools_->EndPin(notification.OnImage() ? std::optional(notification.Point()) : std::nullopt);
        return;
    }
    // Another view control whose rest begins with "Pin" presses the pin named prefix + ".Pin".
    if (rest.StartsWith("Pin"))
        tools_->PressPin(prefix + ".Pin");
}

void RIRHostDialog::OnTwirlerEvent(wxCommandEvent& event, const wxString& name)
{
    // Only a twirler source writes its open state, with false passed where the list selection
    // passes true.
    if (const auto* twirler = dynamic_cast<const Twirler*>(event.GetEventObject()))
        store->SetBool(name + ".open", twirler->IsExpanded(), false);
    // Skip lets the event go on to further handlers.
    event.Skip();
}

void RIRHostDialog::OnListSelection(wxCommandEvent& event, const wxString& name)
{
    store->SetInt(name + ".selectedIndex", event.GetInt(), true);
}

// Tools work the same on the loupe as on the main preview.
void RIRHostDialog::OnNavigatorNotify(wxCommandEvent& event)
{
    // Only custom-tool notifications from the loupe are routed.
    if (!IsCustomToolNotify(PreviewNotification(event).Code()))
        return;
    // Under the main preview's id, OnViewControl and the preview-tool handling treat the loupe
    // event as one from the main preview.
    event.SetId(RIRHostDialogId::MainPreview);
    RouteControlEvent(event, event.GetString());
}

void RIRHostDialog::OnControlPanelNotify(wxCommandEvent& event)
{
    // Choosing any panel tool other than Released ends a pending tool; tools_ may not be built
    // yet.
    if (static_cast<PreviewPanelTool>(event.GetInt()) != PreviewPanelTool::Released && tools_)
        tools_->EndPending(false, false, false, false);
    if (preview != nullptr)
        preview->Refresh();
}
