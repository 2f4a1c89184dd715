/*
 * Builds the window's collaborators over state it already holds (the store, the history, the
 * filter entry, the preview and side panels, the image display, stepping, worker and finish), then
 * binds the window's events straight to them. BuildCollaborators must come first:
 * BindCommandEvents takes raw pointers from the unique_ptrs it fills. Within it, each collaborator
 * receives references to those made before it, so tools precede points, points precede edits, and
 * routing, keys and notifications come last. Until then OnPreviewUpdate and OnControlEvent have
 * nothing to hand work to.
 */
#include "mainwindow/RIRHostDialog.h"

#include <wx/process.h>

#include "cppanels/RIRHostFilterNamePanel.h"
#include "host/FilterRegistry.h"
#include "mainwindow/ControlEventRouter.h"
#include "mainwindow/ControlPointEdits.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/MainWindowKeys.h"
#include "mainwindow/PreviewNotificationRouter.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/SettingsCommands.h"
#include "mainwindow/UndoCommands.h"
#include "mainwindow/ViewCommands.h"
#include "mainwindow/WorkerCompletion.h"
#include "params/DynamicParametersHostRIR.h"
#include "widgets/containers/FoldPanel.h"
#include "widgets/controls/DialogButtonPanel.h"
#include "widgets/controls/Separator.h"

// The order is load-bearing: each make_unique dereferences collaborators made on earlier lines,
// and store_, registry_, display_, stepping_, worker_, finish_ and colourConverter_ are
// dereferenced too, so all of them must exist before this runs.
void RIRHostDialog::BuildCollaborators()
{
    // The armed tools come first because the points, the routing and the notifications all take
    // them by reference.
    tools_ = std::make_unique<ArmedTools>(*store_, preview_, navigator_, controlPanel_);
    // Besides the shared parts, the points get the tools and whatever the stepping returns from
    // SettingsApplied and SettingsReleased, so stepping_ must already be built.
    points_ = std::make_unique<ControlPointOperations>(
        ControlPointOperationsParts{.window = this,
                                    .store = *store_,
                                    .history = history_,
                                    .registry = *registry_,
                                    .record = record_,
                                    .filterEntry = filterEntry_,
                                    .lists = objectListPointers_,
                                    .preview = preview_,
                                    .area = controlPointArea_,
                                    .column = controlPointColumn_,
                                    .font = GetFont(),
                                    .display = *display_},
        *tools_, stepping_->SettingsApplied(), stepping_->SettingsReleased());
    // The edits need the points made just above, the filter object, the colour converter and the
    // worker's WholeImageDone, so worker_ must already exist here.
    edits_ = std::make_unique<ControlPointEdits>(ControlPointEditsParts{.window = this,
                                                                        .store = *store_,
                                                                        .history = history_,
                                                                        .filterEntry = filterEntry_,
                                                                        .preview = preview_,
                                                                        .area = controlPointArea_,
                                                                        .display = *display_},
                                                 *points_, filterObject_, *colourConverter_,
                                                 worker_->WholeImageDone());

    // The five windows listed are the same side elements ToggleSidePanels shows or hides: the name
    // panel, the control-point column, the navigator, the separator and the button row.
    view_ = std::make_unique<ViewCommands>(ViewCommandParts{.frame = *this,
                                                            .preview = preview_,
                                                            .controlPanel = controlPanel_,
                                                            .area = controlPointArea_,
                                                            .points = *points_,
                                                            .display = *display_},
                                           std::vector<wxWindow*>{filterNamePanel_, controlPointColumn_,
                                                                  navigatorPanel_, columnSeparator_,
                                                                  buttonPanel_},
                                           callbacks_);
    undo_ = std::make_unique<UndoCommands>(UndoCommandParts{.frame = *this,
                                                            .store = *store_,
                                                            .history = history_,
                                                            .area = controlPointArea_,
                                                            .column = controlPointColumn_,
                                                            .points = *points_,
                                                            .display = *display_});
    // The settings work on the object list of the registry index of filterEntry_, and get
    // finishSequence_ itself rather than the finish.
    settings_ = std::make_unique<SettingsCommands>(
        *this, GetObjectList(registry_->GetFilterIndex(filterEntry_)), finishSequence_);
    // The routing takes the edits, so it cannot be made before them; OnControlEvent hands it every
    // control event with a known name.
    routing_ = std::make_unique<ControlEventRouter>(ControlEventRouterParts{.store = *store_,
                                                                            .history = history_,
                                                                            .registry = *registry_,
                                                                            .tools = *tools_,
                                                                            .points = *points_,
                                                                            .edits = *edits_});
    // The keys need both view_ and finish_, so view_ must be built above and finish_ before this
    // method.
    keys_ = std::make_unique<MainWindowKeys>(MainWindowKeysParts{.frame = *this,
                                                                 .history = history_,
                                                                 .filterEntry = filterEntry_,
                                                                 .preview = preview_,
                                                                 .controlPanel = controlPanel_,
                                                                 .area = controlPointArea_,
                                                                 .points = *points_,
                                                                 .edits = *edits_},
                                             *view_, *finish_);
    // Built last: it needs the routing and the view. Once it exists, OnPreviewUpdate stops
    // dropping preview updates.
    notifications_ =
        std::make_unique<PreviewNotificationRouter>(PreviewNotificationParts{.frame = *this,
                                                                             .filterEntry = filterEntry_,
                                                                             .preview = preview_,
                                                                             .area = controlPointArea_,
                                                                             .tools = *tools_,
                                                                             .points = *points_,
                                                                             .edits = *edits_},
                                                    *routing_, *view_);
}

// The window's commands and notifications go straight to the collaborator that handles them.
void RIRHostDialog::BindCommandEvents()
{
    // The four notifications share wxEVT_COMMAND_ENTER and are told apart only by the window id
    // each is bound to.
    PreviewNotificationRouter* notifications = notifications_.get();
    Bind(wxEVT_COMMAND_ENTER, &PreviewNotificationRouter::OnNavigatorNotify, notifications,
         RIRHostDialogId::NavigatorNotify);
    Bind(wxEVT_COMMAND_ENTER, &PreviewNotificationRouter::OnControlPanelNotify, notifications,
         RIRHostDialogId::ControlPanel);
    Bind(wxEVT_COMMAND_ENTER, &PreviewNotificationRouter::OnControlPointEvent, notifications,
         RIRHostDialogId::ControlPointEvent);
    Bind(wxEVT_COMMAND_ENTER, &PreviewNotificationRouter::OnPreviewNotify, notifications,
         RIRHostDialogId::MainPreview);
    // The char hook sees keys before the focused child does; KeepKeyboardFocus runs on every idle
    // event the window gets.
    Bind(wxEVT_CHAR_HOOK, &MainWindowKeys::OnCharHook, keys_.get());
    Bind(wxEVT_IDLE, &MainWindowKeys::KeepKeyboardFocus, keys_.get());

    ViewCommands* view = view_.get();
    // A two-id Bind covers the whole range from ZoomFit to Zoom100, and the preview-mode Bind
    // covers PreviewModeA to PreviewModeZ, so each handler tells the commands apart by the event's
    // id.
    Bind(wxEVT_MENU, &ViewCommands::OnZoom, view, RIRHostDialogId::ZoomFit, RIRHostDialogId::Zoom100);
    Bind(wxEVT_MENU, &ViewCommands::OnPreviewMode, view, RIRHostDialogId::PreviewModeA,
         RIRHostDialogId::PreviewModeZ);
    Bind(wxEVT_MENU, &ViewCommands::OnLogFileName, view, RIRHostDialogId::LogFileName);
    Bind(wxEVT_MENU, &ViewCommands::OnTogglePreview, view, RIRHostDialogId::TogglePreview);
    Bind(wxEVT_MENU, &ViewCommands::OnToggleFullScreen, view, RIRHostDialogId::FullScreen);
    Bind(wxEVT_MENU, &ViewCommands::OnToggleSliderSet, view, RIRHostDialogId::SliderSet);

    // The point commands take no event.
    const auto command = [this]<class Target>(int id, Target* target, void (Target::*operation)())
    {
        // The lambda holds the raw target and member pointer and drops the event, so the target
        // must live as long as the binding does.
        Bind(
            wxEVT_MENU, [target, operation](wxCommandEvent&) { (target->*operation)(); }, id);
    };
    ControlPointOperations* points = points_.get();
    // Duplicate, copy and paste go to the points' placement part, fetched once here, not to the
    // points themselves.
    ControlPointPlacement* placement = &points_->Placement();
    command(RIRHostDialogId::SelectAll, points, &ControlPointOperations::SelectAllControlPoints);
    command(RIRHostDialogId::Duplicate, placement, &ControlPointPlacement::DuplicateSelectedControlPoints);
    command(RIRHostDialogId::Group, points, &ControlPointOperations::GroupSelectedControlPoints);
    command(RIRHostDialogId::Ungroup, points, &ControlPointOperations::UngroupSelectedControlPoints);
    command(RIRHostDialogId::CopyPoint, placement, &ControlPointPlacement::CopyActiveControlPoint);
    command(RIRHostDialogId::PastePoint, placement, &ControlPointPlacement::ArmPasteTool);
    command(RIRHostDialogId::ToggleAllEffects, points, &ControlPointOperations::ToggleAllEffects);
    Bind(wxEVT_MENU, &UndoCommands::OnUndo, undo_.get(), RIRHostDialogId::Undo);
    Bind(wxEVT_MENU, &UndoCommands::OnRedo, undo_.get(), RIRHostDialogId::Redo);
    // Arms the add tool as its button does; its loupe takes a nameless tool, whose presses reach
    // no handler.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) { tools_->ArmPlacement(filterEntry_ + ".BtnAddOrreryCP", wxString()); },
        RIRHostDialogId::AddPointTool);

    // The button row sends button clicks; the same commands also arrive as menu commands.
    SettingsCommands* settings = settings_.get();
    // Settings and Preferences each get the same handler for both button clicks and menu commands,
    // four bindings in all.
    for (const int id : {RIRHostDialogId::Settings, RIRHostDialogId::Preferences})
    {
        Bind(wxEVT_BUTTON, &SettingsCommands::OnSettings, settings, id);
        Bind(wxEVT_MENU, &SettingsCommands::OnSettings, settings, id);
    }
    Bind(wxEVT_BUTTON, &SettingsCommands::OnHelp, settings, RIRHostDialogId::Help);
    Bind(wxEVT_MENU, &SettingsCommands::OnHelp, settings, RIRHostDialogId::Help);
    Bind(wxEVT_COMMAND_ENTER, &SettingsCommands::OnShowUpdateNotification, settings,
         RIRHostDialogId::UpdateAvailable);
    // Bound without an id, so the end of any process whose notifications reach this window goes to
    // OnUpdateCheckerEnded.
    Bind(wxEVT_END_PROCESS, &SettingsCommands::OnUpdateCheckerEnded, settings);
}

void RIRHostDialog::OnControlEvent(wxCommandEvent& event)
{
    // An id without a control name is ignored; a known one is routed with its name.
    const auto found = controlIdNames_.find(event.GetId());
    if (found != controlIdNames_.end())
        routing_->RouteControlEvent(event, found->second);
}

// The lists exist, and have this window as their listener, before the points do.
void RIRHostDialog::OnPreviewUpdate(PreviewChildObjectList* source, PreviewChildEvent* event,
                                    PreviewChildObject* child, wxRect* rect)
{
    // Updates the lists send before BuildCollaborators has made notifications_ are dropped here
    // rather than forwarded.
    if (notifications_)
        notifications_->OnPreviewUpdate(source, event, child, rect);
}
