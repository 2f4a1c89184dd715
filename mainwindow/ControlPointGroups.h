#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <wx/string.h>

#include "mainwindow/ParameterHistory.h"
#include "params/DynamicParameters.h"

// Grouping and ungrouping decided over a picture of the on-image points and written into the
// store. A group is named by its head's id: the head carries its own id as group id, members
// carry the head's, lone points -1.

struct GroupedPoint
{
    std::int32_t id = 0;
    std::int32_t group = -1;
    bool selected = false;
    bool active = false;
};
// The points of one filter in list order, so that a point's id is its position.
using GroupedPoints = std::vector<GroupedPoint>;

// At least two points selected, at most one group touched and at least one lone point among them.
bool IsGroupingAllowed(const GroupedPoints& points);
// The selection touches a group: Ungroup has something to do.
bool SelectionTouchesGroup(const GroupedPoints& points);

struct GroupingPlan
{
    std::int32_t head = -1;           // the active selected point, else the first selected
    std::vector<std::int32_t> points; // head included, in list order
};
// The selected points together with every point of the group they touch; none when grouping is
// not allowed.
std::optional<GroupingPlan> PlanGrouping(const GroupedPoints& points);

// Gives every point of the plan the head's values (position, size, type and spare word stay
// each point's own) and the head's id as group, with notification and history.
void WriteGrouping(DynamicParameters& store, ParameterHistory& history, const wxString& filterEntry,
                   const GroupingPlan& plan);

struct GroupChange
{
    std::int32_t id = 0;
    std::int32_t group = -1;
    bool operator==(const GroupChange&) const = default;
};
// Selected points leave their groups; a group left with one point dissolves, one left with more
// is headed by its first remaining point in list order (never the old head, which comes last).
std::vector<GroupChange> PlanUngrouping(const GroupedPoints& points);
// Writes the group ids with notification and history.
void WriteGroupChanges(DynamicParameters& store, ParameterHistory& history, const wxString& filterEntry,
                       const std::vector<GroupChange>& changes);

// After a picked colour set the head's values: its members take its hue, saturation, brightness,
// red, green, blue and warmth, but keep their contrast. Not recorded and not notified; the window
// sets the on-image members itself.
void CopyColourValuesToMembers(DynamicParameters& store, const wxString& filterEntry, std::int32_t head,
                               const std::vector<std::int32_t>& members);
