/*
 * Carries out the view commands on the window's parts. Zoom, tool and preview commands go to the
 * preview and its control panel. The slider set goes to the point area and the point controls, and
 * the side panels and full screen go to the frame. Zoom notices from the preview flow back into
 * the panel's display and the navigator's loupe mode.
 */
#include "mainwindow/ViewCommands.h"

#include <wx/toplevel.h>

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ControlPointOperations.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "preview/Preview.h"
#include "preview/PreviewControlPanel.h"

ViewCommands::ViewCommands(ViewCommandParts parts, std::vector<wxWindow*> sidePanels,
                           const HostCallbacks* callbacks)
    : parts_(std::move(parts)), sidePanels_(std::move(sidePanels)), callbacks_(callbacks)
{
}

void ViewCommands::OnZoom(wxCommandEvent& event)
{
    // Every id other than ZoomFit means 100 %.
    if (event.GetId() == RIRHostDialogId::ZoomFit)
    {
        GetPerformanceLog().LogTime(1, "Zoom fit to screen");
        parts_.preview->ZoomToFit();
        return;
    }
    GetPerformanceLog().LogTime(1, "Zoom 100%");
    // Zooming about the current view centre keeps the same spot of the image in the middle.
    const wxRealPoint centre = parts_.preview->GetViewCentre();
    parts_.preview->ZoomTo100(centre.x, centre.y);
}

void ViewCommands::OnPreviewMode(wxCommandEvent& event)
{
    PreviewControlPanel* panel = parts_.controlPanel;
    switch (event.GetId())
    {
    case RIRHostDialogId::PreviewModeA:
        panel->SelectTool(PreviewPanelTool::Arrow);
        break;
    case RIRHostDialogId::PreviewModeH:
        panel->SelectTool(PreviewPanelTool::Hand);
        break;
    default:
        // From the arrow or the hand, the zoom key selects zoom in. Each further press alternates
        // between in and out.
        panel->SelectTool(panel->GetTool() == PreviewPanelTool::ZoomIn ? PreviewPanelTool::ZoomOut
                                                                       : PreviewPanelTool::ZoomIn);
        break;
    }
}

void ViewCommands::OnToggleFullScreen(wxCommandEvent&)
{
    wxTopLevelWindow& frame = parts_.frame;
    if (!frame.IsFullScreen())
    {
        frame.ShowFullScreen(true, wxFULLSCREEN_ALL);
        return;
    }
    // The frame has its size from before full screen back; going through the smallest size lays
    // the window out again.
    frame.ShowFullScreen(false, wxFULLSCREEN_ALL);
    const wxSize size = frame.GetSize();
    frame.SetSize(1, 0);
    frame.SetSize(size);
}

void ViewCommands::OnToggleSliderSet(wxCommandEvent&)
{
    // The new state is the opposite of what the area shows now. The point controls are then
    // expanded or collapsed to match.
    const bool all = !parts_.area->IsAllSlidersShown();
    parts_.area->ShowSliderSet(all);
    parts_.points.SetControlPointsExpanded(all ? 1 : 0);
}

void ViewCommands::ToggleSidePanels()
{
    // The vector must not be empty, since its first panel is read to decide.
    const bool show = !sidePanels_.front()->IsShown();
    for (wxWindow* side : sidePanels_)
        side->Show(show);
    parts_.frame.Layout();
}

void ViewCommands::OnTogglePreview(wxCommandEvent&)
{
    parts_.controlPanel->TogglePreview();
}

void ViewCommands::OnLogFileName(wxCommandEvent&)
{
    LogImageFileName(GetPerformanceLog(), callbacks_, parts_.display.HasImage());
}

void ViewCommands::OnPreviewZoomChanged(PreviewZoomMode mode, const ZoomFraction& zoom)
{
    parts_.controlPanel->SetZoomMode(mode);
    parts_.controlPanel->SetScale(zoom.num, zoom.den);
    // In fit mode the navigator is always a loupe. In fraction mode it is a loupe only when the
    // preview's own zoom is below one, so 1/2 gives a loupe and 2/1 does not. A zero denominator
    // gives none. Other modes give none.
    bool loupe = mode == PreviewZoomMode::Fit;
    if (mode == PreviewZoomMode::Fraction)
    {
        int zoomNumerator = 1, zoomDenominator = 1;
        parts_.preview->GetZoom(&zoomNumerator, &zoomDenominator);
        loupe = zoomDenominator != 0 && static_cast<double>(zoomNumerator) / zoomDenominator < 1.0;
    }
    parts_.display.ShowNavigatorAsLoupe(loupe);
}
