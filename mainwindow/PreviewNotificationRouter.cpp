/*
 * Routes notifications from the current filter's object list, the main preview, the navigator and
 * the control panel to the window's collaborators. List events that change only selection,
 * activation or expansion act at once. Every other list event is cloned into a PostedPreviewEvent
 * and queued on the frame's handler, and OnControlPointEvent reads such records back. Preview
 * notifications are dispatched by code: tool codes go to the control router by tool name, and
 * unknown codes are skipped. The navigator's tool codes are relabelled as the main preview's
 * before routing.
 */
#include "mainwindow/PreviewNotificationRouter.h"

#include <wx/toplevel.h>

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ArmedTools.h"
#include "mainwindow/ControlEventRouter.h"
#include "mainwindow/ControlPointEdits.h"
#include "mainwindow/PostedPreviewEvent.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/ViewCommands.h"
#include "preview/Preview.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewControlPanel.h"
#include "preview/PreviewNotification.h"

PreviewNotificationRouter::PreviewNotificationRouter(PreviewNotificationParts parts,
                                                     ControlEventRouter& routing, ViewCommands& view)
    : parts_(std::move(parts)), routing_(routing), view_(view)
{
}

void PreviewNotificationRouter::OnPreviewUpdate(PreviewChildObjectList* source, PreviewChildEvent* event,
                                                PreviewChildObject* child, wxRect* rect)
{
    // Null input is ignored, and so are the lists of filters other than the current one.
    if (source == nullptr || event == nullptr || source->GetName() != parts_.filterEntry)
        return;
    switch (event->GetType())
    {
    case PreviewChildEventType::Removed:
        return; // nothing to do, and the child is about to go
    case PreviewChildEventType::Activated:
        // Every other point of the current filter is deactivated. The child itself is left as it
        // is.
        for (PreviewChildGenericControlPoint* point : parts_.points.GetControlPoints(parts_.filterEntry))
            if (point != child)
                point->SetActiveState(false);
        return;
    case PreviewChildEventType::ExpandToggled:
        parts_.area->ShowSliderSet(event->GetValue() != 0);
        // Any non-zero value counts as expanded and is passed on as 1.
        parts_.points.SetControlPointsExpanded(event->GetValue() != 0 ? 1 : 0);
        return;
    case PreviewChildEventType::GroupMarkerClicked:
        parts_.points.ToggleMembersOf(event->GetValue());
        return;
    default:
        // A null rect is stored as an empty wxRect.
        parts_.frame.GetEventHandler()->AddPendingEvent(PostedPreviewCommand(
            std::make_shared<PostedPreviewEvent>(source, *event, child, rect != nullptr ? *rect : wxRect())));
    }
}

void PreviewNotificationRouter::OnControlPointEvent(wxCommandEvent& event)
{
    const PostedPreviewEvent* posted = PostedPreviewCommand::RecordOf(event);
    // Commands without a record give null and are ignored. The swatch is refreshed only when
    // OnPostedEvent returns true.
    if (posted != nullptr && parts_.points.OnPostedEvent(*posted))
        parts_.edits.UpdateColourPickerSwatch();
}

void PreviewNotificationRouter::OnPreviewNotify(wxCommandEvent& event)
{
    ControlPointOperations& points = parts_.points;
    const PreviewNotification notification(event);
    switch (notification.Code())
    {
    case PreviewNotifyCode::ZoomChanged:
        view_.OnPreviewZoomChanged(notification.ZoomMode(), notification.Zoom());
        break;
    case PreviewNotifyCode::EmptyClick:
        points.DeselectAllControlPoints();
        points.UpdateControlPointControls();
        break;
    case PreviewNotifyCode::RectSelected:
        // Alt and Shift count as they were held at the press, not at the release.
        points.Band().SelectWithBand(notification.Rect(), notification.HeldAtPress(PreviewModifier::Alt),
                                     notification.HeldAtPress(PreviewModifier::Shift));
        points.UpdateControlPointControls();
        break;
    case PreviewNotifyCode::DragCopyWanted:
        points.Placement().CopyForAltDrag(&notification.DragSlot());
        break;
    case PreviewNotifyCode::ShiftDragMoved:
        points.Band().MoveBandSelection(notification.Point());
        break;
    case PreviewNotifyCode::ToolPressed:
    case PreviewNotifyCode::ToolDragged:
    case PreviewNotifyCode::ToolReleased:
        // All three tool phases go through the same route, keyed by the tool's name.
        routing_.RouteControlEvent(event, notification.ToolName());
        break;
    case PreviewNotifyCode::PanelButton:
        view_.ToggleSidePanels();
        break;
    case PreviewNotifyCode::RightPress:
        // A right press off the image does nothing.
        if (notification.OnImage())
            parts_.tools.PressOnImage(notification.Point());
        break;
    default:
        // Codes not handled here are skipped so that other handlers still see them.
        event.Skip();
    }
}

void PreviewNotificationRouter::OnNavigatorNotify(wxCommandEvent& event)
{
    if (!IsCustomToolNotify(PreviewNotification(event).Code()))
        return;
    // Taking the main preview's id makes the routing treat the loupe's tools like the main
    // preview's.
    event.SetId(RIRHostDialogId::MainPreview);
    routing_.RouteControlEvent(event, event.GetString());
}

void PreviewNotificationRouter::OnControlPanelNotify(wxCommandEvent& event)
{
    // Any tool choice except Released ends a pending tool. The preview is redrawn in every case.
    if (static_cast<PreviewPanelTool>(event.GetInt()) != PreviewPanelTool::Released)
        parts_.tools.EndPending();
    parts_.preview->Refresh();
}
