/*
 * Renumbers stored group parents after a control point is deleted, with or without undo history.
 */
#include "mainwindow/ControlPointDeletion.h"

#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/ParameterWrites.h"

void LowerGroupIdsAbove(DynamicParameters& store, ParameterHistory& history, const wxString& filterEntry,
                        std::int32_t deleted, std::int32_t remainingCount, bool record)
{
    for (std::int32_t id = 0; id < remainingCount; ++id)
    {
        const wxString name = HandlePartName(filterEntry, id, "ParentCP");
        std::int32_t group = -1;
        // Missing ParentCP values and groups at or below deleted stay: with deleted 2, groups 3
        // and 5 become 2 and 4, while groups 1 and 2 stay.
        if (!store.GetInt(name, &group) || group <= deleted)
            continue;
        if (record)
            SetParameterWithHistory<std::int32_t>(store, history, name, group - 1, &DynamicParameters::SetInt,
                                                  false, {});
        else
            store.SetInt(name, group - 1);
    }
}
