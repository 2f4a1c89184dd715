/*
 * Turns details sliders, toggles, curves, arrow keys and finished whole-image renders into
 * parameter writes for one filter. In selective mode the values go to the selected points and the
 * members of their groups; otherwise they become the filter's global values. Writes go through the
 * store, most with history, and user actions are bracketed by Commit calls so each is one undo
 * step. Each change ends by invalidating the previews. A subscription to whole-image results keeps
 * the stored user colours and the colour swatch current.
 */
#include "mainwindow/ControlPointEdits.h"

#include <wx/config.h>

#include "adjustments/AdjustmentIndex.h"
#include "adjustments/SliderDefinitions.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "host/FilterRegistry.h"
#include "host/RIRFilterObject.h"
#include "mainwindow/ControlPointCreation.h"
#include "mainwindow/ControlPointOperations.h"
#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/ControlRouting.h"
#include "mainwindow/DisplayColour.h"
#include "mainwindow/ImageDisplay.h"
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
// Row indices of a point's highlight: NoRow means none, and Up and Down stop at Hue with all
// sliders shown, or at Structure otherwise.
constexpr int NoRow = IndexOf(AdjustmentIndex::None);
constexpr int LastRowOfAll = IndexOf(AdjustmentIndex::Hue);
constexpr int LastRowOfFour = IndexOf(AdjustmentIndex::Structure);

wxString UserColourName(const wxString& filterEntry, int id)
{
    // Entry "F" and id 3 give "F.UserColor[3]".
    return wxString::Format("%s.UserColor[%d]", filterEntry, id);
}
// The adjustment whose translated label the slider carries; none (the centre marker) for another.
AdjustmentIndex AdjustmentOfLabel(const wxString& label)
{
    // The last adjustment whose label matches wins; no match leaves None.
    AdjustmentIndex found = AdjustmentIndex::None;
    for (AdjustmentIndex adjustment : Adjustments)
        if (label == Localize(wxString(AdjustmentLabelKey(adjustment))))
            found = adjustment;
    return found;
}

} // namespace

ControlPointEdits::ControlPointEdits(ControlPointEditsParts parts, ControlPointOperations& points,
                                     RIRFilterObject* filterObject, ColourConverterSimple& colourConverter,
                                     Publisher<WholeImageFiltered>& wholeImageDone)
    : parts_(std::move(parts)), points_(points), filterObject_(filterObject),
      colourConverter_(colourConverter), wholeImageDone_(wholeImageDone.Subscribe(
                                             [this](const WholeImageFiltered& done)
                                             {
                                                 // Each finished whole-image render refreshes the
                                                 // stored user colours, then the control point
                                                 // panels.
                                                 UpdateUserColours(done.buffer);
                                                 points_.RefreshControlPointPanels();
                                             }))
{
}

// A click is one undo step; a drag gives one for its press and one for its moves together with
// its release.
void ControlPointEdits::OnDetailsSliderEvent(wxCommandEvent& event)
{
    // Events whose string is not a details slider's are ignored.
    const auto label = DetailsSliderLabel(event.GetString());
    if (!label)
        return;
    // The slider's phase comes in the extra long; SliderPhaseSteps decides whether a commit comes
    // before or after the write.
    const int phase = static_cast<int>(event.GetExtraLong());
    if (phases_.CommitBefore(phase))
        parts_.history.Commit();
    if (PreviewChildGenericControlPoint* point = points_.GetActiveControlPoint())
    {
        // The active point highlights the moved slider's row, and the preview redraws to show it.
        point->SetFocusRow(IndexOf(AdjustmentOfLabel(*label)));
        parts_.preview->Refresh();
    }
    GetPerformanceLog().LogTime(1, (*label + " slider moved").utf8_string());
    // All details values are read back from the area, not only the moved slider's.
    ApplyDetailsValues();
    if (SliderPhaseSteps::CommitAfter(phase))
        parts_.history.Commit();
}

void ControlPointEdits::ApplyDetailsValues()
{
    wxArrayString texts;
    parts_.area->GetDetailsValues(texts);
    const DetailsValues details = ParseDetailsValues(texts);
    // In selective mode the parsed mask limits which values reach the selected points.
    if (IsSelectiveMode())
        SetSelectedControlPointValues(details.values, 0, 0, 0.0f, 0, details.mask);
    else
        SetGlobalValues(details.values);
}

void ControlPointEdits::SetGlobalValues(const AdjustmentValues& values)
{
    ::SetGlobalValues(parts_.store, parts_.history, parts_.filterEntry, values);
    parts_.display.InvalidatePreviews(true);
}

void ControlPointEdits::ResetDetailsValues()
{
    // Zero values, for the global values or for the selection.
    const AdjustmentValues zero{};
    if (!IsSelectiveMode())
    {
        SetGlobalValues(zero);
        return;
    }
    // Selected points return to a new point's state: zero values, effect on, the configured
    // default size, and the type for whether all sliders are shown, with every value written.
    const float size = DefaultControlPointSize(wxConfigBase::Get()->ReadLong("CPSizeDefault", 0));
    SetSelectedControlPointValues(zero, HandleTypeFor(parts_.area->IsAllSlidersShown()), 1, size, 0,
                                  DetailsValueMask::All);
}

void ControlPointEdits::ReenableMutedAdjustments()
{
    ::ReenableMutedAdjustments(parts_.store, parts_.history, parts_.filterEntry);
    parts_.area->UpdateDetailsDisplay(wxString());
}

// The swatch shows the selected points' mean colour when they share one; the null colour
// otherwise and in global mode.
void ControlPointEdits::UpdateColourPickerSwatch()
{
    // The first selected colour becomes common, and the loop stops at the first that differs:
    // colours A, A, B leave the null colour. With nothing selected, common stays null too.
    bool show = IsSelectiveMode();
    wxColour common;
    for (const PreviewChildGenericControlPoint* point : points_.GetSelectedControlPoints(parts_.filterEntry))
    {
        wxColour colour;
        parts_.store.GetColor(UserColourName(parts_.filterEntry, point->GetId()), &colour);
        if (common.IsOk() && common != colour)
        {
            show = false;
            break;
        }
        common = colour;
    }
    parts_.store.SetColor(parts_.filterEntry + ".Detailsdisplay.colorpicker", show ? common : wxColour(),
                          true);
}

// Without a ready filtered buffer or a filter object the colours are left as they are, but the
// swatch still updates.
void ControlPointEdits::UpdateUserColours(wxObject* buffer)
{
    // Never a block the worker is writing.
    if (auto* filtered = dynamic_cast<PreviewBufferFiltered*>(buffer);
        filtered != nullptr && filtered->IsReady() && filterObject_)
    {
        filterObject_->UpdateUserColors(filtered);
        for (const PreviewChildGenericControlPoint* point : points_.GetControlPoints(parts_.filterEntry))
        {
            const wxString name = UserColourName(parts_.filterEntry, point->GetId());
            wxColour colour;
            // Each stored colour is replaced by its display form, greyed when the colour model is
            // Gray.
            if (parts_.store.GetColor(name, &colour))
                parts_.store.SetColor(name,
                                      DisplayColour(colourConverter_, colour,
                                                    parts_.display.ColourModel() == ColourSpace::Gray),
                                      false);
        }
    }
    UpdateColourPickerSwatch();
}

void ControlPointEdits::SetSelectedControlPointValues(const AdjustmentValues& values, std::int32_t type,
                                                      std::int32_t effectActive, float size,
                                                      std::int32_t spare, std::int32_t mask)
{
    // Ids include whole groups; slider definitions come from the first id's stored type, and there
    // are none when nothing is selected.
    const std::vector<int> ids = SelectedIdsWithGroups(points_.DescribeGroups());
    const SliderDefinitionRegistry* definitions =
        ids.empty()
            ? nullptr
            : points_.GetAttachedObject(parts_.filterEntry, parts_.store.GetStringValue(HandlePartName(
                                                                parts_.filterEntry, ids.front(), "type")));
    SetControlPointValues(parts_.store, parts_.history, parts_.filterEntry, ids, values,
                          HandleFields{type, effectActive, size, spare}, mask, definitions);
    parts_.display.InvalidatePreviews(true);
}

bool ControlPointEdits::IsSelectiveMode() const
{
    // Any nonzero setting means selective mode.
    return parts_.store.GetIntValue(parts_.filterEntry + ".Detailsdisplay.DetailsGlobalSelective") != 0;
}

// Inking, effect and mute switches cannot be undone: they are written without history.
void ControlPointEdits::OnToggleEvent(wxCommandEvent& event, const wxString& name)
{
    const wxString kind = event.GetString();
    if (kind == "Inking")
    {
        // A negative int means all points: -1 turns inking on for each, and any other negative
        // turns it off; otherwise the int is a point id.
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

void ControlPointEdits::SetInkingForAll(bool on)
{
    for (const PreviewChildGenericControlPoint* point : points_.GetControlPoints(parts_.filterEntry))
        SetInking(parts_.store, HandleName(parts_.filterEntry, point->GetId()), on);
    parts_.display.InvalidatePreviews(true);
}

// Each member of a toggled group inverts its own flag.
void ControlPointEdits::ToggleControlPointFlagById(int id, bool effect)
{
    for (const PreviewChildGenericControlPoint* point : points_.GetControlPoints(parts_.filterEntry))
    {
        // A point matches by its own id or, as a group member, by a group id equal to id.
        const bool inGroup = point->GetGroupId() == id && point->IsGroupMember();
        if (point->GetId() == id || inGroup)
            ToggleHandleFlag(parts_.store, HandleName(parts_.filterEntry, point->GetId()), effect);
    }
    parts_.display.InvalidatePreviews(true);
}

void ControlPointEdits::ApplyMuteSwitches()
{
    // Each mute setting is stored as 1 when the area shows its slider as available and 0
    // otherwise; then every point hides its muted rows.
    for (const MuteSwitch& mute : MuteSwitches)
        parts_.store.SetInt(parts_.filterEntry + "." + mute.mute,
                            parts_.area->IsSliderAvailable(IndexOf(mute.adjustment)) ? 1 : 0, false);
    for (PreviewChildGenericControlPoint* point : points_.GetControlPoints(parts_.filterEntry))
        points_.HideMutedRows(point);
    parts_.display.InvalidatePreviews(true);
}

void ControlPointEdits::MoveActiveControlPoint(int dx, int dy)
{
    // Without an active point or its stored handle, nothing moves.
    const PreviewChildGenericControlPoint* point = points_.GetActiveControlPoint();
    if (point == nullptr)
        return;
    const wxString key = HandleName(parts_.filterEntry, point->GetId());
    PinxHandle handle{};
    if (!parts_.store.GetHandle(key, &handle))
        return;
    // MovedHandle gets the offset and the filter rectangle, and the write is recorded in history.
    const PinxHandle moved = MovedHandle(handle, dx, dy, parts_.preview->GetFilterRect());
    SetParameterWithHistory<const PinxHandle&>(parts_.store, parts_.history, key, moved,
                                               &DynamicParameters::SetHandle, true, {});
    parts_.display.InvalidatePreviews(true);
}

void ControlPointEdits::StepSliderValue(int delta, int index)
{
    // The delta steps the adjustment at index for the selected points and their groups; a returned
    // value updates that slider when index is not negative.
    const auto shown =
        StepControlPointValues(parts_.store, parts_.history, parts_.filterEntry,
                               SelectedIdsWithGroups(points_.DescribeGroups()), delta, AdjustmentAt(index));
    if (shown && index >= 0)
        parts_.area->SetDetailsSliderValue(index, *shown);
    parts_.display.InvalidatePreviews(true);
}

// The curves' notifications: a press, its drag and its release are one undo step. The list's
// mouse-over notifications come the same way, without the curves' string, and change nothing.
void ControlPointEdits::OnCommandEnter(wxCommandEvent& event, const wxString& name)
{
    if (event.GetString() != "LevelsAndCurves")
        return;
    if (auto* control = dynamic_cast<LevelAndCurvesControl*>(event.GetEventObject()))
        WriteLevelsAndCurves(parts_.store, parts_.history, name, control->Model(),
                             control->GetControlHandle());
    parts_.display.InvalidatePreviews(true);
    // An extra long of 0 closes the undo step; nonzero notifications leave it open.
    if (event.GetExtraLong() == 0)
        parts_.history.Commit();
}

// Without a highlighted row the keys move the point; Up and Down walk its rows, Right and Left
// step the highlighted row's value. Each press is one undo step.
void ControlPointEdits::OnArrowOnPoint(PreviewChildGenericControlPoint* point, int keyCode, bool largeStep)
{
    // Ten with largeStep, one otherwise.
    const int step = largeStep ? 10 : 1;
    const int row = point->GetFocusRow();
    if (row == NoRow)
    {
        // Left with a large step gives dx -10 and dy 0; keys other than arrows give no move but
        // still commit.
        const int dx = keyCode == WXK_RIGHT ? step : keyCode == WXK_LEFT ? -step : 0;
        const int dy = keyCode == WXK_DOWN ? step : keyCode == WXK_UP ? -step : 0;
        parts_.history.Commit();
        MoveActiveControlPoint(dx, dy);
        parts_.history.Commit();
        return;
    }
    if (keyCode == WXK_UP || keyCode == WXK_DOWN)
    {
        // The walk stops at lastRow and is given the area's availability test for each row.
        const int lastRow = parts_.area->IsAllSlidersShown() ? LastRowOfAll : LastRowOfFour;
        point->SetFocusRow(NextHighlightedRow(row, keyCode == WXK_UP, lastRow,
                                              [this](int index)
                                              { return parts_.area->IsSliderAvailable(index); }));
        parts_.preview->Refresh();
        return;
    }
    parts_.history.Commit();
    // Right steps up; Left and every other key step down.
    StepSliderValue(keyCode == WXK_RIGHT ? step : -step, row);
    parts_.history.Commit();
}
