#pragma once

#include <optional>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "mainwindow/PlacementTool.h"

class Navigator;
class Preview;
class PreviewChildObject;
class PreviewControlPanel;

// What ArmedTools::EndPending leaves as it is.
struct KeptPending
{
    bool placement = false; // the armed placement tool, with its navigator tool
    bool lockPick = false;  // the loupe waiting for the click that locks it
    bool navigatorTool = false;
};

// The tools a button arms on the main preview and the loupe: the placement tool that puts down
// one point, the eyedropper and the loupe's pin. An armed tool holds the preview's pointer until
// it is released, and the panel's own tool comes back then.
class ArmedTools
{
public:
    ArmedTools(DynamicParameters& store, Preview* preview, Navigator* navigator,
               PreviewControlPanel* controlPanel);

    // The add or paste tool under its parameter; the navigator's tool gets navigatorTool as name.
    void ArmPlacement(const wxString& parameter, const wxString& navigatorTool);
    // What a press on the image places; the tool stays armed until its release.
    PlacementTool::Placement PressPlacement() { return placement_.Press(); }
    // Only the button pops out: the previews keep their tools.
    void ReleasePlacement() { placement_.Release(); }
    // The armed placement tool released, the panel's tool back and the navigator's tool cleared.
    void EndPlacement();
    void ArmEyedropper(const wxString& buttonName);
    // The pin moves the loupe from following the pointer to waiting for the click that locks it,
    // and from waiting or locked back to following.
    void PressPin(const wxString& toolName);
    // The pin tool released on the main preview: the loupe locks at the image point, or follows
    // again when the pointer was off the image.
    void EndPin(std::optional<wxPoint> imagePoint);
    // Ends what another tool left behind, keeping what the caller names.
    void EndPending(KeptPending kept = {});
    // The loupe shows the point being dragged, under the placing cursor.
    void ShowPointOnLoupe(PreviewChildObject* child);
    void PressOnImage(wxPoint point);
    void ClearNavigatorTool();
    // Gives the panel its own tool back, ending any custom tool.
    void RestorePanelTool();

private:
    PlacementTool placement_;
    Preview* preview_;
    Navigator* navigator_;
    PreviewControlPanel* controlPanel_;
};
