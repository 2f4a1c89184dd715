#pragma once

#include <cstdint>
#include <vector>

#include "mainwindow/ControlPointGroups.h"

// The points an edit of the selection reaches, in list order: every selected point, a selected
// head with its members, a selected member with its fellow members (its head only when selected).
std::vector<std::int32_t> SelectedIdsWithGroups(const GroupedPoints& points);
