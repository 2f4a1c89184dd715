/*
 * Tests inserting, removing, completing and preparing the stored parameters of control points
 * under one filter name. SetUp appends three points whose x, Structure and position follow 100,
 * 101 and 102, so a shift by insertion shows in the x values. Removal is checked against the
 * history entries it records, and a recorded creation against what its undo gives back.
 */
#include <gtest/gtest.h>

#include "mainwindow/ControlPointParameterSet.h"

namespace
{
const wxString F = "qor::Pinx";

class ControlPointParameterSetTest : public ::testing::Test
{
protected:
    // Three points whose x tells them apart: 100, 101, 102.
    void SetUp() override
    {
        for (int n = 0; n < 3; ++n)
            ASSERT_EQ(InsertControlPointParameters(store, F, n, -1, Point(100 + n)), n);
    }
    static ControlPointParameterSet Point(int x)
    {
        ControlPointParameterSet set;
        set.handle.type = 3;
        set.handle.x = x;
        set.structure = x;
        set.position = {x, 0};
        set.imageSize = {640, 480};
        return set;
    }
    int X(int n) const
    {
        PinxHandle handle{};
        return store.GetHandle(HandleName(F, n), &handle) ? handle.x : -1;
    }
    int Count() const { return store.GetIntValue(F + ".HandleCount"); }

    DynamicParameters store;
    ParameterHistory history;
};

TEST_F(ControlPointParameterSetTest, AppendInsertAndRefuseBeyondTheCount)
{
    EXPECT_EQ(store.GetStringValue(HandlePartName(F, 2, "type")), "bv.orrery");
    // Index 4 lies beyond the count of 3, so nothing is stored and the count stays.
    EXPECT_EQ(InsertControlPointParameters(store, F, 3, 4, Point(7)), std::nullopt);
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(X(4), -1);

    // Insertion at 1 moves the points from 1 on up by one, with their Structure and type
    // parameters going along.
    EXPECT_EQ(InsertControlPointParameters(store, F, 3, 1, Point(200)), 1);
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ((std::vector<int>{X(0), X(1), X(2), X(3)}), (std::vector<int>{100, 200, 101, 102}));
    EXPECT_EQ(store.GetDoubleValue(HandlePartName(F, 3, "Structure")), 102.0);
    EXPECT_EQ(store.GetStringValue(HandlePartName(F, 3, "type")), "bv.orrery");

    // With the count now 4, index 4 is the end and is accepted.
    EXPECT_EQ(InsertControlPointParameters(store, F, 4, -1, Point(300)), 4);
    EXPECT_EQ(X(4), 300);
    EXPECT_EQ(Count(), 5);
}

TEST_F(ControlPointParameterSetTest, RemovalRecordsEveryParameterAndSparesLongerIds)
{
    // Points up to 10 are added so that id 10 sits next to id 1; its handle and Structure must
    // survive the removal of 1.
    for (int n = 3; n <= 10; ++n)
        InsertControlPointParameters(store, F, n, -1, Point(100 + n));
    RemoveControlPointParameters(store, &history, F, 1);
    EXPECT_EQ(X(1), -1);
    EXPECT_EQ(X(10), 110);
    EXPECT_EQ(store.GetDoubleValue(HandlePartName(F, 10, "Structure")), 110.0);
    // Seven parameters of point 1 are recorded, each with both its old and new value, so an undo
    // can bring the point back.
    ASSERT_EQ(history.GetOpenStep().size(), 7u);
    for (const auto& entry : history.GetOpenStep())
    {
        EXPECT_TRUE(entry.GetName().StartsWith(HandleName(F, 1))) << entry.GetName();
        EXPECT_EQ(entry.GetKind(), ControlPointRemoved);
        EXPECT_TRUE(entry.GetOldValue() && entry.GetNewValue());
    }

    RecordCreatedControlPoint(store, history, F, 0);
    history.Commit();
    const HistoryStep step = history.Undo();
    // The undo step ends with point 0's ImgSize as an added entry.
    EXPECT_EQ(step.back().GetName(), HandlePartName(F, 0, "ImgSize"));
    EXPECT_EQ(step.back().GetKind(), ControlPointAdded);
}

// A point stored by an older run carries only its handle; its removal must still record all
// that brings it back.
TEST_F(ControlPointParameterSetTest, AStoredPointIsCompletedWithoutChangingWhatItHas)
{
    PinxHandle handle{};
    handle.type = 3;
    handle.x = 30;
    handle.y = 40;
    store.SetHandle(HandleName(F, 3), handle);
    // CPPos comes from the handle's x and y, ImgSize from the size passed, Structure and Shadow
    // from 0 and ParentCP from -1; point 1 already has all of these and keeps its own.
    CompleteControlPointParameters(store, F, 3, wxPoint(200, 150));
    CompleteControlPointParameters(store, F, 1, wxPoint(1, 1));
    wxPoint position, imageSize;
    ASSERT_TRUE(store.GetPoint(HandlePartName(F, 3, "CPPos"), &position));
    ASSERT_TRUE(store.GetPoint(HandlePartName(F, 3, "ImgSize"), &imageSize));
    EXPECT_EQ(position, wxPoint(30, 40));
    EXPECT_EQ(imageSize, wxPoint(200, 150));
    EXPECT_EQ(store.GetDoubleValue(HandlePartName(F, 3, "Structure")), 0.0);
    EXPECT_EQ(store.GetDoubleValue(HandlePartName(F, 3, "Shadow")), 0.0);
    EXPECT_EQ(store.GetIntValue(HandlePartName(F, 3, "ParentCP")), -1);

    ASSERT_TRUE(store.GetPoint(HandlePartName(F, 1, "ImgSize"), &imageSize));
    EXPECT_EQ(imageSize, wxPoint(640, 480));
    EXPECT_EQ(store.GetDoubleValue(HandlePartName(F, 1, "Structure")), 101.0);
}

TEST_F(ControlPointParameterSetTest, StoredPointsOpenWithEffectsOnAndNoMask)
{
    for (int n = 0; n < 3; ++n)
    {
        PinxHandle handle{};
        store.GetHandle(HandleName(F, n), &handle);
        handle.inking = 1;
        handle.effectActive = 0;
        store.SetHandle(HandleName(F, n), handle);
        store.SetString(HandlePartName(F, n, "type"), "");
    }
    store.SetInt(F + ".HandleCount", 4); // one more than stored: nothing is made up for it
    // The stored count is returned as it stands; only the points that have handles are changed.
    EXPECT_EQ(PrepareStoredControlPoints(store, F), 4);
    for (int n = 0; n < 3; ++n)
    {
        PinxHandle handle{};
        store.GetHandle(HandleName(F, n), &handle);
        // Inking is cleared, the effect switched on and an emptied type string restored.
        EXPECT_EQ(handle.inking, 0);
        EXPECT_EQ(handle.effectActive, 1);
        EXPECT_EQ(store.GetStringValue(HandlePartName(F, n, "type")), "bv.orrery");
    }
    EXPECT_FALSE(store.CloneParameter(HandleName(F, 3)));
}

TEST_F(ControlPointParameterSetTest, ToggleAllEffectsSwitchesOffWhenAnyIsOn)
{
    const auto effects = [&]
    {
        std::vector<int> states;
        for (int n = 0; n < 3; ++n)
        {
            PinxHandle handle{};
            store.GetHandle(HandleName(F, n), &handle);
            states.push_back(handle.effectActive);
        }
        return states;
    };
    PinxHandle handle{};
    store.GetHandle(HandleName(F, 1), &handle);
    handle.effectActive = 1;
    store.SetHandle(HandleName(F, 1), handle);

    // Point 1 alone is on, so the first toggle turns all off; with all off the second turns all
    // on, and neither records history.
    ToggleAllEffects(store, F, {0, 1, 2});
    EXPECT_EQ(effects(), (std::vector<int>{0, 0, 0}));
    ToggleAllEffects(store, F, {0, 1, 2});
    EXPECT_EQ(effects(), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(history.GetOpenStep().empty());
}
} // namespace
