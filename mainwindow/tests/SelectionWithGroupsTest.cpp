#include <gtest/gtest.h>

#include "mainwindow/SelectionWithGroups.h"

namespace
{
// Points 0 to 5: a lone point 0, the group of head 1 with members 2 and 3, the group of head 4
// with member 5.
GroupedPoints Selected(std::initializer_list<std::int32_t> ids)
{
    GroupedPoints points = {{0, -1}, {1, 1}, {2, 1}, {3, 1}, {4, 4}, {5, 4}};
    for (std::int32_t id : ids)
        points[static_cast<std::size_t>(id)].selected = true;
    return points;
}

TEST(SelectionWithGroupsTest, HeadsBringTheirMembersAndMembersTheirFellowsButNotTheHead)
{
    struct Case
    {
        GroupedPoints points;
        std::vector<std::int32_t> reached;
    };
    const Case cases[] = {
        {Selected({}), {}},
        {Selected({0}), {0}},
        {Selected({1}), {1, 2, 3}},
        {Selected({2}), {2, 3}},
        {Selected({2, 4}), {2, 3, 4, 5}},
        {Selected({1, 3}), {1, 2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectedIdsWithGroups(c.points), c.reached);
}
} // namespace
