/*
 * Marks every point that a selected point reaches, once however many points reach it, then lists
 * the marked ids in list order.
 */
#include "mainwindow/SelectionWithGroups.h"

std::vector<std::int32_t> SelectedIdsWithGroups(const GroupedPoints& points)
{
    std::vector<bool> reached(points.size(), false);
    for (const GroupedPoint& point : points)
    {
        if (!point.selected)
            continue;
        for (std::size_t k = 0; k < points.size(); ++k)
        {
            const GroupedPoint& other = points[k];
            // Group -1 means no group; a point whose id equals its group is a head and is never
            // reached as a member.
            const bool member = point.group != -1 && other.group == point.group && other.id != other.group;
            if (other.id == point.id || member)
                reached[k] = true;
        }
    }
    std::vector<std::int32_t> ids;
    for (std::size_t k = 0; k < points.size(); ++k)
        if (reached[k])
            ids.push_back(points[k].id);
    return ids;
}
