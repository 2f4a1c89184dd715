/*
 * Handles the view commands: zoom, the preview tool, full screen, the slider set, the side panels,
 * the preview toggle and logging the image's file name. Each handler returns early when the child
 * window it acts on is absent.
 */
#include "mainwindow/RIRHostDialog.h"

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "cppanels/RIRHostFilterNamePanel.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "preview/Preview.h"
#include "preview/PreviewControlPanel.h"
#include "widgets/containers/FoldPanel.h"
#include "widgets/controls/DialogButtonPanel.h"
#include "widgets/controls/Separator.h"


void RIRHostDialog::OnZoom(wxCommandEvent& event)
{
    // Without a preview both zoom commands do nothing.
    if (preview == nullptr)
        return;
    // Only ZoomFit fits; any other id in the bound range zooms to 100%.
    if (event.GetId() == RIRHostDialogId::ZoomFit)
    {
        GetPerformanceLog().LogTime(1, "Zoom fit to screen");
        preview->ZoomToFit();
        return;
    }
    GetPerformanceLog().LogTime(1, "Zoom 100%");
    // 100% is taken about the current view centre, so the view stays over the same spot.
    const wxRealPoint centre = preview->GetViewCentre();
    preview->ZoomTo100(centre.x, centre.y);
}

// A, H and Z: the arrow, the hand, and the zoom tool, whose direction flips on each press.
void RIRHostDialog::OnPreviewMode(wxCommandEvent& event)
{
    if (controlPanel == nullptr)
        return;
    switch (event.GetId())
    {
    case RIRHostDialogId::PreviewModeA:
        controlPanel->SelectTool(PreviewPanelTool::Arrow);
        break;
    case RIRHostDialogId::PreviewModeH:
        controlPanel->SelectTool(PreviewPanelTool::Hand);
        break;
    default:
        // Any id other than A or H lands here: from ZoomIn the tool becomes ZoomOut, and from any
        // other tool, Arrow included, it becomes ZoomIn.
        controlPanel->SelectTool(controlPanel->GetTool() == PreviewPanelTool::ZoomIn
                                     ? PreviewPanelTool::ZoomOut
                                     : PreviewPanelTool::ZoomIn);
        break;
    }
}

// Leaving full screen, the size is set once to the smallest so that the layout is computed anew.
void RIRHostDialog::OnToggleFullScreen(wxCommandEvent&)
{
    if (!IsFullScreen())
    {
        ShowFullScreen(true, wxFULLSCREEN_ALL);
        return;
    }
    ShowFullScreen(false, wxFULLSCREEN_ALL);
    // The size before the shrink is kept, and the window returns to it.
    const wxSize size = GetSize();
    SetSize(1, 0);
    SetSize(size);
}

void RIRHostDialog::OnToggleSliderSet(wxCommandEvent&)
{
    if (controlPointArea == nullptr)
        return;
    // The slider set flips: with all sliders shown, the reduced set is shown and the points are
    // collapsed (0), otherwise all are shown and the points expanded (1).
    const bool all = !controlPointArea->IsAllSlidersShown();
    controlPointArea->ShowSliderSet(all);
    points_->SetControlPointsExpanded(all ? 1 : 0);
}

// Tab: the preview takes the whole window, or gives the side elements back.
void RIRHostDialog::ToggleSidePanels()
{
    if (filterNamePanel == nullptr)
        return;
    // The name panel's visibility stands for all five, which are then set alike.
    const bool show = !filterNamePanel->IsShown();
    for (wxWindow* side : std::initializer_list<wxWindow*>{filterNamePanel, controlPointColumn,
                                                           navigatorPanel, columnSeparator, buttonPanel})
        side->Show(show);
    Layout();
}

void RIRHostDialog::OnTogglePreview(wxCommandEvent&)
{
    if (controlPanel != nullptr)
        controlPanel->TogglePreview();
}

void RIRHostDialog::OnLogFileName(wxCommandEvent&)
{
    // The image counts as shown only when there is a record and hasImage is set.
    LogImageFileName(GetPerformanceLog(), callbacks, record != nullptr && hasImage);
}
