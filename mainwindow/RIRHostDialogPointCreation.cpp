/*
 * Builds on-image control points from stored handle parameters and ties each point to its
 * parameter names in the store. CreateControlPoint stores a new point's parameters under an id,
 * building the point through BuildControlPoint, tying the point's parameter names to it and
 * optionally recording the creation. RecreateControlPoint reads an existing point back by id and
 * does no recording. ApplyImageSettings applies an image's stored settings block and runs
 * RecreateControlPoint for every stored id, but only when the filter's list is empty.
 * HideMutedRows runs after each point is built and again on every image switch.
 */
#include "mainwindow/RIRHostDialog.h"

#include "adjustments/AdjustmentIndex.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "engine/interface/FilterRecord.h"
#include "host/FilterRegistry.h"
#include "mainwindow/ControlPointParameterSet.h"
#include "mainwindow/SliderEdits.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"

// A point shows no row for an adjustment that is switched off.
void RIRHostDialog::HideMutedRows(PreviewChildGenericControlPoint* point) const
{
    // Only adjustments that have a mute switch are touched: a row is hidden when the area reports
    // its slider unavailable, and shown again otherwise.
    for (const MuteSwitch& mute : MuteSwitches)
        point->SetParameterHidden(static_cast<unsigned>(IndexOf(mute.adjustment)),
                                  !controlPointArea->IsSliderAvailable(IndexOf(mute.adjustment)));
}

// The on-image point of a stored handle, added to its filter's list; null when no slider set is
// attached under the type name.
PreviewChildGenericControlPoint* RIRHostDialog::BuildControlPoint(const wxString& filterEntry, int id,
                                                                  const PinxHandle& handle,
                                                                  const wxString& typeName)
{
    PreviewChildObjectList* list = ObjectListOf(filterEntry);
    // Both the filter's object list and a slider set registered under typeName must exist, or no
    // point is made.
    if (list == nullptr || GetAttachedObject(filterEntry, typeName) == nullptr)
        return nullptr;
    PreviewChildGenericControlPoint::SliderSetMap sets;
    // Every slider set attached to the filter goes into the map by name, not only the one named
    // typeName, which is passed on separately.
    for (const auto& [name, registryOfSet] : *registry->GetAttachedObjects(filterEntry))
        sets.emplace(name, registryOfSet);

    // The record's filter rectangle becomes the bounds within which OnImagePosition places the
    // handle.
    const qorRect rect = GetRecordFilterRect(record);
    const wxRect bounds(rect.x, rect.y, rect.width, rect.height);
    auto* point = new PreviewChildGenericControlPoint(list, bounds, GetFont(),
                                                      OnImagePosition(handle, bounds), sets, typeName);
    point->SetId(id);
    point->SetRelativeSize(RelativeSize(handle));
    // Only adjustments for which the handle has a value field get a value here; the rest keep the
    // point's own defaults.
    for (AdjustmentIndex adjustment : Adjustments)
        if (const float* field = HandleValueField(handle, adjustment))
            point->SetValue(IndexOf(adjustment), *field);
    point->SetExpanded(IsExpandedHandleType(handle.type));
    point->SetDrawOnlySelected(true);
    HideMutedRows(point);
    // Without a colour now, the point gets one at its first edit.
    ColourValue colour{};
    if (SampleImageColour(point->GetPosition(), &colour, false))
        point->SetColourInfo(colour);
    return point;
}

PreviewChildGenericControlPoint* RIRHostDialog::CreateControlPoint(const wxString& filterEntry,
                                                                   const PinxHandle& handle, double structure,
                                                                   double shadow, std::int32_t groupId,
                                                                   const wxPoint& position,
                                                                   const wxPoint& imageSize, int index,
                                                                   bool record, const ControlHandle& control)
{
    PreviewChildObjectList* list = ObjectListOf(filterEntry);
    // The check for ControlPointSliderSet here matches the one BuildControlPoint makes below.
    if (list == nullptr || GetAttachedObject(filterEntry, ControlPointSliderSet) == nullptr)
        return nullptr;
    const int count = static_cast<int>(list->GetCount());
    // InsertControlPointParameters gives the id the new parameters were stored under, or nothing,
    // in which case no point is built and nothing is bound.
    const std::optional<int> id = InsertControlPointParameters(
        *store, filterEntry, count, index, {handle, structure, shadow, groupId, position, imageSize});
    if (!id)
        return nullptr;
    // For an insertion at an explicit index, each existing point whose id is at or above the new
    // id moves up by one. Inserting at id 2 among ids 0 to 3 turns 2 and 3 into 3 and 4, which
    // frees 2 for the new point.
    if (index != -1)
        for (PreviewChildGenericControlPoint* later : GetControlPoints(filterEntry))
            if (later->GetId() >= *id)
                later->SetId(later->GetId() + 1);

    PreviewChildGenericControlPoint* point =
        BuildControlPoint(filterEntry, *id, handle, ControlPointSliderSet);
    // History entries that keep the holder of a deleted point now reach this one.
    point->AdoptControlHandle(control);
    // The structure and shadow passed in replace whatever BuildControlPoint set from the handle's
    // value fields.
    point->SetValue(IndexOf(AdjustmentIndex::Structure), structure);
    point->SetValue(IndexOf(AdjustmentIndex::Shadow), shadow);
    point->SetGroupId(groupId);
    // Six names are tied to the point's control handle: Structure, Shadow, ParentCP, the handle
    // itself, CPPos and ImgSize.
    for (const char* part : {"Structure", "Shadow", "ParentCP"})
        store->SetControl(HandlePartName(filterEntry, *id, part), point->GetControlHandle(), true);
    store->SetControl(HandleName(filterEntry, *id), point->GetControlHandle(), true);
    for (const char* part : {"CPPos", "ImgSize"})
        store->SetControl(HandlePartName(filterEntry, *id, part), point->GetControlHandle(), true);
    // The creation is recorded only after every name is bound, so the entry refers to a fully
    // stored point.
    if (record)
        RecordCreatedControlPoint(*store, history, filterEntry, *id);
    // Only an insertion at an index needs the list sorted by id again.
    if (index != -1)
        list->Sort(&PreviewChildGenericControlPoint::CompareById);

    RefreshControlPointPanels();
    InvalidatePreviews(true);
    // The list is told about the new point with an empty name and a zero value.
    list->NotifyValue(point, wxString(), 0.0, 0);
    return point;
}

// A stored point without a known type or slider set is not shown; nothing is written or recorded.
PreviewChildGenericControlPoint* RIRHostDialog::RecreateControlPoint(int id)
{
    wxString typeName;
    PinxHandle handle{};
    if (!store->GetString(HandlePartName(filterEntry, id, "type"), &typeName) ||
        !store->GetHandle(HandleName(filterEntry, id), &handle) || !IsShownHandleType(handle.type))
        return nullptr;
    PreviewChildGenericControlPoint* point = BuildControlPoint(filterEntry, id, handle, typeName);
    if (point == nullptr)
        return nullptr;
    // The point gets 0, 0 and a group of -1 unless the store reads below overwrite them.
    double structure = 0.0, shadow = 0.0;
    std::int32_t group = -1;
    store->GetDouble(HandlePartName(filterEntry, id, "Structure"), &structure);
    store->GetDouble(HandlePartName(filterEntry, id, "Shadow"), &shadow);
    store->GetInt(HandlePartName(filterEntry, id, "ParentCP"), &group);
    point->SetValue(IndexOf(AdjustmentIndex::Structure), structure);
    point->SetValue(IndexOf(AdjustmentIndex::Shadow), shadow);
    point->SetGroupId(group);
    // Only four names are bound here; CPPos and ImgSize, which CreateControlPoint binds, are not.
    for (const char* part : {"Structure", "Shadow", "ParentCP"})
        store->SetControl(HandlePartName(filterEntry, id, part), point->GetControlHandle(), true);
    store->SetControl(HandleName(filterEntry, id), point->GetControlHandle(), true);
    // Previews are neither invalidated nor notified here; ApplyImageSettings does both once, after
    // all points are rebuilt.
    RefreshControlPointPanels();
    return point;
}

// Every image opens with its points' effects on, no mask shown, nothing selected and the details
// display on the global values.
void RIRHostDialog::ApplyImageSettings(std::int32_t imageIndex)
{
    // The index must fall within both the run's image count and the images vector.
    if (!HasFilter() || imageIndex < 0 || imageIndex >= GetImageCount() || images == nullptr ||
        static_cast<std::size_t>(imageIndex) >= images->size())
        return;
    if (const ParameterBlock* block = (*images)[static_cast<std::size_t>(imageIndex)]->settingsBlock)
        // The block was made by this run's store; a refused one leaves the store as it was.
        static_cast<void>(store->ApplyBlock(block, true));

    PreviewChildObjectList* list = ObjectListOf(filterEntry);
    // Points are rebuilt only into an empty list, so returning to an image whose points already
    // exist adds no copies.
    if (list != nullptr && list->IsEmpty())
    {
        // Ids 0 to count - 1 are rebuilt in order; a stored point that cannot be shown is skipped
        // without stopping the loop.
        const int count = PrepareStoredControlPoints(*store, filterEntry);
        PreviewChildGenericControlPoint* last = nullptr;
        for (int id = 0; id < count; ++id)
            last = RecreateControlPoint(id);
        // Only the result for the highest id is notified, and only when that point was rebuilt,
        // even if earlier ones were.
        if (last != nullptr)
            list->NotifyValue(last, wxString(), 0.0, 0);
    }
    for (PreviewChildGenericControlPoint* point : GetControlPoints(filterEntry))
    {
        if (point->IsSelected())
            point->Deselect();
        HideMutedRows(point);
    }
    UpdateControlPointControls();
    // Expanded state is 1 when the area shows all sliders, 0 otherwise.
    SetControlPointsExpanded(controlPointArea->IsAllSlidersShown() ? 1 : 0);
    store->SetInt(filterEntry + ".Detailsdisplay.DetailsGlobalSelective", 0);
    controlPointArea->SetGlobalSelectiveText(true);
    controlPointArea->UpdateDetailsDisplay(wxString());
    controlPointArea->ResetLevelsAndCurvesChannel();
    InvalidatePreviews(true);
    // The applied image is remembered only when every check at the top has passed.
    settingsHeldFor = imageIndex;
}

// Not undoable: the effect switch is a way of looking, not an edit.
void RIRHostDialog::OnToggleAllEffects(wxCommandEvent&)
{
    // Every current point's id is passed, selected or not.
    std::vector<int> ids;
    for (const PreviewChildGenericControlPoint* point : GetControlPoints(filterEntry))
        ids.push_back(point->GetId());
    ToggleAllEffects(*store, filterEntry, ids);
    InvalidatePreviews(true);
}
