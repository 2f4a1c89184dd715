/*
 * Decides the selection after a rubber band and the one active point, working only on plain
 * snapshots of the points. A point is a member when it has a group that is not its own id. A point
 * whose group equals its own id heads its group.
 */
#include "mainwindow/ControlPointSelection.h"

#include <algorithm>
#include <set>

namespace
{
bool IsMember(std::int32_t id, std::int32_t group)
{
    // Id 5 in group 5 is a head, id 6 in group 5 is a member, and group -1 means a lone point.
    return group != -1 && group != id;
}

template <class Point> bool IsHeadSelected(const std::vector<Point>& points, std::int32_t group)
{
    return std::any_of(points.begin(), points.end(),
                       [group](const Point& point) { return point.id == group && point.selected; });
}
} // namespace

std::vector<bool> SelectionAfterBand(const std::vector<BandObject>& objects, bool alt, bool shift)
{
    std::vector<bool> selected;
    std::set<std::int32_t> newIds;
    for (const BandObject& object : objects)
    {
        // Judged by the selection before the band: a head caught now brings its members below.
        const bool eligible = !IsMember(object.id, object.group) || IsHeadSelected(objects, object.group);
        bool now = object.selected;
        if (object.inBand && eligible)
        {
            if (!alt)
            {
                if (!object.selected)
                    newIds.insert(object.id);
                now = true;
            }
            else if (shift)
                now = false;
        }
        else if (!alt && !shift)
            now = false;
        selected.push_back(now);
    }
    // Members of heads newly caught without Alt get selected even outside the band. Head 5 caught
    // unselected puts 5 into newIds, and then its member 6 is selected.
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (IsMember(objects[i].id, objects[i].group) && newIds.count(objects[i].group) != 0)
            selected[i] = true;
    return selected;
}

std::int32_t ChooseActivePoint(const GroupedPoints& points)
{
    std::vector<const GroupedPoint*> active;
    for (const GroupedPoint& point : points)
        if (point.active)
            active.push_back(&point);
    const bool anySelected =
        std::any_of(points.begin(), points.end(), [](const GroupedPoint& point) { return point.selected; });
    // With nothing selected the result is -1, even when some point is active.
    if (!anySelected)
        return -1;
    if (active.size() == 1)
    {
        const GroupedPoint& only = *active.front();
        if (only.selected && !IsMember(only.id, only.group))
            return only.id;
        if (IsMember(only.id, only.group) && IsHeadSelected(points, only.group))
            return only.group;
    }
    // The fallback is the first selected non-member in list order. When only members are selected,
    // the result is -1.
    for (const GroupedPoint& point : points)
        if (point.selected && !IsMember(point.id, point.group))
            return point.id;
    return -1;
}
