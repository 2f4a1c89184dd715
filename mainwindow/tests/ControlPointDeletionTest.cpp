/*
 * Checks that after a deletion every stored group id above the deleted id drops by one while the
 * others stay, and that the history gets entries only when recording is asked for.
 */
#include <vector>

#include <gtest/gtest.h>

#include "mainwindow/ControlPointDeletion.h"
#include "mainwindow/ControlPointParameters.h"

namespace
{
const wxString Filter = "qor::Pinx";

TEST(ControlPointDeletion, GroupIdsAboveTheDeletedPointDropByOneRecordedOnlyWhenAsked)
{
    for (const bool record : {true, false})
    {
        DynamicParameters store;
        ParameterHistory history;
        // Point 1 of 0..4 went; the rest were renumbered: groups {0, 2} headed by 0, {3, 1} by 3.
        const std::vector<std::int32_t> before{0, 3, 0, 3};
        for (int id = 0; id < 4; ++id)
            store.SetInt(HandlePartName(Filter, id, "ParentCP"), before[id]);
        // Deleted id 1, four points left: ids 1 and 3 held the group id 3 and become 2, so a
        // recorded run holds two entries.
        LowerGroupIdsAbove(store, history, Filter, 1, 4, record);

        std::vector<std::int32_t> after;
        for (int id = 0; id < 4; ++id)
            after.push_back(store.GetIntValue(HandlePartName(Filter, id, "ParentCP")));
        EXPECT_EQ(after, (std::vector<std::int32_t>{0, 2, 0, 2}));
        EXPECT_EQ(history.GetOpenStep().size(), record ? 2u : 0u);
    }
}
} // namespace
