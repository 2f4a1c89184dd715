#include "mainwindow/RIRHostDialog.h"

#include <wx/config.h>

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "cppanels/SliderDefinitions.h"
#include "host/FilterRegistry.h"
#include "host/RIRFilterObject.h"
#include "mainwindow/ControlPointCreation.h"
#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/DisplayColour.h"
#include "mainwindow/ImageInfoText.h"
#include "mainwindow/LevelsAndCurvesWrites.h"
#include "mainwindow/ParameterWrites.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/SelectionWithGroups.h"
#include "mainwindow/SliderEdits.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/Preview.h"
#include "preview/PreviewBufferFiltered.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/curves/LevelAndCurvesControl.h"
#include "widgets/draw/ColourConverterSimple.h"
#include "widgets/loc/Localize.h"

namespace
{
constexpr int CentreMarker = -2;

wxString UserColourName(const wxString& filterEntry, int id)
{
    return wxString::Format("%s.UserColor[%d]", filterEntry, id);
}
// The adjustment whose translated label the slider carries; the centre marker for none.
int AdjustmentOfLabel(const wxString& label)
{
    int index = CentreMarker;
    for (int k = 0; k < ControlPointValueCount; ++k)
        if (label == Localize(wxString(AdjustmentLabelKey(k))))
            index = k;
    return index;
}

} // namespace

// A click is one undo step; a drag gives one for its press and one for its moves together with
// its release.
void RIRHostDialog::OnDetailsSliderEvent(wxCommandEvent& event)
{
    // One for all sliders: a drag's phases arrive from one slider at a time.
    static SliderPhaseSteps phases;
    const auto label = DetailsSliderLabel(event.GetString());
    if (!label)
        return;
    const int phase = static_cast<int>(event.GetExtraLong());
    if (phases.CommitBefore(phase))
        history.Commit();
    if (PreviewChildGenericControlPoint* point = points_->GetActiveControlPoint())
    {
        point->SetFocusRow(AdjustmentOfLabel(*label));
        preview->Refresh();
    }
    GetPerformanceLog().LogTime(1, (*label + " slider moved").utf8_string());
    ApplyDetailsValues();
    if (SliderPhaseSteps::CommitAfter(phase))
        history.Commit();
}

void RIRHostDialog::ApplyDetailsValues()
{
    wxArrayString texts;
    controlPointArea->GetDetailsValues(texts);
    const DetailsValues details = ParseDetailsValues(texts);
    if (IsSelectiveMode())
        SetSelectedControlPointValues(details.values, 0, 0, 0.0f, 0, details.mask);
    else
        SetGlobalValues(details.values);
}

void RIRHostDialog::SetGlobalValues(const std::array<double, 10>& values)
{
    ::SetGlobalValues(*store, history, filterEntry, values);
    InvalidatePreviews(true);
}

void RIRHostDialog::ResetDetailsValues()
{
    const AdjustmentValues zero{};
    if (!IsSelectiveMode())
    {
        SetGlobalValues(zero);
        return;
    }
    const float size = DefaultControlPointSize(wxConfigBase::Get()->ReadLong("CPSizeDefault", 0));
    SetSelectedControlPointValues(zero, HandleTypeFor(controlPointArea->IsAllSlidersShown()), 1, size, 0,
                                  DetailsValueMask::All);
}

void RIRHostDialog::ReenableMutedAdjustments()
{
    ::ReenableMutedAdjustments(*store, history, filterEntry);
    controlPointArea->UpdateDetailsDisplay(wxString());
}

// The swatch shows the selected points' mean colour when they share one; the null colour
// otherwise and in global mode.
void RIRHostDialog::UpdateColourPickerSwatch()
{
    bool show = IsSelectiveMode();
    wxColour common;
    for (const PreviewChildGenericControlPoint* point : GetSelectedControlPoints(filterEntry))
    {
        wxColour colour;
        store->GetColor(UserColourName(filterEntry, point->GetId()), &colour);
        if (common.IsOk() && common != colour)
        {
            show = false;
            break;
        }
        common = colour;
    }
    store->SetColor(filterEntry + ".Detailsdisplay.colorpicker", show ? common : wxColour(), true);
}

void RIRHostDialog::UpdateUserColours(wxObject* buffer)
{
    // Never a block the worker is writing.
    if (auto* filtered = dynamic_cast<PreviewBufferFiltered*>(buffer);
        filtered != nullptr && filtered->IsReady() && filterObject)
    {
        filterObject->UpdateUserColors(filtered);
        for (const PreviewChildGenericControlPoint* point : GetControlPoints(filterEntry))
        {
            const wxString name = UserColourName(filterEntry, point->GetId());
            wxColour colour;
            if (store->GetColor(name, &colour))
                store->SetColor(name,
                                DisplayColour(*colourConverter, colour, imageColourModel == GreyColourModel),
                                false);
        }
    }
    UpdateColourPickerSwatch();
}

void RIRHostDialog::SetSelectedControlPointValues(const std::array<double, 10>& values, std::int32_t type,
                                                  std::int32_t effectActive, float size, std::int32_t spare,
                                                  std::int32_t mask)
{
    const std::vector<int> ids = SelectedIdsWithGroups(points_->DescribeGroups());
    const SliderDefinitionRegistry* definitions =
        ids.empty()
            ? nullptr
            : GetAttachedObject(filterEntry,
                                store->GetStringValue(HandlePartName(filterEntry, ids.front(), "type")));
    SetControlPointValues(*store, history, filterEntry, ids, values,
                          HandleFields{type, effectActive, size, spare}, mask, definitions);
    InvalidatePreviews(true);
}

bool RIRHostDialog::IsSelectiveMode() const
{
    return store->GetIntValue(filterEntry + ".Detailsdisplay.DetailsGlobalSelective") != 0;
}

// Inking, effect and mute switches cannot be undone: they are written without history.
void RIRHostDialog::OnToggleEvent(wxCommandEvent& event, const wxString& name)
{
    const wxString kind = event.GetString();
    if (kind == "Inking")
    {
        if (event.GetInt() < 0)
            SetInkingForAll(event.GetInt() == -1);
        else
            ToggleControlPointFlagById(event.GetInt(), false);
    }
    else if (kind == "EffectActive")
        ToggleControlPointFlagById(event.GetInt(), true);
    else if (name.AfterLast('.') == "Detailsdisplay")
        ApplyMuteSwitches();
}

void RIRHostDialog::SetInkingForAll(bool on)
{
    for (const PreviewChildGenericControlPoint* point : GetControlPoints(filterEntry))
        SetInking(*store, HandleName(filterEntry, point->GetId()), on);
    InvalidatePreviews(true);
}

// Each member of a toggled group inverts its own flag.
void RIRHostDialog::ToggleControlPointFlagById(int id, bool effect)
{
    for (const PreviewChildGenericControlPoint* point : GetControlPoints(filterEntry))
    {
        const bool inGroup = point->GetGroupId() == id && point->IsGroupMember();
        if (point->GetId() == id || inGroup)
            ToggleHandleFlag(*store, HandleName(filterEntry, point->GetId()), effect);
    }
    InvalidatePreviews(true);
}

void RIRHostDialog::ApplyMuteSwitches()
{
    for (const MuteSwitch& mute : MuteSwitches)
        store->SetInt(filterEntry + "." + mute.mute, controlPointArea->IsSliderAvailable(mute.index) ? 1 : 0,
                      false);
    for (PreviewChildGenericControlPoint* point : GetControlPoints(filterEntry))
        points_->HideMutedRows(point);
    InvalidatePreviews(true);
}

void RIRHostDialog::MoveActiveControlPoint(int dx, int dy)
{
    const PreviewChildGenericControlPoint* point = points_->GetActiveControlPoint();
    if (point == nullptr)
        return;
    const wxString key = HandleName(filterEntry, point->GetId());
    PinxHandle handle{};
    if (!store->GetHandle(key, &handle))
        return;
    const PinxHandle moved = MovedHandle(handle, dx, dy, preview->GetFilterRect());
    SetParameterWithHistory<const PinxHandle&>(*store, history, key, moved, &DynamicParameters::SetHandle,
                                               true, {});
    InvalidatePreviews(true);
}

void RIRHostDialog::StepSliderValue(int delta, int index)
{
    const auto shown = StepControlPointValues(*store, history, filterEntry,
                                              SelectedIdsWithGroups(points_->DescribeGroups()), delta, index);
    if (shown && index >= 0)
        controlPointArea->SetDetailsSliderValue(index, *shown);
    InvalidatePreviews(true);
}

// The curves' notifications: a press, its drag and its release are one undo step. The list's
// mouse-over notifications come the same way, without the curves' string, and change nothing.
void RIRHostDialog::OnCommandEnter(wxCommandEvent& event, const wxString& name)
{
    if (event.GetString() != "LevelsAndCurves")
        return;
    if (auto* control = dynamic_cast<LevelAndCurvesControl*>(event.GetEventObject()))
        WriteLevelsAndCurves(*store, history, name, control->Model(), control->GetControlHandle());
    InvalidatePreviews(true);
    if (event.GetExtraLong() == 0)
        history.Commit();
}
