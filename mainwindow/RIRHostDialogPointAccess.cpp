/*
 * Gives the dialog access to a filter entry's control points and keeps them in step with the
 * parameter store. Points are found by walking the entry's object list under its lock with a
 * filter, and lookups by id, selection and group are built on that walk. Other methods read a
 * point's handle together with its separate Structure and Shadow values to refresh or duplicate
 * it. They also write expansion and group parents back to the store and spread a picked colour
 * from each group head to its members.
 */
#include "mainwindow/RIRHostDialog.h"

#include "adjustments/AdjustmentIndex.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "engine/interface/FilterRecord.h"
#include "host/FilterRegistry.h"
#include "mainwindow/ControlPointParameterSet.h"
#include "mainwindow/SampledColour.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/Preview.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/containers/FoldPanel.h"

namespace
{
// The adjustments a picked colour sets on a group's head and carries to its members; contrast is
// left as it is.
const char* const ColourAdjustments[] = {"hue", "saturation", "brightness", "red", "green", "blue", "warmth"};

// Returns the points of list for which keep is true, in list order; a null list gives an empty
// result. keep is called while the list is locked, and the pointers returned point into the list's
// own objects.
template <class Keep>
RIRHostDialog::ControlPointList CollectControlPoints(PreviewChildObjectList* list, Keep keep)
{
    RIRHostDialog::ControlPointList points;
    if (list == nullptr)
        return points;
    list->Lock();
    for (PreviewChildObject* object : *list)
        if (auto* point = dynamic_cast<PreviewChildGenericControlPoint*>(object);
            point != nullptr && keep(*point))
            points.push_back(point);
    list->Unlock();
    return points;
}
} // namespace

PreviewChildObjectList* RIRHostDialog::ObjectListOf(const wxString& filterEntry) const
{
    // A missing registry yields a null list, which the lookups below treat as having no points.
    return registry != nullptr ? GetObjectList(registry->GetFilterIndex(filterEntry)) : nullptr;
}

wxPoint RIRHostDialog::RecordImageSize() const
{
    // With no record the size is 0 by 0.
    if (record == nullptr)
        return wxPoint(0, 0);
    const qorSize size = GetRecordImageSize(record);
    return wxPoint(size.width, size.height);
}

RIRHostDialog::ControlPointList RIRHostDialog::GetControlPoints(const wxString& filterEntry) const
{
    return CollectControlPoints(ObjectListOf(filterEntry),
                                [](const PreviewChildGenericControlPoint&) { return true; });
}

RIRHostDialog::ControlPointList RIRHostDialog::GetSelectedControlPoints(const wxString& filterEntry) const
{
    return CollectControlPoints(ObjectListOf(filterEntry), [](const PreviewChildGenericControlPoint& point)
                                { return point.IsSelected(); });
}

PreviewChildGenericControlPoint* RIRHostDialog::FindControlPointById(int id) const
{
    const ControlPointList found =
        CollectControlPoints(ObjectListOf(filterEntry), [id](const PreviewChildGenericControlPoint& point)
                             { return point.GetId() == id; });
    // If several points carried the same id, the first in list order would be returned.
    return found.empty() ? nullptr : found.front();
}

PreviewChildGenericControlPoint* RIRHostDialog::FindControlPointObject(int id) const
{
    const PreviewChildObjectList* list = ObjectListOf(filterEntry);
    // Negative ids and ids not below the list's count give null before any search. With 3 objects,
    // id 3 gives null even if a point carries that id.
    if (list == nullptr || id < 0 || static_cast<std::size_t>(id) >= list->GetCount())
        return nullptr;
    return FindControlPointById(id);
}

void RIRHostDialog::DeselectAllControlPoints()
{
    // Walks every filter's object list, not only the current entry, and skips empty slots.
    for (const auto& list : objectLists)
    {
        if (!list)
            continue;
        // Deselecting tells the listeners, which may walk the list again: collect first.
        std::vector<PreviewChildObject*> selected;
        list->Lock();
        for (PreviewChildObject* object : *list)
            if (object->IsSelected())
                selected.push_back(object);
        list->Unlock();
        for (PreviewChildObject* object : selected)
            object->Deselect();
    }
}

// record decides whether the removal enters the undo history; when it is false a null history is
// passed.
void RIRHostDialog::RemoveControlPointParameters(const wxString& filterEntry, int id, bool record)
{
    ::RemoveControlPointParameters(*store, record ? &history : nullptr, filterEntry, id);
}

void RIRHostDialog::RenumberControlPointParameters(const wxString& filterEntry, int from, int to)
{
    ::RenumberControlPointParameters(*store, filterEntry, from, to);
}

bool RIRHostDialog::SampleImageColour(const wxPoint& position, ColourValue* colour, bool filtered)
{
    if (preview == nullptr)
        return false;
    SampledChannels channels{};
    // The pixel is read after or before filtering, as asked. A position outside the image leaves
    // colour unwritten and returns false.
    const bool inside = filtered ? preview->GetFilteredPixel(position, channels.data())
                                 : preview->GetOriginalPixel(position, channels.data());
    if (!inside)
        return false;
    *colour = SampledColour(channels, imageColourModel);
    return true;
}

void RIRHostDialog::SetControlPointsExpanded(int mode)
{
    for (PreviewChildGenericControlPoint* point : GetControlPoints(filterEntry))
    {
        // Mode 0 collapses and 1 expands each point. Any other mode leaves the points as they are
        // and only writes their current state into the stored handles.
        if (mode == 0 || mode == 1)
            point->SetExpanded(mode == 1);
        const wxString name = HandleName(filterEntry, point->GetId());
        PinxHandle handle{};
        // A point with no stored handle keeps its shape, but nothing is written for it.
        if (!store->GetHandle(name, &handle))
            continue;
        handle.type = HandleTypeFor(point->IsExpanded());
        store->SetHandle(name, handle);
    }
    if (controlPointArea != nullptr)
        controlPointArea->UpdateDetailsDisplay(wxString());
    if (preview != nullptr)
        preview->Refresh();
    if (controlPointColumn != nullptr)
        controlPointColumn->Refit();
}

void RIRHostDialog::RefreshControlPointFromParameters(const wxString& filterEntry, int id)
{
    PreviewChildGenericControlPoint* point = FindControlPointObject(id);
    PinxHandle handle{};
    // Only a point whose stored handle type is a shown one is refreshed; a missing point or handle
    // leaves everything as it was.
    if (point == nullptr || !store->GetHandle(HandleName(filterEntry, id), &handle) ||
        !IsShownHandleType(handle.type))
        return;
    // Structure and Shadow are stored as entries of their own beside the handle and stay 0 when
    // missing.
    double structure = 0.0, shadow = 0.0;
    store->GetDouble(HandlePartName(filterEntry, id, "Structure"), &structure);
    store->GetDouble(HandlePartName(filterEntry, id, "Shadow"), &shadow);
    // Each setter runs only when the value differs from the point's current one.
    if (point->GetRelativeSize() != RelativeSize(handle))
        point->SetRelativeSize(RelativeSize(handle));
    for (AdjustmentIndex adjustment : Adjustments)
    {
        const float* field = HandleValueField(handle, adjustment);
        // An adjustment with no field in the handle takes a separate value: Structure uses
        // Structure's, and any other uses Shadow's.
        const double separate = adjustment == AdjustmentIndex::Structure ? structure : shadow;
        const double value = field != nullptr ? *field : separate;
        if (point->GetValue(IndexOf(adjustment)) != value)
            point->SetValue(IndexOf(adjustment), value);
    }
}

PreviewChildGenericControlPoint* RIRHostDialog::DuplicateControlPoint(const wxString& filterEntry,
                                                                      PreviewChildGenericControlPoint* point)
{
    const int id = point->GetId();
    PinxHandle handle{};
    if (!store->GetHandle(HandleName(filterEntry, id), &handle))
        return nullptr;
    double structure = 0.0, shadow = 0.0;
    store->GetDouble(HandlePartName(filterEntry, id, "Structure"), &structure);
    store->GetDouble(HandlePartName(filterEntry, id, "Shadow"), &shadow);
    // An ungrouped point passes -1. A grouped one passes its group id, so the copy joins the same
    // group.
    const std::int32_t group = point->IsUngrouped() ? -1 : point->GetGroupId();
    // The copy is placed at the handle's stored position and sized against the record's image.
    return CreateControlPoint(filterEntry, handle, structure, shadow, group, wxPoint(handle.x, handle.y),
                              RecordImageSize(), -1, true, {});
}

// A picked colour goes to the filter per selected point, which solves the point's values for it;
// members of a group follow their head. None of it is recorded.
void RIRHostDialog::OnFilterParameterChanged(const ParamObjectPtr& oldValue, const ParamObjectPtr& newValue,
                                             const wxString& name, const wxString& filterEntry)
{
    // The colour is sent to the filter once per selected head, named by point id; point 4, for
    // example, gets UserColor[4].
    if (name == "UserColor")
    {
        for (PreviewChildGenericControlPoint* head : GetSelectedControlPoints(filterEntry))
        {
            // Members are skipped here; they take their head's values in the loop below.
            if (head->IsGroupMember())
                continue;
            const int id = head->GetId();
            NotifyFilterParameterChanged(oldValue, newValue, wxString::Format("UserColor[%d]", id),
                                         filterEntry);
            RefreshControlPointFromParameters(filterEntry, id);
            std::vector<std::int32_t> memberIds;
            for (PreviewChildGenericControlPoint* member : GetGroupMembers(filterEntry, head))
            {
                // Only the listed colour adjustments are copied, first into each member point and
                // then into the store.
                for (const char* adjustment : ColourAdjustments)
                    member->SetValue(adjustment, head->GetValue(wxString(adjustment)));
                memberIds.push_back(member->GetId());
            }
            CopyColourValuesToMembers(*store, filterEntry, id, memberIds);
        }
    }
    else
    {
        // Only a name whose last dotted part is DetailsGlobalSelective refreshes the reset
        // tooltip.
        if (name.AfterLast('.') == "DetailsGlobalSelective" && controlPointArea != nullptr)
            controlPointArea->UpdateResetTooltip();
        NotifyFilterParameterChanged(oldValue, newValue, name, filterEntry);
    }
    // Both branches end here, so the previews are invalidated after any change.
    InvalidatePreviews(true);
}

RIRHostDialog::ControlPointList
RIRHostDialog::GetGroupMembers(const wxString& filterEntry, const PreviewChildGenericControlPoint* head) const
{
    // A point that is not a group head has no members.
    if (head == nullptr || !head->IsGroup())
        return {};
    return CollectControlPoints(ObjectListOf(filterEntry),
                                [head](const PreviewChildGenericControlPoint& point)
                                { return &point != head && point.GetGroupId() == head->GetId(); });
}

// Changing the head is no edit of the user's: neither notified nor recorded.
void RIRHostDialog::MakeGroupHead(PreviewChildGenericControlPoint* point)
{
    if (point == nullptr || !point->IsGroupMember())
        return;
    PreviewChildGenericControlPoint* head = FindControlPointById(point->GetGroupId());
    if (head == nullptr)
        return;
    // The old head is added so that it too refers to the new head.
    ControlPointList group = GetGroupMembers(filterEntry, head);
    group.push_back(head);
    for (PreviewChildGenericControlPoint* member : group)
    {
        // The store's ParentCP and the point's group id are both set to the new head's id, for
        // every member. This includes the chosen point itself, so it ends up referring to its own
        // id.
        store->SetInt(HandlePartName(filterEntry, member->GetId(), "ParentCP"), point->GetId());
        member->SetGroupId(point->GetId());
    }
    if (controlPointArea != nullptr)
        controlPointArea->RefreshControlPointList();
}

// Selected members whose head is not selected: the first of them in list order heads the group,
// so that a group's edits always start from a selected point.
void RIRHostDialog::MoveGroupHeadsToSelection()
{
    for (PreviewChildGenericControlPoint* point : GetSelectedControlPoints(filterEntry))
    {
        if (!point->IsGroupMember())
            continue;
        const PreviewChildGenericControlPoint* head = FindControlPointById(point->GetGroupId());
        // After the first such member becomes head it is selected. Later members of that group
        // then find a selected head and are left alone.
        if (head != nullptr && !head->IsSelected())
            MakeGroupHead(point);
    }
}

GroupedPoints RIRHostDialog::DescribeGroups() const
{
    GroupedPoints points;
    for (const PreviewChildGenericControlPoint* point : GetControlPoints(filterEntry))
        points.push_back({point->GetId(), point->GetGroupId(), point->IsSelected(), point->IsActive()});
    return points;
}

SliderDefinitionRegistry* RIRHostDialog::GetAttachedObject(const wxString& filterEntry,
                                                           const wxString& key) const
{
    if (registry == nullptr)
        return nullptr;
    const AttachedObjectMap* attached = registry->GetAttachedObjects(filterEntry);
    // A filter with no attached objects, or a key not among them, gives null.
    if (attached == nullptr)
        return nullptr;
    const auto found = attached->find(key);
    return found != attached->end() ? found->second : nullptr;
}
