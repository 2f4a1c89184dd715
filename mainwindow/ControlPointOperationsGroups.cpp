#include "mainwindow/ControlPointOperations.h"

#include <algorithm>

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/ParameterHistory.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "widgets/containers/FoldPanel.h"

ControlPointOperations::ControlPointList
ControlPointOperations::GetGroupMembers(const wxString& filterEntry,
                                        const PreviewChildGenericControlPoint* head) const
{
    if (head == nullptr || !head->IsGroup())
        return {};
    const ControlPointList points = GetControlPoints(filterEntry);
    ControlPointList members;
    std::copy_if(points.begin(), points.end(), std::back_inserter(members),
                 [head](const PreviewChildGenericControlPoint* point)
                 { return point != head && point->GetGroupId() == head->GetId(); });
    return members;
}

// Changing the head is no edit of the user's: neither notified nor recorded.
void ControlPointOperations::MakeGroupHead(PreviewChildGenericControlPoint* point)
{
    if (point == nullptr || !point->IsGroupMember())
        return;
    PreviewChildGenericControlPoint* head = FindControlPointById(point->GetGroupId());
    if (head == nullptr)
        return;
    ControlPointList group = GetGroupMembers(parts_.filterEntry, head);
    group.push_back(head);
    for (PreviewChildGenericControlPoint* member : group)
    {
        parts_.store.SetInt(HandlePartName(parts_.filterEntry, member->GetId(), "ParentCP"), point->GetId());
        member->SetGroupId(point->GetId());
    }
    if (parts_.area != nullptr)
        parts_.area->RefreshControlPointList();
}

// Selected members whose head is not selected: the first of them in list order heads the group,
// so that a group's edits always start from a selected point.
void ControlPointOperations::MoveGroupHeadsToSelection()
{
    for (PreviewChildGenericControlPoint* point : GetSelectedControlPoints(parts_.filterEntry))
    {
        if (!point->IsGroupMember())
            continue;
        const PreviewChildGenericControlPoint* head = FindControlPointById(point->GetGroupId());
        if (head != nullptr && !head->IsSelected())
            MakeGroupHead(point);
    }
}

void ControlPointOperations::GroupSelectedControlPoints()
{
    RegroupInOneStep(&ControlPointOperations::ApplyGrouping);
}

void ControlPointOperations::UngroupSelectedControlPoints()
{
    RegroupInOneStep(&ControlPointOperations::ApplyUngrouping);
}

void ControlPointOperations::RegroupInOneStep(void (ControlPointOperations::*regroup)())
{
    parts_.history.Commit();
    (this->*regroup)();
    parts_.area->RefreshControlPointList();
    parts_.column->Refit();
    parts_.history.Commit();
}

// The head keeps its values and its selection; every other point of the group takes the head's
// values and is deselected.
void ControlPointOperations::ApplyGrouping()
{
    const std::optional<GroupingPlan> plan = PlanGrouping(DescribeGroups());
    if (!plan)
        return;
    WriteGrouping(parts_.store, parts_.history, parts_.filterEntry, *plan);
    for (const std::int32_t id : plan->points)
        if (PreviewChildGenericControlPoint* point = FindControlPointById(id);
            point != nullptr && id != plan->head)
            point->Deselect();
    UpdateControlPointControls();
    parts_.display.InvalidatePreviews(true);
}

void ControlPointOperations::ApplyUngrouping()
{
    WriteGroupChanges(parts_.store, parts_.history, parts_.filterEntry, PlanUngrouping(DescribeGroups()));
    UpdateControlPointControls();
    parts_.display.InvalidatePreviews(true);
}

// A head moves with the selection without history, so a point that comes back may name a former
// head: it returns into the group that point is in now, or stays lone when it is in none.
void ControlPointOperations::ReturnToCurrentGroup(PreviewChildGenericControlPoint* point)
{
    const int group = point->GetGroupId();
    if (group == -1 || group == point->GetId())
        return;
    const PreviewChildGenericControlPoint* named = FindControlPointById(group);
    const int current = named == nullptr || named->IsUngrouped() ? -1 : named->GetGroupId();
    if (current != group)
        parts_.store.SetInt(HandlePartName(parts_.filterEntry, point->GetId(), "ParentCP"), current, true);
}

void ControlPointOperations::ToggleMembersOf(int headId)
{
    const ControlPointList members = GetGroupMembers(parts_.filterEntry, FindControlPointById(headId));
    const bool allSelected =
        std::all_of(members.begin(), members.end(),
                    [](const PreviewChildGenericControlPoint* p) { return p->IsSelected(); });
    for (PreviewChildGenericControlPoint* member : members)
        member->Select(!allSelected);
}
