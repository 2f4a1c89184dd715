/*
 * Wires the dialog to its control point helpers and forwards its point methods to them.
 * BuildPointCollaborators creates the armed tools, the point operations and the edits from one
 * bundle of dialog parts, and it must run before any of the other methods do real work. Every
 * forwarder falls back to an empty list, null, false or nothing while points_ is not built. Menu
 * commands, point buttons and preview notifications become calls on points_ and tools_.
 * ApplyImageSettings applies an image's stored block and then lets points_ show that image's
 * points.
 */
#include "mainwindow/RIRHostDialog.h"

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ArmedTools.h"
#include "mainwindow/ControlPointEdits.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/PreviewNotification.h"

void RIRHostDialog::BuildPointCollaborators()
{
    // Every collaborator shares these references to the dialog's store, history, registry and
    // panels, and reaches preview invalidation only through the dialog's own method.
    const ControlPointWindowParts parts{this,
                                        *store,
                                        history,
                                        *registry,
                                        record,
                                        filterEntry,
                                        objectListPointers,
                                        preview,
                                        controlPointArea,
                                        controlPointColumn,
                                        GetFont(),
                                        imageColourModel,
                                        [this](bool refresh) { InvalidatePreviews(refresh); }};
    // The order is required: points_ takes *tools_, and edits_ takes *points_.
    tools_ = std::make_unique<ArmedTools>(*store, preview, navigator, controlPanel);
    points_ = std::make_unique<ControlPointOperations>(parts, *tools_);
    edits_ = std::make_unique<ControlPointEdits>(parts, *points_, filterObject, *colourConverter);
}

// The commands act on the points and tools, which are no event handlers of their own.
void RIRHostDialog::BindPointEvents()
{
    // The helper binds a menu id to a parameterless ControlPointOperations member. points_ is read
    // only when the event arrives, so it must be built by then.
    const auto command = [this](int id, void (ControlPointOperations::*operation)())
    {
        Bind(
            wxEVT_MENU, [this, operation](wxCommandEvent&) { ((*points_).*operation)(); }, id);
    };
    command(RIRHostDialogId::SelectAll, &ControlPointOperations::SelectAllControlPoints);
    command(RIRHostDialogId::Duplicate, &ControlPointOperations::DuplicateSelectedControlPoints);
    command(RIRHostDialogId::Group, &ControlPointOperations::GroupSelectedControlPoints);
    command(RIRHostDialogId::Ungroup, &ControlPointOperations::UngroupSelectedControlPoints);
    command(RIRHostDialogId::CopyPoint, &ControlPointOperations::CopyActiveControlPoint);
    command(RIRHostDialogId::PastePoint, &ControlPointOperations::ArmPasteTool);
    command(RIRHostDialogId::ToggleAllEffects, &ControlPointOperations::ToggleAllEffects);
    // Undo and redo stay on the dialog, which refreshes its panels after each step.
    Bind(wxEVT_MENU, &RIRHostDialog::OnUndo, this, RIRHostDialogId::Undo);
    Bind(wxEVT_MENU, &RIRHostDialog::OnRedo, this, RIRHostDialogId::Redo);
    // Arms the add tool as its button does; its loupe takes a nameless tool, whose presses reach
    // no handler.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) { tools_->ArmPlacement(filterEntry + ".BtnAddOrreryCP", wxString()); },
        RIRHostDialogId::AddPointTool);
}

void RIRHostDialog::OnControlPointButton(wxCommandEvent& event, const wxString& parameter,
                                         const wxString& name, const wxString& filter)
{
    const wxString what = event.GetString();
    // A button event with an empty string is treated as a change of the button's parameter, and
    // nothing else runs.
    if (what.empty())
    {
        OnFilterParameterChanged({}, {}, parameter, filter);
        return;
    }
    // Any button ends an armed placement tool first, so a second click on Add arms it afresh.
    tools_->ReleasePlacement();
    // The string picks the action: exact names, any string starting with "eyedropper", and a last
    // dotted part of "Detailsdisplay".
    if (what == "colorpicker")
        ChooseColourInDialog(name, filter);
    else if (what.StartsWith("eyedropper"))
        tools_->ArmEyedropper(name);
    else if (what == "controlpoint")
        tools_->ArmPlacement(name, name);
    else if (what == "groupcontrolpoint")
        points_->GroupSelectedControlPoints();
    else if (what == "ungroupcontrolpoint")
        points_->UngroupSelectedControlPoints();
    else if (what == "BtnClearControlPoints")
    {
        // Details values are reset before the parameter change is reported.
        ResetDetailsValues();
        OnFilterParameterChanged({}, {}, parameter, filter);
    }
    else if (what == "BtnDeleteControlPoint")
    {
        // The commits before and after keep the deletion's edits apart from edits made before and
        // after it.
        history.Commit();
        points_->ConfirmDeleteControlPoints(filter);
        history.Commit();
    }
    else if (what == "BtnDuplicateControlPoints")
    {
        // Duplicates are made first, so the change reported afterwards covers them.
        points_->DuplicateSelectedControlPoints();
        OnFilterParameterChanged({}, {}, parameter, filter);
    }
    else if (what.AfterLast('.') == "Detailsdisplay")
        points_->SetControlPointsExpanded(event.GetInt());
}

void RIRHostDialog::OnPreviewToolEvent(wxCommandEvent& event, const wxString& parameter, const wxString& name,
                                       const wxString& filter)
{
    const PreviewNotification notification(event);
    // Only notifications on the image that carry client data can place a point or pick a colour.
    if (notification.OnImage() && event.GetClientData() != nullptr)
    {
        const wxString tool = parameter.AfterLast('.');
        // A control point tool places only on a press, while a colour tool picks on any
        // notification code.
        if (tool == "controlpoint" && notification.Code() == PreviewNotifyCode::ToolPressed)
            points_->PlaceWithPendingTool(filter, notification.Point());
        else if (tool == "viewColor")
            PickColourFromImage(name, filter, notification.Point());
    }
    // Wherever it ends: a placement tool places at most one point.
    if (notification.Code() == PreviewNotifyCode::ToolReleased)
        tools_->EndPlacement();
}

// Every image opens with its points' effects on, no mask shown, nothing selected and the details
// display on the global values.
void RIRHostDialog::ApplyImageSettings(std::int32_t imageIndex)
{
    // The same bounds are checked against the stepping run's image count and the images vector.
    if (!HasFilter() || imageIndex < 0 || imageIndex >= stepping_.Run().GetImageCount() ||
        images == nullptr || static_cast<std::size_t>(imageIndex) >= images->size())
        return;
    if (const ParameterBlock* block = (*images)[static_cast<std::size_t>(imageIndex)]->settingsBlock)
        // The block was made by this run's store; a refused one leaves the store as it was.
        static_cast<void>(store->ApplyBlock(block, true));
    // Unlike the forwarders below, points_ is not checked here, so it must already be built.
    points_->ShowImageControlPoints();
    settingsHeldFor = imageIndex;
}

RIRHostDialog::ControlPointList RIRHostDialog::GetControlPoints(const wxString& filter) const
{
    // This and the forwarders below return an empty list, null, false or nothing until
    // BuildPointCollaborators has created points_.
    return points_ ? points_->GetControlPoints(filter) : ControlPointList();
}

RIRHostDialog::ControlPointList RIRHostDialog::GetSelectedControlPoints(const wxString& filter) const
{
    return points_ ? points_->GetSelectedControlPoints(filter) : ControlPointList();
}

PreviewChildGenericControlPoint* RIRHostDialog::FindControlPointById(int id) const
{
    return points_ ? points_->FindControlPointById(id) : nullptr;
}

PreviewChildGenericControlPoint* RIRHostDialog::FindControlPointObject(int id) const
{
    return points_ ? points_->FindControlPointObject(id) : nullptr;
}

RIRHostDialog::ControlPointList
RIRHostDialog::GetGroupMembers(const wxString& filter, const PreviewChildGenericControlPoint* head) const
{
    return points_ ? points_->GetGroupMembers(filter, head) : ControlPointList();
}

SliderDefinitionRegistry* RIRHostDialog::GetAttachedObject(const wxString& filter, const wxString& key) const
{
    return points_ ? points_->GetAttachedObject(filter, key) : nullptr;
}

void RIRHostDialog::DeselectAllControlPoints()
{
    if (points_)
        points_->DeselectAllControlPoints();
}

bool RIRHostDialog::SampleImageColour(const wxPoint& position, ColourValue* colour, bool filtered)
{
    // Without points_ the result is false and colour is not touched.
    return points_ && points_->SampleImageColour(position, colour, filtered);
}

PreviewChildGenericControlPoint* RIRHostDialog::CreateControlPoint(
    const wxString& filter, const PinxHandle& handle, double structure, double shadow, std::int32_t groupId,
    const wxPoint& position, const wxPoint& imageSize, int index, bool record, const ControlHandle& control)
{
    // A call made before the helpers exist creates no point.
    if (!points_)
        return nullptr;
    return points_->CreateControlPoint(filter, handle, structure, shadow, groupId, position, imageSize, index,
                                       record, control);
}

void RIRHostDialog::StoreControlPoint(const wxString& filter, PreviewChildGenericControlPoint* point)
{
    if (points_)
        points_->StoreControlPoint(filter, point);
}

void RIRHostDialog::RemoveControlPointParameters(const wxString& filter, int id, bool record)
{
    if (points_)
        points_->RemoveControlPointParameters(filter, id, record);
}

void RIRHostDialog::AddControlPointAt(const wxString& filter, const wxPoint& position)
{
    if (points_)
        points_->AddControlPointAt(filter, position);
}

void RIRHostDialog::PasteControlPointAt(const wxString& filter, const wxPoint& position)
{
    if (points_)
        points_->PasteControlPointAt(filter, position);
}

void RIRHostDialog::OnFilterParameterChanged(const ParamObjectPtr& oldValue, const ParamObjectPtr& newValue,
                                             const wxString& name, const wxString& filter)
{
    if (points_)
        points_->OnFilterParameterChanged(oldValue, newValue, name, filter);
}

void RIRHostDialog::UpdateControlPointControls()
{
    if (points_)
        points_->UpdateControlPointControls();
}

void RIRHostDialog::RefreshControlPointPanels()
{
    if (points_)
        points_->RefreshControlPointPanels();
}
