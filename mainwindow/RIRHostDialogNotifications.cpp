#include "mainwindow/RIRHostDialog.h"

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ArmedTools.h"
#include "mainwindow/PostedPreviewEvent.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "preview/Preview.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewControlPanel.h"

namespace
{
// Types of the object lists' events (see PreviewChildEvent).
enum ListEvent
{
    Removed = 4,
    Activated = 6,
    ExpandToggled = 13,
    GroupHeadClicked = 14,
};

// Codes of the main preview's notifications.
enum PreviewCode
{
    ZoomChanged = 1,
    EmptyClick = 2,
    RubberBand = 3,
    ToolPressed = 4,
    ToolDragged = 5,
    ToolReleased = 6,
    AltDragStarts = 7,
    ShiftDragMoved = 8,
    PressOnImage = 9,
    PanelButton = 11,
};

constexpr int FitZoomMode = 1;
constexpr int FractionZoomMode = 0;
} // namespace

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
    if (source == nullptr || event == nullptr || source->GetName() != filterEntry)
        return;
    switch (event->GetType())
    {
    case Removed:
        return; // nothing to do, and the child is about to go
    case Activated:
        for (PreviewChildGenericControlPoint* point : GetControlPoints(filterEntry))
            if (point != child)
                point->SetActiveState(false);
        return;
    case ExpandToggled:
        controlPointArea->ShowSliderSet(event->GetValue() != 0);
        points_->SetControlPointsExpanded(event->GetValue() != 0 ? 1 : 0);
        return;
    case GroupHeadClicked:
        points_->ToggleMembersOf(event->GetValue());
        return;
    default:
        GetEventHandler()->AddPendingEvent(PostedPreviewCommand(
            std::make_shared<PostedPreviewEvent>(source, *event, child, rect != nullptr ? *rect : wxRect())));
    }
}

void RIRHostDialog::OnControlPointEvent(wxCommandEvent& event)
{
    const PostedPreviewEvent* posted = PostedPreviewCommand::RecordOf(event);
    if (posted != nullptr && points_->OnPostedEvent(*posted))
        UpdateColourPickerSwatch();
}

void RIRHostDialog::OnPreviewNotify(wxCommandEvent& event)
{
    switch (event.GetInt())
    {
    case ZoomChanged:
    {
        const int* fraction = static_cast<const int*>(event.GetClientData());
        OnPreviewZoomChanged(static_cast<int>(event.GetExtraLong()), fraction[0], fraction[1]);
        break;
    }
    case EmptyClick:
        DeselectAllControlPoints();
        UpdateControlPointControls();
        break;
    case RubberBand:
        points_->SelectWithBand(*static_cast<const wxRect*>(event.GetClientData()),
                                (event.GetExtraLong() & 1) != 0, (event.GetExtraLong() & 2) != 0);
        UpdateControlPointControls();
        break;
    case AltDragStarts:
        points_->CopyForAltDrag(static_cast<PreviewChildObject**>(event.GetClientData()));
        break;
    case ShiftDragMoved:
        points_->MoveBandSelection(*static_cast<const wxPoint*>(event.GetClientData()));
        break;
    case ToolPressed:
    case ToolDragged:
    case ToolReleased:
        RouteControlEvent(event, event.GetString());
        break;
    case PanelButton:
        ToggleSidePanels();
        break;
    case PressOnImage:
        if (event.GetExtraLong() != 0)
            tools_->PressOnImage(*static_cast<const wxPoint*>(event.GetClientData()));
        break;
    default:
        event.Skip();
    }
}

void RIRHostDialog::OnPreviewZoomChanged(int mode, int numerator, int denominator)
{
    controlPanel->SetZoomMode(mode);
    controlPanel->SetScale(numerator, denominator);
    bool loupe = mode == FitZoomMode;
    if (mode == FractionZoomMode)
    {
        int zoomNumerator = 1, zoomDenominator = 1;
        preview->GetZoom(&zoomNumerator, &zoomDenominator);
        loupe = zoomDenominator != 0 && static_cast<double>(zoomNumerator) / zoomDenominator < 1.0;
    }
    ShowNavigatorAsLoupe(loupe);
}
