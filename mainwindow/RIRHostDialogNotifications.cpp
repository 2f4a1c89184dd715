/*
 * Turns notifications from the preview and its object list into control-point and view changes.
 * OnPreviewUpdate handles selection, activation, expansion and group-marker clicks at once. It
 * copies every other child event into a posted command, which OnControlPointEvent later hands to
 * the points. OnPreviewNotify dispatches the preview's own codes: zoom, clicks, band selection,
 * drags, tool events, the panel button and right presses. OnPreviewZoomChanged keeps the control
 * panel in step and decides whether the navigator acts as a loupe.
 */
#include "mainwindow/RIRHostDialog.h"

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ArmedTools.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/PostedPreviewEvent.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "preview/Preview.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewControlPanel.h"
#include "preview/PreviewNotification.h"

void RIRHostDialog::BindNotificationEvents()
{
    Bind(wxEVT_COMMAND_ENTER, &RIRHostDialog::OnControlPointEvent, this, RIRHostDialogId::ControlPointEvent);
    Bind(wxEVT_COMMAND_ENTER, &RIRHostDialog::OnPreviewNotify, this, RIRHostDialogId::MainPreview);
}

// Runs inside the list's notification, under the preview's mouse handling: only selection and
// activation change here; everything that writes the store is posted and runs afterwards.
void RIRHostDialog::OnPreviewUpdate(PreviewChildObjectList* source, PreviewChildEvent* event,
                                    PreviewChildObject* child, wxRect* rect)
{
    // Events from another filter entry's list, or with no source or event, are ignored.
    if (source == nullptr || event == nullptr || source->GetName() != filterEntry)
        return;
    switch (event->GetType())
    {
    case PreviewChildEventType::Removed:
        return; // nothing to do, and the child is about to go
    case PreviewChildEventType::Activated:
        // Activation is exclusive: every other point of the entry is made inactive.
        for (PreviewChildGenericControlPoint* point : GetControlPoints(filterEntry))
            if (point != child)
                point->SetActiveState(false);
        return;
    case PreviewChildEventType::ExpandToggled:
        controlPointArea->ShowSliderSet(event->GetValue() != 0);
        // Expansion is passed on as mode 1 or 0, which sets every point and writes its stored
        // handle type.
        points_->SetControlPointsExpanded(event->GetValue() != 0 ? 1 : 0);
        return;
    case PreviewChildEventType::GroupMarkerClicked:
        points_->ToggleMembersOf(event->GetValue());
        return;
    default:
        // The event and rect are copied by value into the posted record, with an empty wxRect when
        // none is given, because the handler runs after this call has returned.
        GetEventHandler()->AddPendingEvent(PostedPreviewCommand(
            std::make_shared<PostedPreviewEvent>(source, *event, child, rect != nullptr ? *rect : wxRect())));
    }
}

void RIRHostDialog::OnControlPointEvent(wxCommandEvent& event)
{
    const PostedPreviewEvent* posted = PostedPreviewCommand::RecordOf(event);
    // The swatch is refreshed only when the points report that the posted event was handled.
    if (posted != nullptr && points_->OnPostedEvent(*posted))
        UpdateColourPickerSwatch();
}

void RIRHostDialog::OnPreviewNotify(wxCommandEvent& event)
{
    const PreviewNotification notification(event);
    switch (notification.Code())
    {
    case PreviewNotifyCode::ZoomChanged:
        OnPreviewZoomChanged(notification.ZoomMode(), notification.Zoom());
        break;
    case PreviewNotifyCode::EmptyClick:
        DeselectAllControlPoints();
        UpdateControlPointControls();
        break;
    case PreviewNotifyCode::RectSelected:
        points_->SelectWithBand(notification.Rect(), notification.HeldAtPress(PreviewModifier::Alt),
                                notification.HeldAtPress(PreviewModifier::Shift));
        UpdateControlPointControls();
        break;
    case PreviewNotifyCode::DragCopyWanted:
        points_->CopyForAltDrag(&notification.DragSlot());
        break;
    case PreviewNotifyCode::ShiftDragMoved:
        points_->MoveBandSelection(notification.Point());
        break;
    case PreviewNotifyCode::ToolPressed:
    case PreviewNotifyCode::ToolDragged:
    case PreviewNotifyCode::ToolReleased:
        RouteControlEvent(event, notification.ToolName());
        break;
    case PreviewNotifyCode::PanelButton:
        ToggleSidePanels();
        break;
    case PreviewNotifyCode::RightPress:
        if (notification.OnImage())
            tools_->PressOnImage(notification.Point());
        break;
    default:
        event.Skip();
    }
}

void RIRHostDialog::OnPreviewZoomChanged(PreviewZoomMode mode, const ZoomFraction& zoom)
{
    controlPanel->SetZoomMode(mode);
    controlPanel->SetScale(zoom.num, zoom.den);
    // Fit mode always shows the navigator as a loupe. In Fraction mode only a zoom below 1 does:
    // 1/2 gives 0.5, so a loupe, while 2/1 gives none, and a zero denominator gives none.
    bool loupe = mode == PreviewZoomMode::Fit;
    if (mode == PreviewZoomMode::Fraction)
    {
        int zoomNumerator = 1, zoomDenominator = 1;
        // The fraction is read back from the preview rather than taken from the notification.
        preview->GetZoom(&zoomNumerator, &zoomDenominator);
        loupe = zoomDenominator != 0 && static_cast<double>(zoomNumerator) / zoomDenominator < 1.0;
    }
    display_->ShowNavigatorAsLoupe(loupe);
}
