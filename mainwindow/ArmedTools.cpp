/*
 * Arms and ends the tools the main preview and the navigator share: the placement tool, the
 * eyedropper and the loupe's pin. Arming sets a custom cursor tool and pops the panel's own tool
 * out with SelectTool(Released). It also ends other tools' leftovers through EndPending, keeping
 * what it just set, and RestorePanelTool brings the panel's tool back. The loupe moves between
 * following, picking a lock point and locked.
 */
#include "mainwindow/ArmedTools.h"

#include "mainwindow/ControlPointCursor.h"
#include "mainwindow/EyedropperCursor.h"
#include "mainwindow/PinCursor.h"
#include "preview/Navigator.h"
#include "preview/Preview.h"
#include "preview/PreviewChildObject.h"
#include "preview/PreviewControlPanel.h"

// preview_ and navigator_ may be null; controlPanel_ is called unchecked wherever preview_ is set,
// so it must then be valid.
ArmedTools::ArmedTools(DynamicParameters& store, Preview* preview, Navigator* navigator,
                       PreviewControlPanel* controlPanel)
    : placement_(store), preview_(preview), navigator_(navigator), controlPanel_(controlPanel)
{
}

// Arming releases a tool that is still armed, so that a paste never leaves the add button pressed.
void ArmedTools::ArmPlacement(const wxString& parameter, const wxString& navigatorTool)
{
    placement_.Arm(parameter);
    if (preview_ != nullptr)
    {
        // The tool's last dotted part becomes "controlpoint", which OnPreviewToolEvent matches to
        // place a point on a press.
        preview_->Tools().SetCustomTool(WithLastPart(parameter, "controlpoint"), ControlPointCursorImage(),
                                        nullptr, ControlPointHotSpotX, ControlPointHotSpotY, -1, -1);
        controlPanel_->SelectTool(PreviewPanelTool::Released);
        // Keeping placement keeps the navigator's tool too, so only a pending lock pick ends here.
        EndPending({.placement = true});
    }
    // The navigator places nothing: a tool named after the button ends the tool on release, a
    // nameless one reaches no handler at all.
    if (navigator_ != nullptr)
        navigator_->SetCustomTool(navigatorTool, ControlPointCursorImage(), nullptr, ControlPointHotSpotX,
                                  ControlPointHotSpotY, -1, -1);
}

// Every tool release in OnPreviewToolEvent lands here, so one arm places one point at most.
void ArmedTools::EndPlacement()
{
    placement_.Release();
    RestorePanelTool();
    ClearNavigatorTool();
}

// The eyedropper picks on every press, drag and release over the image, on the navigator too,
// until its tool is released.
void ArmedTools::ArmEyedropper(const wxString& buttonName)
{
    // The last part "viewColor" is what OnPreviewToolEvent picks colours by, on both views.
    const wxString tool = WithLastPart(buttonName, "viewColor");
    if (preview_ != nullptr)
    {
        preview_->Tools().SetCustomTool(tool, EyedropperCursorImage(), nullptr, EyedropperHotSpotX,
                                        EyedropperHotSpotY, -1, -1);
        controlPanel_->SelectTool(PreviewPanelTool::Released);
    }
    // Runs even without a preview: it ends a lock pick and releases placement.
    EndPending({.navigatorTool = true});
    if (navigator_ != nullptr)
        navigator_->SetCustomTool(tool, EyedropperCursorImage(), nullptr, EyedropperHotSpotX,
                                  EyedropperHotSpotY, -1, -1);
}

// A following loupe starts a pick with the pin tool armed; a picking one follows again and the
// panel's tool returns; a locked one just follows.
void ArmedTools::PressPin(const wxString& toolName)
{
    if (preview_ == nullptr || navigator_ == nullptr)
        return;
    if (navigator_->IsPickingLockPoint())
    {
        navigator_->SetLoupeFollowing(true);
        RestorePanelTool();
    }
    else if (navigator_->IsLoupeLocked())
        navigator_->SetLoupeFollowing(true);
    else
    {
        navigator_->ClearCustomTool();
        navigator_->BeginPickLockPoint();
        preview_->Tools().SetCustomTool(toolName, PinCursorImage(), nullptr, PinHotSpotX, PinHotSpotY, 0, 0);
        controlPanel_->SelectTool(PreviewPanelTool::Released);
        EndPending({.lockPick = true});
    }
}

void ArmedTools::EndPin(std::optional<wxPoint> imagePoint)
{
    RestorePanelTool();
    if (navigator_ == nullptr)
        return;
    if (imagePoint)
    {
        navigator_->OnPreviewPointer(preview_, &*imagePoint);
        navigator_->SetLoupeFollowing(false);
    }
    else
        navigator_->SetLoupeFollowing(true);
}

void ArmedTools::EndPending(KeptPending kept)
{
    // EndPending({}) ends all three: a lock pick goes back to following, the navigator's tool is
    // cleared and placement is released; kept placement also keeps the navigator tool.
    if (navigator_ != nullptr && !kept.lockPick && navigator_->IsPickingLockPoint())
        navigator_->SetLoupeFollowing(true);
    if (navigator_ != nullptr && !kept.navigatorTool && !kept.placement)
        navigator_->ClearCustomTool();
    if (!kept.placement)
        placement_.Release();
}

void ArmedTools::ShowPointOnLoupe(PreviewChildObject* child)
{
    if (navigator_ == nullptr || child == nullptr)
        return;
    wxPoint position = child->GetPosition();
    navigator_->OnPreviewPointer(preview_, &position);
    // A nameless navigator tool reaches no handler, so this cursor only marks the point.
    navigator_->SetCustomTool(wxString(), ControlPointCursorImage(), nullptr, ControlPointHotSpotX,
                              ControlPointHotSpotY, -1, -1);
}

void ArmedTools::ClearNavigatorTool()
{
    if (navigator_ != nullptr)
        navigator_->ClearCustomTool();
}

void ArmedTools::RestorePanelTool()
{
    if (controlPanel_ != nullptr)
        controlPanel_->RestoreTool();
}

// A press beside every object locks the loupe there; the next one lets it follow again.
void ArmedTools::PressOnImage(wxPoint point)
{
    // Only a loupe navigator reacts; when it is locked, the press unlocks it and returns early.
    if (navigator_ == nullptr || !navigator_->IsLoupe())
        return;
    if (navigator_->IsLoupeLocked())
    {
        navigator_->SetLoupeFollowing(true);
        return;
    }
    // A press during a lock pick ends the pick tool; otherwise the loupe is set to follow the
    // pointer before it locks at the press.
    if (navigator_->IsPickingLockPoint())
        RestorePanelTool();
    else
        navigator_->SetFollowPointer(true);
    navigator_->OnPreviewPointer(preview_, &point);
    navigator_->SetLoupeFollowing(false);
}
