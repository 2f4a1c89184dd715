#include "mainwindow/RIRHostDialog.h"

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ControlPointCursor.h"
#include "mainwindow/EyedropperCursor.h"
#include "preview/Navigator.h"
#include "preview/Preview.h"
#include "preview/PreviewControlPanel.h"
#include "widgets/containers/FoldPanel.h"

namespace
{
constexpr int ToolPressed = 4;
constexpr int ToolReleased = 6;
} // namespace

void RIRHostDialog::OnPreviewToolEvent(wxCommandEvent& event, const wxString& parameter, const wxString& name,
                                       const ParamObjectPtr&, const ParamObjectPtr&, const wxString& filter)
{
    const auto* position = static_cast<const wxPoint*>(event.GetClientData());
    if (event.GetExtraLong() != 0 && position != nullptr)
    {
        const wxString tool = parameter.AfterLast('.');
        if (tool == "controlpoint" && event.GetInt() == ToolPressed)
            PlaceWithPendingTool(filter, *position);
        else if (tool == "viewColor")
            PickColourFromImage(name, filter, *position);
    }
    // Wherever it ends: a placement tool places at most one point.
    if (event.GetInt() == ToolReleased)
        EndPlacementTool();
}

// Arming releases a tool that is still armed, so that a paste never leaves the add button pressed.
void RIRHostDialog::ArmPlacementTool(const wxString& parameter, const wxString& navigatorTool)
{
    pendingTool->Arm(parameter);
    if (preview != nullptr)
    {
        preview->SetCustomTool(WithLastPart(parameter, "controlpoint"), ControlPointCursorImage(), nullptr,
                               ControlPointHotSpotX, ControlPointHotSpotY, -1, -1);
        controlPanel->SelectTool(PreviewPanelTool::Released);
        EndPendingTool(true, false, false, false);
    }
    // The navigator places nothing: a tool named after the button ends the tool on release, a
    // nameless one reaches no handler at all.
    if (navigator != nullptr)
        navigator->SetCustomTool(navigatorTool, ControlPointCursorImage(), nullptr, ControlPointHotSpotX,
                                 ControlPointHotSpotY, -1, -1);
}

void RIRHostDialog::PlaceWithPendingTool(const wxString& filter, const wxPoint& position)
{
    const PlacementTool::Placement placement = pendingTool->Press();
    if (placement == PlacementTool::Placement::None)
        return;
    history.Commit();
    if (placement == PlacementTool::Placement::Add)
        AddControlPointAt(filter, position);
    else
        PasteControlPointAt(filter, position);
    history.Commit();
    controlPointArea->ExpandControlPointList();
    controlPointColumn->Refit();
}

void RIRHostDialog::EndPlacementTool()
{
    pendingTool->Release();
    if (controlPanel != nullptr)
        controlPanel->RestoreTool();
    if (navigator != nullptr)
        navigator->ClearCustomTool();
}

// The eyedropper picks on every press, drag and release over the image, on the navigator too,
// until its tool is released.
void RIRHostDialog::ArmEyedropper(const wxString& buttonName)
{
    const wxString tool = WithLastPart(buttonName, "viewColor");
    if (preview != nullptr)
    {
        preview->SetCustomTool(tool, EyedropperCursorImage(), nullptr, EyedropperHotSpotX, EyedropperHotSpotY,
                               -1, -1);
        controlPanel->SelectTool(PreviewPanelTool::Released);
    }
    EndPendingTool(false, false, true, false);
    if (navigator != nullptr)
        navigator->SetCustomTool(tool, EyedropperCursorImage(), nullptr, EyedropperHotSpotX,
                                 EyedropperHotSpotY, -1, -1);
}
