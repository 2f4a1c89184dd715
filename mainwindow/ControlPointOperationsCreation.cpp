/*
 * Creates, shows, duplicates and deletes the current filter's control points, keeping the points
 * in the preview lists and their "F.Handle[id]" parameters in the store in step. BuildControlPoint
 * makes the on-image point from a handle; CreateControlPoint first inserts new parameters and then
 * builds the point, while ShowStoredControlPoint builds one from parameters that are already
 * stored. Each point is set in the store as the control of its parameters, which is how
 * DeleteControlPoint finds it by name. A deletion closes the gap: later ids, parameters and group
 * ids move down by one, so ids stay 0 to count - 1. Undo recording goes through the shared history
 * only when record is set.
 */
#include "mainwindow/ControlPointOperations.h"

#include <stdexcept>

#include "adjustments/AdjustmentIndex.h"
#include "adjustments/SliderDefinitions.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "engine/interface/FilterRecord.h"
#include "host/FilterRegistry.h"
#include "mainwindow/ArmedTools.h"
#include "mainwindow/ControlPointDeletion.h"
#include "mainwindow/ControlPointParameterSet.h"
#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/MessageBoxes.h"
#include "mainwindow/SliderEdits.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/containers/FoldPanel.h"
#include "widgets/loc/Localize.h"

// The on-image point of a stored handle, added to its filter's list; null when no slider set is
// attached under the type name.
PreviewChildGenericControlPoint* ControlPointOperations::BuildControlPoint(const wxString& filterEntry,
                                                                           int id, const PinxHandle& handle,
                                                                           const wxString& typeName)
{
    // A filter without a list, or without a slider set under the type name, gets no point.
    PreviewChildObjectList* list = ObjectListOf(filterEntry);
    if (list == nullptr || GetAttachedObject(filterEntry, typeName) == nullptr)
        return nullptr;
    PreviewChildGenericControlPoint::SliderSetMap sets;
    // The point is given every slider set attached to the filter, not only the one named by its
    // type.
    for (const auto& [name, registryOfSet] : *parts_.registry.GetAttachedObjects(filterEntry))
        sets.emplace(name, registryOfSet);

    const wxRect bounds = FilterRect();
    auto* point = new PreviewChildGenericControlPoint(list, bounds, parts_.font,
                                                      OnImagePosition(handle, bounds), sets, typeName);
    point->SetId(id);
    point->SetRelativeSize(RelativeSize(handle));
    // Only the adjustments that the handle has a value field for are set; the others keep the
    // point's own defaults.
    for (AdjustmentIndex adjustment : Adjustments)
        if (const float* field = HandleValueField(handle, adjustment))
            point->SetValue(IndexOf(adjustment), *field);
    point->SetExpanded(IsExpandedHandleType(handle.type));
    point->SetDrawOnlySelected(true);
    HideMutedRows(point);
    // Without a colour now, the point gets one at its first edit.
    ColourValue colour{};
    // The colour is sampled from the unfiltered image, since filtered is false.
    if (SampleImageColour(point->GetPosition(), &colour, false))
        point->SetColourInfo(colour);
    return point;
}

PreviewChildGenericControlPoint*
ControlPointOperations::CreateControlPoint(const wxString& filterEntry, const PinxHandle& handle,
                                           double structure, double shadow, std::int32_t groupId,
                                           const wxPoint& position, const wxPoint& imageSize, int index,
                                           bool record, const ControlHandle& control)
{
    PreviewChildObjectList* list = ObjectListOf(filterEntry);
    if (list == nullptr || GetAttachedObject(filterEntry, ControlPointSliderSet) == nullptr)
        return nullptr;
    // The current count is passed so that the insert knows where the end is for index -1; when no
    // id comes back, nothing is shown.
    const int count = static_cast<int>(list->GetCount());
    const std::optional<int> id = InsertControlPointParameters(
        parts_.store, filterEntry, count, index, {handle, structure, shadow, groupId, position, imageSize});
    if (!id)
        return nullptr;
    // The shown points at or above the new id move up by one. For example, with ids 0, 1, 2 and a
    // new id 1, the old 1 and 2 become 2 and 3.
    if (index != -1)
        for (PreviewChildGenericControlPoint* later : GetControlPoints(filterEntry))
            if (later->GetId() >= *id)
                later->SetId(later->GetId() + 1);

    PreviewChildGenericControlPoint* point =
        BuildControlPoint(filterEntry, *id, handle, ControlPointSliderSet);
    // History entries that keep the holder of a deleted point now reach this one.
    point->AdoptControlHandle(control);
    // Structure and shadow come from the arguments, not from the handle's fields.
    point->SetValue(IndexOf(AdjustmentIndex::Structure), structure);
    point->SetValue(IndexOf(AdjustmentIndex::Shadow), shadow);
    point->SetGroupId(groupId);
    // Each of these parameters names the new point as its control, so that the store leads from a
    // parameter back to the point, which is how DeleteControlPoint finds it through HandleName.
    for (const char* part : {"Structure", "Shadow", "ParentCP"})
        parts_.store.SetControl(HandlePartName(filterEntry, *id, part), point->GetControlHandle(), true);
    parts_.store.SetControl(HandleName(filterEntry, *id), point->GetControlHandle(), true);
    for (const char* part : {"CPPos", "ImgSize"})
        parts_.store.SetControl(HandlePartName(filterEntry, *id, part), point->GetControlHandle(), true);
    // The creation is recorded only after all of the point's parameters are written and tied to
    // it.
    if (record)
        RecordCreatedControlPoint(parts_.store, parts_.history, filterEntry, *id);
    // An inserted point is sorted into id order; an appended point already sits at the end with
    // the highest id.
    if (index != -1)
        list->Sort(&PreviewChildGenericControlPoint::CompareById);

    RefreshControlPointPanels();
    parts_.display.InvalidatePreviews(true);
    list->NotifyValue(point, wxString(), 0.0, 0);
    return point;
}

// A stored point without a known type or slider set is not shown; nothing is written or recorded.
PreviewChildGenericControlPoint* ControlPointOperations::ShowStoredControlPoint(int id)
{
    const wxString& filterEntry = parts_.filterEntry;
    wxString typeName;
    PinxHandle handle{};
    // Both the type string and the handle must be stored, and the handle's type must be one that
    // is shown.
    if (!parts_.store.GetString(HandlePartName(filterEntry, id, "type"), &typeName) ||
        !parts_.store.GetHandle(HandleName(filterEntry, id), &handle) || !IsShownHandleType(handle.type))
        return nullptr;
    PreviewChildGenericControlPoint* point = BuildControlPoint(filterEntry, id, handle, typeName);
    if (point == nullptr)
        return nullptr;
    // Values missing from the store leave structure and shadow at 0 and the group at -1, which is
    // ungrouped.
    double structure = 0.0, shadow = 0.0;
    std::int32_t group = -1;
    parts_.store.GetDouble(HandlePartName(filterEntry, id, "Structure"), &structure);
    parts_.store.GetDouble(HandlePartName(filterEntry, id, "Shadow"), &shadow);
    parts_.store.GetInt(HandlePartName(filterEntry, id, "ParentCP"), &group);
    point->SetValue(IndexOf(AdjustmentIndex::Structure), structure);
    point->SetValue(IndexOf(AdjustmentIndex::Shadow), shadow);
    point->SetGroupId(group);
    for (const char* part : {"Structure", "Shadow", "ParentCP"})
        parts_.store.SetControl(HandlePartName(filterEntry, id, part), point->GetControlHandle(), true);
    parts_.store.SetControl(HandleName(filterEntry, id), point->GetControlHandle(), true);
    RefreshControlPointPanels();
    return point;
}

void ControlPointOperations::RecreateControlPoints()
{
    const wxString& filterEntry = parts_.filterEntry;
    PreviewChildObjectList* list = ObjectListOf(filterEntry);
    std::int32_t count = 0;
    parts_.store.GetInt(HandleCountName(filterEntry), &count);
    // Runs only for an empty list with a positive stored count, so no point is ever shown twice.
    if (list == nullptr || !list->IsEmpty() || count <= 0)
        return;
    PreviewChildGenericControlPoint* last = nullptr;
    for (int k = 0; k < count; ++k)
    {
        PinxHandle handle{};
        parts_.store.GetHandle(HandleName(filterEntry, k), &handle);
        // Each stored handle is rewritten under the control-point type name before it is shown, so
        // ShowStoredControlPoint finds a type for it.
        parts_.store.SetString(HandlePartName(filterEntry, k, "type"), ControlPointSliderSet);
        parts_.store.SetHandle(HandleName(filterEntry, k), handle);
        // A handle that cannot be shown is skipped; the last point that is shown is the one
        // announced to the list.
        if (PreviewChildGenericControlPoint* point = ShowStoredControlPoint(k))
            last = point;
    }
    // The column is refitted once, after all the points are built.
    parts_.column->Refit();
    parts_.display.InvalidatePreviews(true);
    if (last != nullptr)
        list->NotifyValue(last, wxString(), 0.0, 0);
}

// Every image opens with its points' effects on, no mask shown, nothing selected and the details
// display on the global values.
void ControlPointOperations::ShowImageControlPoints()
{
    const wxString& filterEntry = parts_.filterEntry;
    PreviewChildObjectList* list = ObjectListOf(filterEntry);
    if (list != nullptr && list->IsEmpty())
    {
        // The returned count is the number of stored points, shown as ids 0 to count - 1.
        const int count = PrepareStoredControlPoints(parts_.store, filterEntry);
        PreviewChildGenericControlPoint* last = nullptr;
        for (int id = 0; id < count; ++id)
            last = ShowStoredControlPoint(id);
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
    // Mode 1 (expanded) when the area shows all sliders, otherwise mode 0 (compact).
    SetControlPointsExpanded(parts_.area->IsAllSlidersShown() ? 1 : 0);
    // Sets the details display to the global values, matching the area's global text below.
    parts_.store.SetInt(filterEntry + ".Detailsdisplay.DetailsGlobalSelective", 0);
    parts_.area->SetGlobalSelectiveText(true);
    parts_.area->UpdateDetailsDisplay(wxString());
    parts_.area->ResetLevelsAndCurvesChannel();
    parts_.display.InvalidatePreviews(true);
}

// Not undoable: the effect switch is a way of looking, not an edit.
void ControlPointOperations::ToggleAllEffects()
{
    std::vector<int> ids;
    for (const PreviewChildGenericControlPoint* point : GetControlPoints(parts_.filterEntry))
        ids.push_back(point->GetId());
    ::ToggleAllEffects(parts_.store, parts_.filterEntry, ids);
    parts_.display.InvalidatePreviews(true);
}

PreviewChildGenericControlPoint*
ControlPointOperations::DuplicateControlPoint(const wxString& filterEntry,
                                              PreviewChildGenericControlPoint* point)
{
    const int id = point->GetId();
    PinxHandle handle{};
    // A point whose handle is not stored is not duplicated.
    if (!parts_.store.GetHandle(HandleName(filterEntry, id), &handle))
        return nullptr;
    double structure = 0.0, shadow = 0.0;
    parts_.store.GetDouble(HandlePartName(filterEntry, id, "Structure"), &structure);
    parts_.store.GetDouble(HandlePartName(filterEntry, id, "Shadow"), &shadow);
    // The copy joins the original's group, or stays ungrouped (-1) when the original is ungrouped.
    const std::int32_t group = point->IsUngrouped() ? -1 : point->GetGroupId();
    // The copy is appended at index -1, takes the stored handle's position and the record's image
    // size, records its own creation and gets an empty control handle.
    return CreateControlPoint(filterEntry, handle, structure, shadow, group, wxPoint(handle.x, handle.y),
                              RecordImageSize(), -1, true, {});
}

void ControlPointOperations::RecreateControlPoint(const RecreatedControlPoint& point, bool record)
{
    // Only a point that was actually created is returned to its current group.
    if (PreviewChildGenericControlPoint* created =
            CreateControlPoint(point.filterEntry, point.handle, point.structure, point.shadow, point.group,
                               point.position, point.imageSize, point.index, record, point.control))
        ReturnToCurrentGroup(created);
}

void ControlPointOperations::RemoveControlPointParameters(const wxString& filterEntry, int id, bool record)
{
    ::RemoveControlPointParameters(parts_.store, record ? &parts_.history : nullptr, filterEntry, id);
}

void ControlPointOperations::ConfirmDeleteControlPoints(const wxString& filterEntry)
{
    tools_.EndPlacement();
    const ControlPointList selected = GetSelectedControlPoints(filterEntry);
    if (AskQuestion(parts_.window, Localize("@RIRHost.WarningsErrors.WarningDelCP"), "ShowWarningDelCP",
                    selected.size() > 1) == wxID_YES)
    {
        // No deleted point may stay a head, and no group may be left with one point.
        ApplyUngrouping();
        // Each id is read when its turn comes: the deletions before it renumbered the points.
        for (PreviewChildGenericControlPoint* point : selected)
            DeleteControlPoint(filterEntry, point->GetId(), true);
        parts_.display.InvalidatePreviews(true);
    }
    // The refit and the controls update run whether or not the deletion was confirmed.
    parts_.column->Refit();
    UpdateControlPointControls();
}

// The points above the deleted one move down by one, with their parameters and group ids, so
// that ids stay 0 to count - 1.
void ControlPointOperations::DeleteControlPoint(const wxString& filterEntry, std::int32_t id, bool record)
{
    std::int32_t count = 0;
    parts_.store.GetInt(HandleCountName(filterEntry), &count);
    // An id outside 0 to count - 1 does nothing.
    if (id < 0 || id >= count)
        return;
    tools_.EndPlacement();
    auto* point =
        dynamic_cast<PreviewChildGenericControlPoint*>(parts_.store.GetControl(HandleName(filterEntry, id)));
    PreviewChildObjectList* list = ObjectListOf(filterEntry);
    if (point == nullptr || list == nullptr)
        return;
    // The point tied to the parameters must carry the same id; a mismatch throws instead of
    // deleting another point's parameters.
    if (point->GetId() != id)
        throw std::logic_error("a control point's id differs from the name of its parameters");
    // Deleting a group head makes the first of its members the head, so the group keeps a head.
    if (point->IsGroup())
    {
        const ControlPointList members = GetGroupMembers(filterEntry, point);
        if (!members.empty())
            MakeGroupHead(members.front());
    }
    list->Remove(point);
    // When recording, the parameters are completed with the record's image size before they are
    // removed and recorded.
    if (record)
        CompleteControlPointParameters(parts_.store, filterEntry, id, RecordImageSize());
    RemoveControlPointParameters(filterEntry, id, record);
    delete point;
    // For example, with a count of 4 and id 1 deleted, the count becomes 3, the parameters of 2
    // and 3 move to 1 and 2, and stored group ids above 1 drop by one.
    parts_.store.SetInt(HandleCountName(filterEntry), count - 1);
    for (int later = id + 1; later < count; ++later)
        RenumberControlPointParameters(parts_.store, filterEntry, later, later - 1);
    LowerGroupIdsAbove(parts_.store, parts_.history, filterEntry, id, count - 1, record);
    // The shown points are renumbered in the same way as their parameters, both their ids and
    // their group ids.
    for (PreviewChildGenericControlPoint* other : GetControlPoints(filterEntry))
    {
        if (other->GetId() > id)
            other->SetId(other->GetId() - 1);
        if (other->GetGroupId() > id)
            other->SetGroupId(other->GetGroupId() - 1);
    }
    parts_.column->Refit();
    UpdateControlPointControls();
}

void ControlPointOperations::RemoveAllControlPoints(const wxString& filterEntry)
{
    tools_.EndPlacement();
    PreviewChildObjectList* list = ObjectListOf(filterEntry);
    while (list != nullptr && !list->IsEmpty())
    {
        // The first object is taken each time until the list is empty; an object that is not a
        // control point is removed and deleted without touching any parameters.
        PreviewChildObject* object = *list->begin();
        list->Remove(object);
        if (auto* point = dynamic_cast<PreviewChildGenericControlPoint*>(object))
            RemoveControlPointParameters(filterEntry, point->GetId(), true);
        delete object;
    }
    // The settings were stored before: a count left behind would make points of nothing.
    parts_.store.SetInt(HandleCountName(filterEntry), 0);
    parts_.column->Refit();
    UpdateControlPointControls();
}
