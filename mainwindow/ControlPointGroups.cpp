/*
 * Decides grouping and ungrouping over a snapshot of one filter's points, then writes the outcome
 * into the parameter store. The planning functions only read the snapshot and return plans.
 * WriteGrouping copies the head's values and then writes ParentCP group ids; WriteGroupChanges
 * writes only group ids. Every one of those writes goes through the history.
 * CopyColourValuesToMembers is the one writer that sets handles straight in the store, without
 * history.
 */
#include "mainwindow/ControlPointGroups.h"

#include <algorithm>
#include <set>

#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/ParameterWrites.h"

namespace
{
bool IsHead(const GroupedPoint& point)
{
    return point.group == point.id;
}

bool IsMember(const GroupedPoint& point)
{
    return point.group != -1 && point.group != point.id;
}

bool Exists(const GroupedPoints& points, std::int32_t id)
{
    return std::any_of(points.begin(), points.end(),
                       [id](const GroupedPoint& point) { return point.id == id; });
}

// The groups the selection touches, by head id: a selected head, or the head of a selected member
// when that head exists.
std::set<std::int32_t> TouchedHeads(const GroupedPoints& points)
{
    std::set<std::int32_t> heads;
    for (const GroupedPoint& point : points)
    {
        if (!point.selected)
            continue;
        // A member whose head is missing from the snapshot touches no group, so it cannot block a
        // grouping; for a head, point.group is its own id.
        if (IsHead(point) || (IsMember(point) && Exists(points, point.group)))
            heads.insert(point.group);
    }
    return heads;
}

void WriteGroup(DynamicParameters& store, ParameterHistory& history, const wxString& filterEntry,
                std::int32_t id, std::int32_t group)
{
    SetParameterWithHistory<std::int32_t>(store, history, HandlePartName(filterEntry, id, "ParentCP"), group,
                                          &DynamicParameters::SetInt, true, {});
}
} // namespace

bool IsGroupingAllowed(const GroupedPoints& points)
{
    const auto selected =
        std::count_if(points.begin(), points.end(), [](const GroupedPoint& p) { return p.selected; });
    const bool anyLone = std::any_of(points.begin(), points.end(),
                                     [](const GroupedPoint& p) { return p.selected && p.group == -1; });
    // Example: lone 0 and 3 selected with member 2 of head 1 gives three selected, a lone one
    // among them and touched heads {1}, so grouping is allowed; also selecting a member of a
    // second group would give two heads and refuse it.
    return selected >= 2 && anyLone && TouchedHeads(points).size() <= 1;
}

bool SelectionTouchesGroup(const GroupedPoints& points)
{
    // Unlike TouchedHeads, this also counts a selected member whose head does not exist.
    return std::any_of(points.begin(), points.end(),
                       [](const GroupedPoint& p) { return p.selected && p.group != -1; });
}

std::optional<GroupingPlan> PlanGrouping(const GroupedPoints& points)
{
    if (!IsGroupingAllowed(points))
        return std::nullopt;
    GroupingPlan plan;
    for (const GroupedPoint& point : points)
    {
        // The first selected point takes the head until an active selected point replaces it; an
        // empty selection cannot reach here, since IsGroupingAllowed refuses it.
        if (point.selected && (point.active || plan.head == -1))
            plan.head = point.id;
    }
    const std::set<std::int32_t> touched = TouchedHeads(points);
    for (const GroupedPoint& point : points)
    {
        // Touched holds only head ids, never -1, so unselected lone points stay out, while the
        // touched group's unselected head and members join. Example: lone 0 selected, head 1,
        // member 2 selected, none active: the head is 0 and the points are 0, 1 and 2, so the old
        // head 1 becomes a member.
        if (point.selected || touched.contains(point.group))
            plan.points.push_back(point.id);
    }
    return plan;
}

void WriteGrouping(DynamicParameters& store, ParameterHistory& history, const wxString& filterEntry,
                   const GroupingPlan& plan)
{
    PinxHandle head{};
    const bool headHasHandle = store.GetHandle(HandleName(filterEntry, plan.head), &head);
    // Structure and Shadow stay 0.0 when the head has none stored, and that zero is still written
    // to every other point.
    double structure = 0.0, shadow = 0.0;
    store.GetDouble(HandlePartName(filterEntry, plan.head, "Structure"), &structure);
    store.GetDouble(HandlePartName(filterEntry, plan.head, "Shadow"), &shadow);

    for (const std::int32_t id : plan.points)
    {
        if (id != plan.head)
        {
            PinxHandle handle{};
            // A point without a handle gets none made up; it still joins the group.
            if (headHasHandle && store.GetHandle(HandleName(filterEntry, id), &handle))
            {
                handle.hue = head.hue;
                handle.saturation = head.saturation;
                handle.brightness = head.brightness;
                handle.warmth = head.warmth;
                handle.contrast = head.contrast;
                handle.red = head.red;
                handle.green = head.green;
                handle.blue = head.blue;
                handle.inking = head.inking;
                handle.effectActive = head.effectActive;
                SetParameterWithHistory<const PinxHandle&>(store, history, HandleName(filterEntry, id),
                                                           handle, &DynamicParameters::SetHandle, true, {});
            }
            SetParameterWithHistory<double>(store, history, HandlePartName(filterEntry, id, "Structure"),
                                            structure, &DynamicParameters::SetDouble, true, {});
            SetParameterWithHistory<double>(store, history, HandlePartName(filterEntry, id, "Shadow"), shadow,
                                            &DynamicParameters::SetDouble, true, {});
        }
        // This also runs for the head, which ends up carrying its own id; each point's values are
        // written before its group id.
        WriteGroup(store, history, filterEntry, id, plan.head);
    }
}

std::vector<GroupChange> PlanUngrouping(const GroupedPoints& points)
{
    // Group ids as the changes so far leave them: a point of a group already broken up is lone.
    std::vector<std::int32_t> groups;
    for (const GroupedPoint& point : points)
        groups.push_back(point.group);
    std::vector<GroupChange> changes;
    const auto change = [&](std::size_t index, std::int32_t group)
    {
        groups[index] = group;
        changes.push_back({points[index].id, group});
    };

    for (std::size_t x = 0; x < points.size(); ++x)
    {
        // Skipping by the updated ids means each group is handled once, at its first selected
        // point, and points released by an earlier pass are not visited again.
        if (!points[x].selected || groups[x] == -1)
            continue;
        const std::int32_t head = groups[x];
        std::vector<std::size_t> group; // members in list order, then the head
        std::optional<std::size_t> headIndex;
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            if (groups[i] != head)
                continue;
            if (points[i].id == head)
                headIndex = i;
            else
                group.push_back(i);
        }
        if (headIndex)
            group.push_back(*headIndex);

        std::vector<std::size_t> remaining;
        for (const std::size_t i : group)
        {
            if (points[i].selected)
                change(i, -1);
            else
                remaining.push_back(i);
        }
        // Example: head 2 with members 0, 1 and 4, and 1 selected: the order is 0, 1, 4, 2; point
        // 1 gets -1, and 0, 4 and 2 get group 0. If nothing remains, no further change is made.
        if (remaining.size() == 1)
            change(remaining[0], -1);
        else
            for (const std::size_t i : remaining)
                change(i, points[remaining[0]].id);
    }
    return changes;
}

void WriteGroupChanges(DynamicParameters& store, ParameterHistory& history, const wxString& filterEntry,
                       const std::vector<GroupChange>& changes)
{
    for (const GroupChange& change : changes)
        WriteGroup(store, history, filterEntry, change.id, change.group);
}

void CopyColourValuesToMembers(DynamicParameters& store, const wxString& filterEntry, std::int32_t head,
                               const std::vector<std::int32_t>& members)
{
    PinxHandle values{};
    // A head without a handle leaves every member unchanged; a member without a handle is skipped.
    if (!store.GetHandle(HandleName(filterEntry, head), &values))
        return;
    for (const std::int32_t id : members)
    {
        PinxHandle handle{};
        if (!store.GetHandle(HandleName(filterEntry, id), &handle))
            continue;
        handle.hue = values.hue;
        handle.saturation = values.saturation;
        handle.brightness = values.brightness;
        handle.red = values.red;
        handle.green = values.green;
        handle.blue = values.blue;
        handle.warmth = values.warmth;
        store.SetHandle(HandleName(filterEntry, id), handle);
    }
}
