#include "mainwindow/RIRHostDialog.h"

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "cppanels/SliderDefinitions.h"
#include "host/FilterRegistry.h"
#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/LevelsAndCurvesWrites.h"
#include "mainwindow/ParameterWrites.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/SelectionWithGroups.h"
#include "mainwindow/SliderEdits.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/Preview.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/curves/LevelAndCurvesControl.h"
#include "widgets/loc/Localize.h"

namespace
{
constexpr int CentreMarker = -2;
// Adjustments with a mute switch, with the names of their switches.
struct MuteSwitch
{
    int index;
    const char* name;
};
constexpr MuteSwitch MuteSwitches[] = {{9, "MuteHue"},  {6, "MuteRed"},    {7, "MuteGreen"},
                                       {8, "MuteBlue"}, {5, "MuteWarmth"}, {4, "MuteShadow"}};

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

PreviewChildGenericControlPoint* RIRHostDialog::GetActiveControlPoint() const
{
    for (PreviewChildGenericControlPoint* point : GetControlPoints(filterEntry))
        if (point->IsActive())
            return point;
    return nullptr;
}

std::vector<int> RIRHostDialog::GetSelectedControlPointsWithGroups() const
{
    return SelectedIdsWithGroups(DescribeGroups());
}

// A click is one undo step; a drag gives one for its press and one for its moves together with
// its release.
void RIRHostDialog::OnDetailsSliderEvent(wxCommandEvent& event, const wxString&)
{
    // One for all sliders: a drag's phases arrive from one slider at a time.
    static SliderPhaseSteps phases;
    const auto label = DetailsSliderLabel(event.GetString());
    if (!label)
        return;
    const int phase = static_cast<int>(event.GetExtraLong());
    if (phases.CommitBefore(phase))
        history.Commit();
    if (PreviewChildGenericControlPoint* point = GetActiveControlPoint())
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
    if (store->GetIntValue(filterEntry + ".Detailsdisplay.DetailsGlobalSelective") != 0)
        SetSelectedControlPointValues(details.values, 0, 0, 0.0f, 0, details.mask);
    else
    {
        ::SetGlobalValues(*store, history, filterEntry, details.values);
        InvalidatePreviews(true);
    }
}

void RIRHostDialog::SetSelectedControlPointValues(const std::array<double, 10>& values, std::int32_t type,
                                                  std::int32_t effectActive, float size, std::int32_t spare,
                                                  std::int32_t mask)
{
    const std::vector<int> ids = GetSelectedControlPointsWithGroups();
    const SliderDefinitionRegistry* definitions = nullptr;
    if (!ids.empty())
    {
        const wxString typeName = store->GetStringValue(HandlePartName(filterEntry, ids.front(), "type"));
        const AttachedObjectMap* attached = registry->GetAttachedObjects(filterEntry);
        if (const auto found = attached->find(typeName); found != attached->end())
            definitions = found->second;
    }
    SetControlPointValues(*store, history, filterEntry, ids, values,
                          HandleFields{type, effectActive, size, spare}, mask, definitions);
    InvalidatePreviews(true);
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
        store->SetInt(filterEntry + "." + mute.name, controlPointArea->IsSliderAvailable(mute.index) ? 1 : 0,
                      false);
    for (PreviewChildGenericControlPoint* point : GetControlPoints(filterEntry))
        for (const MuteSwitch& mute : MuteSwitches)
            point->SetParameterHidden(static_cast<unsigned>(mute.index),
                                      !controlPointArea->IsSliderAvailable(mute.index));
    InvalidatePreviews(true);
}

void RIRHostDialog::MoveActiveControlPoint(int dx, int dy)
{
    const PreviewChildGenericControlPoint* point = GetActiveControlPoint();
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
                                              GetSelectedControlPointsWithGroups(), delta, index);
    if (shown && index >= 0)
        controlPointArea->SetDetailsSliderValue(index, *shown);
    InvalidatePreviews(true);
}

// The curves' notifications: a press, its drag and its release are one undo step. The list's
// mouse-over notifications come the same way and change nothing.
void RIRHostDialog::OnCommandEnter(wxCommandEvent& event, const wxString& name)
{
    if (event.GetString() != "LevelsAndCurves" || name.AfterLast('.') == "Inking")
        return;
    WriteLevelsAndCurves(event, name);
    InvalidatePreviews(true);
    if (event.GetExtraLong() == 0)
        history.Commit();
}

void RIRHostDialog::WriteLevelsAndCurves(wxCommandEvent& event, const wxString& name)
{
    auto* control = dynamic_cast<LevelAndCurvesControl*>(event.GetEventObject());
    if (control == nullptr)
        return;
    ::WriteLevelsAndCurves(*store, history, name, control->Model(), control->GetControlHandle());
}
