/*
 * Tests planning and writing of control-point groups on pictures of points: whether grouping is
 * allowed, which point heads it and which points join, and the order of group-id changes an
 * ungrouping makes. Fixture tests then write plans into a real parameter store and undo or redo
 * them through the replay, checking which values a member takes from its head and which it keeps.
 */
#include <string>

#include <gtest/gtest.h>

#include "mainwindow/ControlPointGroups.h"
#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/UndoReplay.h"

namespace
{
const wxString Filter = "qor::Pinx";

// Points from a picture: per point its group id, then 's' selected and 'a' active, as "0s", "-a".
// "-" is a lone point.
GroupedPoints Points(std::initializer_list<const char*> pictures)
{
    GroupedPoints points;
    for (const char* picture : pictures)
    {
        const std::string text = picture;
        GroupedPoint point;
        point.id = static_cast<std::int32_t>(points.size());
        // One character only, so group ids above 9 cannot be drawn.
        point.group = text[0] == '-' ? -1 : text[0] - '0';
        // 'a' counts as selected too, so an active point is always part of the selection.
        point.selected = text.find_first_of("sa") != std::string::npos;
        point.active = text.find('a') != std::string::npos;
        points.push_back(point);
    }
    return points;
}

TEST(ControlPointGroups, GroupingTakesTheActivePointAsHeadAndTheWholeTouchedGroup)
{
    const struct
    {
        GroupedPoints points;
        bool allowed;
        std::int32_t head;
        std::vector<std::int32_t> grouped;
    } cases[] = {
        {Points({"-s", "-a"}), true, 1, {0, 1}},                 // two lone points, the second active
        {Points({"-s", "-s", "-"}), true, 0, {0, 1}},            // none active: the first selected
        {Points({"0", "0s", "0", "-a"}), true, 3, {0, 1, 2, 3}}, // a lone point with a member
        {Points({"0s", "0", "-s"}), true, 0, {0, 1, 2}},         // a lone point with a head
        {Points({"0s", "0", "2s", "2", "-s"}), false, -1, {}},   // two groups
        {Points({"0s", "0s", "0"}), false, -1, {}},              // no lone point
        {Points({"-s", "-"}), false, -1, {}},                    // one point
    };
    for (const auto& c : cases)
    {
        // Grouping needs at least two selected points, at least one lone point among them and at
        // most one group touched; the head is the active point, or else the first selected, and
        // every member of the touched group joins.
        EXPECT_EQ(IsGroupingAllowed(c.points), c.allowed);
        const auto plan = PlanGrouping(c.points);
        ASSERT_EQ(plan.has_value(), c.allowed);
        if (!plan)
            continue;
        EXPECT_EQ(plan->head, c.head);
        EXPECT_EQ(plan->points, c.grouped);
    }
}

TEST(ControlPointGroups, UngroupingLeavesTheRestHeadedByTheirFirstPointOrDissolved)
{
    const struct
    {
        const char* what;
        GroupedPoints points;
        std::vector<GroupChange> changes;
    } cases[] = {
        // Member 1 of {0, 1, 2}, made head by its selection, leaves; 0 heads the rest.
        {"middle of three", Points({"1", "1s", "1"}), {{1, -1}, {0, 0}, {2, 0}}},
        {"head of two", Points({"0s", "0"}), {{0, -1}, {1, -1}}},
        {"member of two", Points({"0", "0s"}), {{1, -1}, {0, -1}}},
        {"whole group", Points({"0s", "0s", "0s"}), {{1, -1}, {2, -1}, {0, -1}}},
        // The second selected point of a group already broken up is lone by then.
        {"two of three", Points({"0s", "0s", "0"}), {{1, -1}, {0, -1}, {2, -1}}},
        // The old head comes last, so a member heads what remains.
        {"two groups", Points({"0s", "0", "2", "2s", "2"}), {{0, -1}, {1, -1}, {3, -1}, {4, 4}, {2, 4}}},
        {"lone only", Points({"-s", "0", "0"}), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanUngrouping(c.points), c.changes) << c.what;
    // True as soon as one selected point has a group id.
    EXPECT_TRUE(SelectionTouchesGroup(Points({"-s", "1s", "1"})));
    EXPECT_FALSE(SelectionTouchesGroup(Points({"-s", "1", "1"})));
}

// Writes over the real store, undone through the replay.
class GroupWritesTest : public ::testing::Test, public ControlPointReplayTarget
{
public:
    // Structure is id times 10 and Shadow id times 20, so a copied value shows which point it came
    // from.
    void StorePoint(int id, int x, float contrast, float hue, int group)
    {
        PinxHandle handle{};
        handle.type = 3;
        handle.x = x;
        handle.size = 25.0f;
        handle.contrast = contrast;
        handle.hue = hue;
        handle.effectActive = 1;
        store.SetHandle(HandleName(Filter, id), handle);
        store.SetDouble(HandlePartName(Filter, id, "Structure"), id * 10.0);
        store.SetDouble(HandlePartName(Filter, id, "Shadow"), id * 20.0);
        store.SetInt(HandlePartName(Filter, id, "ParentCP"), group);
    }
    PinxHandle Handle(int id)
    {
        PinxHandle handle{};
        store.GetHandle(HandleName(Filter, id), &handle);
        return handle;
    }
    std::int32_t Group(int id)
    {
        // -2 marks a missing ParentCP, apart from -1 for a lone point.
        std::int32_t group = -2;
        store.GetInt(HandlePartName(Filter, id, "ParentCP"), &group);
        return group;
    }
    // Group writes only change parameters that exist, so an undo or redo that tried to recreate or
    // delete a point fails the test.
    void RecreateControlPoint(const RecreatedControlPoint&, bool) override { FAIL(); }
    void DeleteControlPoint(const wxString&, std::int32_t, bool) override { FAIL(); }

    DynamicParameters store;
    ParameterHistory history;
};

TEST_F(GroupWritesTest, GroupedPointsTakeTheHeadsValuesButKeepTheirPlaceAndUndoGivesThemBack)
{
    StorePoint(0, 100, 10.0f, 5.0f, 0);
    StorePoint(1, 200, 10.0f, 5.0f, 0);
    StorePoint(2, 300, 40.0f, 90.0f, -1);
    // Point 2 is active and lone, so it heads a group of 0, 1 and 2.
    const auto plan = PlanGrouping(Points({"0", "0s", "-a"}));
    ASSERT_TRUE(plan);
    WriteGrouping(store, history, Filter, *plan);
    history.Commit();

    for (int id : {0, 1, 2})
    {
        EXPECT_EQ(Group(id), 2) << id;
        EXPECT_EQ(Handle(id).contrast, 40.0f) << id;
        EXPECT_EQ(Handle(id).hue, 90.0f) << id;
        EXPECT_EQ(Handle(id).x, 100 * (id + 1)) << id;
        // 20 is point 2's Structure (2 times 10), so the head's Structure is copied to every
        // member too.
        EXPECT_EQ(store.GetDoubleValue(HandlePartName(Filter, id, "Structure")), 20.0) << id;
    }

    ApplyUndoStep(history.Undo(), store, *this);
    EXPECT_EQ(Group(0), 0);
    EXPECT_EQ(Group(1), 0);
    EXPECT_EQ(Group(2), -1);
    EXPECT_EQ(Handle(0).contrast, 10.0f);
    // Point 1's own Shadow of 20 is back in place of the head's 40.
    EXPECT_EQ(store.GetDoubleValue(HandlePartName(Filter, 1, "Shadow")), 20.0);
}

TEST_F(GroupWritesTest, UngroupingChangesOnlyGroupIdsAndIsOneStepToUndo)
{
    for (int id : {0, 1, 2})
        StorePoint(id, id, 10.0f, 5.0f, 1); // selecting member 1 alone made it the head
    // Point 1 leaves and point 0 heads the rest as group 0; three id changes make one history
    // step.
    WriteGroupChanges(store, history, Filter, PlanUngrouping(Points({"1", "1s", "1"})));
    history.Commit();
    EXPECT_EQ(Group(0), 0);
    EXPECT_EQ(Group(1), -1);
    EXPECT_EQ(Group(2), 0);
    EXPECT_EQ(history.GetStepCount(), 1u);

    ApplyUndoStep(history.Undo(), store, *this);
    for (int id : {0, 1, 2})
        EXPECT_EQ(Group(id), 1) << id;
    ApplyRedoStep(history.Redo(), store, *this);
    EXPECT_EQ(Group(1), -1);
}
TEST_F(GroupWritesTest, MembersTakeAPickedColourButKeepTheirContrast)
{
    StorePoint(0, 0, 10.0f, 5.0f, 0);
    StorePoint(1, 0, 30.0f, 5.0f, 0);
    PinxHandle head = Handle(0);
    head.hue = 120.0f;
    head.red = 7.0f;
    head.contrast = 60.0f;
    store.SetHandle(HandleName(Filter, 0), head);
    // Only colour values go over from head 0: the member's contrast stays, nothing is recorded and
    // the missing point 2 is not created.
    CopyColourValuesToMembers(store, Filter, 0, {1, 2}); // 2 has no handle: passed over
    EXPECT_EQ(Handle(1).hue, 120.0f);
    EXPECT_EQ(Handle(1).red, 7.0f);
    EXPECT_EQ(Handle(1).contrast, 30.0f);
    EXPECT_TRUE(history.GetOpenStep().empty());
    EXPECT_FALSE(store.CloneParameter(HandleName(Filter, 2)));
}
} // namespace
