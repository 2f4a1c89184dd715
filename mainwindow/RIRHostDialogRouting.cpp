#include "mainwindow/RIRHostDialog.h"

#include "host/FilterRegistry.h"
#include "mainwindow/ControlPointEdits.h"
#include "mainwindow/ControlRouting.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/Preview.h"
#include "widgets/containers/Twirler.h"

namespace
{
const wxString ViewNamePrefix = "WUX_3_0.Ctrl.View";
constexpr int ToolReleased = 6;

// The image point a custom tool's notification carries; null when the pointer was off the image.
const wxPoint* ToolImagePoint(const wxCommandEvent& event)
{
    return event.GetExtraLong() != 0 ? static_cast<const wxPoint*>(event.GetClientData()) : nullptr;
}
} // namespace

void RIRHostDialog::BindRoutingEvents()
{
    Bind(wxEVT_COMMAND_ENTER, &RIRHostDialog::OnNavigatorNotify, this, RIRHostDialogId::NavigatorNotify);
    Bind(wxEVT_COMMAND_ENTER, &RIRHostDialog::OnControlPanelNotify, this, RIRHostDialogId::ControlPanel);
    Bind(wxEVT_CHAR_HOOK, &RIRHostDialog::OnCharHook, this);
    Bind(wxEVT_IDLE, &RIRHostDialog::KeepKeyboardFocus, this);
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
    const auto found = controlIdNames.find(event.GetId());
    if (found != controlIdNames.end())
        RouteControlEvent(event, found->second);
}

void RIRHostDialog::RouteControlEvent(wxCommandEvent& event, const wxString& name)
{
    const auto split = SplitFilterParameterName(name);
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
            const GenericIntegerChange change = WriteGenericInteger(*store, name, event.GetInt());
            OnFilterParameterChanged(change.oldValue, change.newValue, split->parameter, split->filter);
            break;
        }
        }
        return;
    }
    if (const auto rest = ViewControlRest(name))
        OnViewControl(event, ViewNamePrefix, *rest);
}

// The navigator's pin, and the end of the pin tool on the main preview.
void RIRHostDialog::OnViewControl(wxCommandEvent& event, const wxString& prefix, const wxString& rest)
{
    if (event.GetId() == RIRHostDialogId::MainPreview)
    {
        if (event.GetInt() == ToolReleased)
            tools_->EndPin(ToolImagePoint(event));
        return;
    }
    if (rest.StartsWith("Pin"))
        tools_->PressPin(prefix + ".Pin");
}

void RIRHostDialog::OnTwirlerEvent(wxCommandEvent& event, const wxString& name)
{
    if (const auto* twirler = dynamic_cast<const Twirler*>(event.GetEventObject()))
        store->SetBool(name + ".open", twirler->IsExpanded(), false);
    event.Skip();
}

void RIRHostDialog::OnListSelection(wxCommandEvent& event, const wxString& name)
{
    store->SetInt(name + ".selectedIndex", event.GetInt(), true);
}

// Tools work the same on the loupe as on the main preview.
void RIRHostDialog::OnNavigatorNotify(wxCommandEvent& event)
{
    const int code = event.GetInt();
    if (code < 4 || code > ToolReleased)
        return;
    event.SetId(RIRHostDialogId::MainPreview);
    RouteControlEvent(event, event.GetString());
}

void RIRHostDialog::OnControlPanelNotify(wxCommandEvent& event)
{
    if (event.GetInt() != -1 && tools_)
        tools_->EndPending(false, false, false, false);
    if (preview != nullptr)
        preview->Refresh();
}
