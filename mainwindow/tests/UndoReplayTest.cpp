/*
 * Checks how committed history steps are played back onto the parameter store and onto a window
 * target that recreates or deletes control points. ParseHandleIndex and DeferredApplyRecord are
 * tested on their own. The fixture writes through SetParameterWithHistory, or records whole points
 * under a creation or removal kind, commits, and then feeds the results of Undo and Redo to
 * ApplyUndoStep and ApplyRedoStep. RecordingTarget fails the test on any request made with record
 * set.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mainwindow/ControlPointParameterSet.h"
#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/ParameterWrites.h"
#include "mainwindow/UndoReplay.h"
#include "params/DoubleParam.h"

namespace
{
const wxString Filter = "qor::Pinx";

TEST(ParseHandleIndex, ReadsTheIndexOfAHandleAndItsCompanions)
{
    const struct
    {
        const char* name;
        std::int32_t index;
    } cases[] = {
        {"qor::Pinx.Handle[3]", 3},
        {"qor::Pinx.Handle[12].CPPos", 12},
        {"qor::Pinx.Handle[7", 7},        // no "]": the whole rest
        {"qor::Pinx.Handle[]", 0},        // no digits
        {"qor::Pinx.Handle[4x].type", 4}, // leading digits only
        {"qor::Pinx.HandleCount", -1},    // no "["
        {"qor::Pinx.GlobalContrast", -1},
        {"Handle[3]", -1},                     // no filter part before it
        {"other.Pinx.Handle[3]", -1},          // the filter part ends at the first dot
        {"qor::Pinx.Handle[99999999999]", -1}, // no point has such an id
        {"qor::Pinx.Handle[-2]", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHandleIndex(c.name), c.index) << c.name;
}

// Records what undo and redo ask of the window.
class RecordingTarget : public ControlPointReplayTarget
{
public:
    void RecreateControlPoint(const RecreatedControlPoint& point, bool record) override
    {
        recreated.push_back(point);
        // A replayed recreation must not be recorded into the history again.
        EXPECT_FALSE(record);
    }
    void DeleteControlPoint(const wxString& filterEntry, std::int32_t index, bool record) override
    {
        // Deletions are kept as "filter#index", so tests compare their order and targets as plain
        // strings.
        deleted.push_back(std::string(filterEntry.utf8_str()) + "#" + std::to_string(index));
        EXPECT_FALSE(record);
    }
    std::vector<RecreatedControlPoint> recreated;
    std::vector<std::string> deleted;
};

TEST(DeferredApplyRecord, RecreatesOncePerCompletePointInAnyOrderAndNothingWhenIncomplete)
{
    RecordingTarget target;
    PinxHandle first{};
    first.contrast = 20.0f;
    {
        // The record collects a point's parts in any order and asks the target to recreate it once
        // every part has arrived; SetControl is the last of the nine here and triggers it.
        DeferredApplyRecord record(target, false);
        record.SetImageSize({640, 480});
        record.SetGroup(2);
        record.SetShadow(0.5);
        record.SetIndex(9);
        record.SetIndex(3); // a part set again before completion is overwritten
        record.SetHandle(first);
        record.SetStructure(1.5);
        record.SetPosition({10, 20});
        record.SetFilterName(Filter);
        EXPECT_TRUE(target.recreated.empty());
        record.SetControl({});
        ASSERT_EQ(target.recreated.size(), 1u);

        // The same record gathers the next point from scratch; this one stays incomplete.
        record.SetFilterName(Filter);
        record.SetHandle(first);
    }
    // Leaving the scope with only the filter name and handle gathered recreates nothing more.
    ASSERT_EQ(target.recreated.size(), 1u);
    const RecreatedControlPoint& point = target.recreated[0];
    EXPECT_EQ(point.filterEntry, Filter);
    EXPECT_EQ(point.index, 3);
    EXPECT_EQ(point.group, 2);
    EXPECT_EQ(point.handle.contrast, 20.0f);
    EXPECT_EQ(point.structure, 1.5);
    EXPECT_EQ(point.shadow, 0.5);
    EXPECT_EQ(point.position, wxPoint(10, 20));
    EXPECT_EQ(point.imageSize, wxPoint(640, 480));
}

// The replay over the real store and history.
class UndoReplayTest : public ::testing::Test
{
public:
    void WriteDouble(const wxString& name, double value)
    {
        // The history records the old and new value of each write, so undo and redo have both to
        // go back to.
        SetParameterWithHistory<double>(store, history, name, value, &DynamicParameters::SetDouble, false,
                                        {});
    }
    double Double(const wxString& name) { return store.GetDoubleValue(name); }

    // A point's parameter set as the window stores it.
    void StorePoint(int id, float contrast, int group)
    {
        PinxHandle handle{};
        handle.type = 3;
        handle.contrast = contrast;
        store.SetHandle(HandleName(Filter, id), handle);
        store.SetString(HandlePartName(Filter, id, "type"), "bv.orrery");
        store.SetDouble(HandlePartName(Filter, id, "Structure"), id + 0.25);
        store.SetDouble(HandlePartName(Filter, id, "Shadow"), id + 0.5);
        store.SetInt(HandlePartName(Filter, id, "ParentCP"), group);
        store.SetPoint(HandlePartName(Filter, id, "CPPos"), wxPoint(id * 10, id * 20));
        store.SetPoint(HandlePartName(Filter, id, "ImgSize"), wxPoint(640, 480));
    }
    // Records every parameter of the point under the kind, as creation and removal do.
    void RecordPoint(int id, HistoryEntryKind kind)
    {
        // Each parameter whose name starts with the handle's name is recorded with the same value
        // as old and new, so these entries differ from value changes only by their kind.
        for (auto it = store.BeginWithPrefix(HandleName(Filter, id)); it != store.End(); ++it)
        {
            ParamObjectPtr value = store.CloneParameter(it.GetName());
            history.RecordParameterChange(it.GetName(), value, value, kind);
        }
    }

    DynamicParameters store;
    ParameterHistory history;
    RecordingTarget target;
};

TEST_F(UndoReplayTest, ADragIsUndoneToItsOldestValueAndRedoneToItsNewest)
{
    const wxString contrast = Filter + ".GlobalContrast";
    // Contrast gets 0, then the press to 30, then the drag through 50 to 70, over three commits;
    // the hue write after them stays in the open step.
    WriteDouble(contrast, 0);
    history.Commit();
    WriteDouble(contrast, 30);
    history.Commit(); // the press
    WriteDouble(contrast, 50);
    WriteDouble(contrast, 70);
    history.Commit();                       // the drag
    WriteDouble(Filter + ".GlobalHue", 10); // did not exist: undo removes it

    // The first undo takes the uncommitted hue write, removing the parameter it created and
    // leaving contrast at 70. The drag step then goes back to its oldest old value, 30, not 50,
    // and the press step back to 0.
    ApplyUndoStep(history.Undo(), store, target);
    EXPECT_EQ(Double(contrast), 70);
    EXPECT_FALSE(store.CloneParameter(Filter + ".GlobalHue"));
    ApplyUndoStep(history.Undo(), store, target);
    EXPECT_EQ(Double(contrast), 30);
    ApplyUndoStep(history.Undo(), store, target);
    EXPECT_EQ(Double(contrast), 0);

    // Redo walks forward: 30, then the drag's newest 70, then the hue write with its 10. Plain
    // value steps never reach the target.
    ApplyRedoStep(history.Redo(), store, target);
    EXPECT_EQ(Double(contrast), 30);
    ApplyRedoStep(history.Redo(), store, target);
    EXPECT_EQ(Double(contrast), 70);
    ApplyRedoStep(history.Redo(), store, target);
    EXPECT_EQ(Double(Filter + ".GlobalHue"), 10);
    EXPECT_TRUE(target.recreated.empty());
    EXPECT_TRUE(target.deleted.empty());
}

TEST_F(UndoReplayTest, RemovedPointsComeBackInTheirGroupsLastRemovedFirstAndGoAgainOnRedo)
{
    StorePoint(1, 10.0f, 0);
    StorePoint(3, 30.0f, -1);
    // The holder of a point that is gone: the point that comes back takes it over.
    const ControlHandle holder(new ControlHandleRecord{nullptr});
    store.SetControl(HandleName(Filter, 1), holder, true);
    RecordPoint(1, ControlPointRemoved);
    RecordPoint(3, ControlPointRemoved);
    history.Commit();

    // Undo recreates the removed points in reverse record order, 3 before 1, from their stored
    // parts: point 3 gets Structure 3.25, Shadow 3.5 and position (30, 60) from StorePoint's
    // id-based values.
    ApplyUndoStep(history.Undo(), store, target);
    ASSERT_EQ(target.recreated.size(), 2u);
    EXPECT_EQ(target.recreated[0].index, 3);
    EXPECT_EQ(target.recreated[0].group, -1);
    EXPECT_EQ(target.recreated[0].handle.contrast, 30.0f);
    EXPECT_EQ(target.recreated[0].structure, 3.25);
    EXPECT_EQ(target.recreated[0].shadow, 3.5);
    EXPECT_EQ(target.recreated[0].position, wxPoint(30, 60));
    EXPECT_EQ(target.recreated[0].imageSize, wxPoint(640, 480));
    EXPECT_EQ(target.recreated[1].index, 1);
    EXPECT_EQ(target.recreated[1].group, 0);
    EXPECT_EQ(target.recreated[1].filterEntry, Filter);
    EXPECT_EQ(target.recreated[1].control, holder);

    // Redo deletes them again in record order, 1 then 3.
    ApplyRedoStep(history.Redo(), store, target);
    EXPECT_EQ(target.deleted, (std::vector<std::string>{"qor::Pinx#1", "qor::Pinx#3"}));
}

TEST_F(UndoReplayTest, AnAddedPointIsDeletedOnceOnUndoAndComesBackWithItsGroupOnRedo)
{
    StorePoint(4, 40.0f, 2); // a duplicated member of the group headed by 2
    RecordPoint(4, ControlPointAdded);
    history.Commit();

    // Although every parameter of point 4 was recorded, undo asks for one deletion and no
    // recreation.
    ApplyUndoStep(history.Undo(), store, target);
    EXPECT_EQ(target.deleted, std::vector<std::string>{"qor::Pinx#4"});
    EXPECT_TRUE(target.recreated.empty());

    ApplyRedoStep(history.Redo(), store, target);
    ASSERT_EQ(target.recreated.size(), 1u);
    EXPECT_EQ(target.recreated[0].index, 4);
    EXPECT_EQ(target.recreated[0].group, 2);
    EXPECT_EQ(target.recreated[0].handle.contrast, 40.0f);
}

TEST_F(UndoReplayTest, ADuplicatedGroupMemberIsRecreatedInItsGroupByRedo)
{
    ControlPointParameterSet copy;
    copy.handle.contrast = 25.0f;
    copy.groupId = 0;
    copy.position = {40, 50};
    // InsertControlPointParameters stores the copy under id 3 and returns that id, which
    // RecordCreatedControlPoint then records as a creation.
    const std::optional<int> id = InsertControlPointParameters(store, Filter, 3, -1, copy);
    ASSERT_EQ(id, 3);
    RecordCreatedControlPoint(store, history, Filter, *id);
    history.Commit();

    ApplyUndoStep(history.Undo(), store, target);
    // Undo deletes point 3 and redo recreates it with the copy's group 0, contrast and position,
    // so the duplicate rejoins its group.
    ApplyRedoStep(history.Redo(), store, target);
    EXPECT_EQ(target.deleted, std::vector<std::string>{"qor::Pinx#3"});
    ASSERT_EQ(target.recreated.size(), 1u);
    EXPECT_EQ(target.recreated[0].index, 3);
    EXPECT_EQ(target.recreated[0].group, 0);
    EXPECT_EQ(target.recreated[0].handle.contrast, 25.0f);
    EXPECT_EQ(target.recreated[0].position, wxPoint(40, 50));
}

TEST_F(UndoReplayTest, AnEmptyStepChangesNothing)
{
    WriteDouble(Filter + ".GlobalContrast", 20);
    history.Commit();
    // Nothing has been undone, so Redo gives an empty step, and applying it leaves the value and
    // the target as they were.
    ApplyRedoStep(history.Redo(), store, target);
    EXPECT_EQ(Double(Filter + ".GlobalContrast"), 20);
    EXPECT_TRUE(target.recreated.empty() && target.deleted.empty());
}
} // namespace
