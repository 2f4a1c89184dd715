#pragma once

#include <cstdint>

#include <wx/string.h>

#include "mainwindow/ParameterHistory.h"
#include "params/DynamicParameters.h"

// Group ids follow the renumbering after point `deleted` went: every stored ParentCP above it
// drops by one, recorded when the deletion is (undo restores them with the point), without
// notification (the on-image points are renumbered by the window).
void LowerGroupIdsAbove(DynamicParameters& store, ParameterHistory& history, const wxString& filterEntry,
                        std::int32_t deleted, std::int32_t remainingCount, bool record);
