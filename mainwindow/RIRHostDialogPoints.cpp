#include "mainwindow/RIRHostDialog.h"

#include <wx/config.h>

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "engine/interface/FilterRecord.h"
#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/Preview.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/containers/FoldPanel.h"

namespace
{
ControlPointClipboard CopyOf(const PreviewChildGenericControlPoint& point)
{
    const auto value = [&point](const char* name) { return static_cast<float>(point.GetValueByName(name)); };
    ControlPointClipboard copy;
    copy.size = HandleSize(point.GetRelativeSize());
    copy.hue = value("hue");
    copy.saturation = value("saturation");
    copy.brightness = value("brightness");
    copy.warmth = value("warmth");
    copy.contrast = value("contrast");
    copy.red = value("red");
    copy.green = value("green");
    copy.blue = value("blue");
    copy.structure = value("Structure");
    copy.shadow = value("Shadow");
    return copy;
}

wxRect FilterRectOf(FilterRecord* record)
{
    const qorRect rect = GetRecordFilterRect(record);
    return wxRect(rect.x, rect.y, rect.width, rect.height);
}
} // namespace

void RIRHostDialog::BindPointEvents()
{
    Bind(wxEVT_MENU, &RIRHostDialog::OnSelectAllCommand, this, RIRHostDialogId::SelectAll);
    Bind(wxEVT_MENU, &RIRHostDialog::OnDuplicateControlPoints, this, RIRHostDialogId::Duplicate);
    Bind(wxEVT_MENU, &RIRHostDialog::OnGroupControlPoints, this, RIRHostDialogId::Group);
    Bind(wxEVT_MENU, &RIRHostDialog::OnUngroupControlPoints, this, RIRHostDialogId::Ungroup);
    Bind(wxEVT_MENU, &RIRHostDialog::OnUndo, this, RIRHostDialogId::Undo);
    Bind(wxEVT_MENU, &RIRHostDialog::OnRedo, this, RIRHostDialogId::Redo);
    Bind(wxEVT_MENU, &RIRHostDialog::OnCopyControlPoint, this, RIRHostDialogId::CopyPoint);
    Bind(wxEVT_MENU, &RIRHostDialog::OnPasteControlPoint, this, RIRHostDialogId::PastePoint);
}

void RIRHostDialog::OnControlPointButton(wxCommandEvent& event, const wxString& parameter,
                                         const wxString& name, const ParamObjectPtr& oldValue,
                                         const ParamObjectPtr& newValue, const wxString& filter)
{
    const wxString what = event.GetString();
    if (what.empty())
    {
        OnFilterParameterChanged(oldValue, newValue, parameter, filter);
        return;
    }
    // Any button ends an armed placement tool first, so a second click on Add arms it afresh.
    pendingTool->Release();
    if (what == "colorpicker")
        ChooseColourInDialog(name, filter);
    else if (what.StartsWith("eyedropper"))
        ArmEyedropper(name);
    else if (what == "controlpoint")
        ArmPlacementTool(name, name);
    else if (what == "groupcontrolpoint")
        OnGroupControlPoints(event);
    else if (what == "ungroupcontrolpoint")
        OnUngroupControlPoints(event);
    else if (what == "BtnClearControlPoints")
    {
        ResetDetailsValues();
        OnFilterParameterChanged(oldValue, newValue, parameter, filter);
    }
    else if (what == "BtnDeleteControlPoint")
    {
        history.Commit();
        ConfirmDeleteControlPoints(filter);
        history.Commit();
    }
    else if (what == "BtnDuplicateControlPoints")
    {
        history.Commit();
        DuplicateSelectedControlPoints();
        history.Commit();
        OnFilterParameterChanged(oldValue, newValue, parameter, filter);
    }
    else if (what.AfterLast('.') == "Detailsdisplay")
        SetControlPointsExpanded(event.GetInt());
}

void RIRHostDialog::OnSelectAllCommand(wxCommandEvent& event)
{
    OnSelectAllControlPoints(event);
}

void RIRHostDialog::OnSelectAllControlPoints(wxCommandEvent&)
{
    EndPlacementTool();
    for (PreviewChildGenericControlPoint* point : GetControlPoints(filterEntry))
        point->Select(true);
    if (preview != nullptr)
        preview->Refresh(true);
    UpdateControlPointControls();
}

void RIRHostDialog::OnDuplicateControlPoints(wxCommandEvent&)
{
    history.Commit();
    DuplicateSelectedControlPoints();
    history.Commit();
}

void RIRHostDialog::OnCopyControlPoint(wxCommandEvent&)
{
    if (const PreviewChildGenericControlPoint* point = GetActiveControlPoint())
        clipboard = CopyOf(*point);
}

void RIRHostDialog::OnPasteControlPoint(wxCommandEvent&)
{
    if (clipboard)
        ArmPlacementTool(filterEntry + ".PasteOrreryCP", wxString());
}

void RIRHostDialog::AddControlPointAt(const wxString& filter, const wxPoint& position)
{
    GetPerformanceLog().LogTime(1, "Add control point at", position.x, position.y);
    const auto sizeChoice = static_cast<std::int32_t>(wxConfigBase::Get()->ReadLong("CPSizeDefault", 0));
    PlaceControlPoint(filter, position, DefaultControlPointSize(sizeChoice), nullptr);
}

void RIRHostDialog::PasteControlPointAt(const wxString& filter, const wxPoint& position)
{
    if (clipboard)
        PlaceControlPoint(filter, position, clipboard->size, &*clipboard);
}

void RIRHostDialog::PlaceControlPoint(const wxString& filter, const wxPoint& position, float size,
                                      const ControlPointClipboard* copied)
{
    const int count = static_cast<int>(GetControlPoints(filter).size());
    PinxHandle handle = NewControlPointHandle(controlPointArea->IsAllSlidersShown(),
                                              StoredPosition(position, FilterRectOf(record)), size,
                                              AnyControlPointInking(*store, filter, count));
    if (copied != nullptr)
        handle = PastedHandle(handle, *copied);
    PreviewChildGenericControlPoint* point = CreateControlPoint(
        filter, handle, copied != nullptr ? copied->structure : 0.0, copied != nullptr ? copied->shadow : 0.0,
        -1, wxPoint(handle.x, handle.y), RecordImageSize(), -1, true, ControlHandle());
    if (point == nullptr)
        return;
    DeselectAllControlPoints();
    point->Select(true);
    UpdateControlPointControls();
    controlPointColumn->Refit();
}

// Copies go 30 pixels right and down and join the group of the point they copy; only the copies
// stay selected.
void RIRHostDialog::DuplicateSelectedControlPoints()
{
    const wxRect bounds = FilterRectOf(record);
    ControlPointList copies;
    for (PreviewChildGenericControlPoint* source : GetSelectedControlPoints(filterEntry))
    {
        PinxHandle handle{};
        if (!store->GetHandle(HandleName(filterEntry, source->GetId()), &handle))
            continue;
        const wxPoint position = StoredPosition(DuplicatePosition(source->GetPosition(), bounds), bounds);
        handle.x = position.x;
        handle.y = position.y;
        const int group = source->IsUngrouped() ? -1 : source->GetGroupId();
        if (PreviewChildGenericControlPoint* copy = CreateControlPoint(
                filterEntry, handle, source->GetValueByName("Structure"), source->GetValueByName("Shadow"),
                group, position, RecordImageSize(), -1, true, ControlHandle()))
            copies.push_back(copy);
        source->Deselect();
    }
    for (PreviewChildGenericControlPoint* copy : copies)
        copy->Select(true);
    InvalidatePreviews(true);
    controlPointColumn->Refit();
    UpdateControlPointControls();
}
