/*
 * Tests ParameterHistory as the window's writes fill it. SetParameterWithHistory writes into a
 * DynamicParameters store and records each change in the history's open step, Commit closes that
 * step, and Undo and Redo hand back whole steps while moving a cursor. The history only reports
 * steps and does not change the store, so a test that wants the store back applies the old values
 * itself. Describe turns a step into text, so each case compares a single string.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mainwindow/ParameterWrites.h"
#include "params/DoubleParam.h"
#include "params/DynamicParameters.h"
#include "params/IntParam.h"

namespace
{
// The history over the real store; each write goes through the window's writer.
class ParameterHistoryTest : public ::testing::Test
{
public:
    void Write(const wxString& name, double value)
    {
        // Goes through the same writer as the window, so a write of an equal value is skipped and
        // a changed value is recorded with its previous value.
        SetParameterWithHistory<double>(store, history, name, value, &DynamicParameters::SetDouble, false,
                                        {});
    }
    // The entries of a step as "name:old>new", an empty value shown as "-".
    static std::string Describe(const HistoryStep& step)
    {
        std::string text;
        for (const auto& entry : step)
        {
            const auto value = [](const ParamObjectPtr& param) -> std::string
            {
                // A missing value, as for a parameter that did not exist before the write, prints
                // as "-".
                if (!param)
                    return "-";
                // Values are truncated to int, which is enough for the whole numbers these tests
                // write.
                return std::to_string(
                    static_cast<int>(static_cast<ParamObjects::DoubleParam&>(*param).GetValue()));
            };
            text += std::string(entry.GetName().utf8_str()) + ":" + value(entry.GetOldValue()) + ">" +
                    value(entry.GetNewValue()) + " ";
        }
        return text;
    }

    DynamicParameters store;
    ParameterHistory history;
};

TEST_F(ParameterHistoryTest, StepsUndoAndRedoInOrder)
{
    struct Case
    {
        const char* what;
        std::function<void(ParameterHistoryTest&)> operations;
        std::vector<std::string> undos; // the steps of successive undos, then of redos
        std::vector<std::string> redos;
        std::size_t cursorAfter;
    };
    // Each case starts from an empty store and history. Undos run until an empty step comes back
    // past the start; redos then return the same steps in the opposite order.
    const std::vector<Case> cases = {
        {"fresh history", [](ParameterHistoryTest&) {}, {""}, {""}, 0},
        {"two committed operations",
         [](ParameterHistoryTest& t)
         {
             t.Write("a", 1);
             t.history.Commit();
             t.Write("a", 2);
             t.history.Commit();
         },
         {"a:1>2 ", "a:->1 ", ""},
         {"a:->1 ", "a:1>2 ", ""},
         2},
        {"an open step is committed by undo and comes back whole",
         [](ParameterHistoryTest& t)
         {
             // These writes after the commit stay open until the first Undo commits them as one
             // step, so b's two writes and a's later write come back together, in the order they
             // were written.
             t.Write("a", 1);
             t.history.Commit();
             t.Write("b", 5);
             t.Write("b", 6);
             t.Write("a", 3);
         },
         {"b:->5 b:5>6 a:1>3 ", "a:->1 ", ""},
         {"a:->1 ", "b:->5 b:5>6 a:1>3 ", ""},
         2},
        {"writes of equal values leave no step",
         [](ParameterHistoryTest& t)
         {
             // Rewriting a with an equal value records nothing, so the two commits after it add no
             // empty step, and the history ends with one step and a cursor of 1.
             t.Write("a", 1);
             t.history.Commit();
             t.Write("a", 1);
             t.history.Commit();
             t.history.Commit();
         },
         {"a:->1 ", ""},
         {"a:->1 ", ""},
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Removing a and b means the first write of each case has no old value, which prints as
        // "-".
        store.Remove("a");
        store.Remove("b");
        history.Clear();
        c.operations(*this);
        for (const auto& expected : c.undos)
            EXPECT_EQ(Describe(history.Undo()), expected);
        // Undoing down to the start leaves the cursor at 0.
        EXPECT_EQ(history.GetCursor(), 0u);
        for (const auto& expected : c.redos)
            EXPECT_EQ(Describe(history.Redo()), expected);
        // Redoing everything brings the cursor to the number of committed steps.
        EXPECT_EQ(history.GetCursor(), c.cursorAfter);
    }
}

TEST_F(ParameterHistoryTest, NewWriteAfterUndoDropsTheRedoStepsAtOnce)
{
    Write("a", 1);
    history.Commit();
    Write("a", 2);
    history.Commit();
    EXPECT_EQ(Describe(history.Undo()), "a:1>2 ");

    // A write after an undo drops the undone step at once, not at the next commit: the count falls
    // to 1 and Redo returns nothing. The old value is 2 because the store still holds it.
    Write("a", 7); // still open; the store was not taken back, only the history
    EXPECT_EQ(history.GetStepCount(), 1u);
    EXPECT_EQ(Describe(history.Redo()), "");
    EXPECT_EQ(Describe(history.GetOpenStep()), "a:2>7 ");
    history.Commit();
    EXPECT_EQ(Describe(history.Undo()), "a:2>7 ");
    EXPECT_EQ(Describe(history.Undo()), "a:->1 ");
}

TEST_F(ParameterHistoryTest, RecordedValuesAreCopiesTheStoreCannotChange)
{
    store.SetDouble("a", 1);
    ParamObjectPtr current = store.CloneParameter("a");
    // The recorded value stays 1 even after current is set to 9 and the store to 4; the empty new
    // value together with the ControlPointRemoved kind records a removal.
    history.RecordParameterChange("a", current, {}, ControlPointRemoved);
    static_cast<ParamObjects::DoubleParam&>(*current).SetValue(9);
    store.SetDouble("a", 4);
    const HistoryStep step = history.Undo();
    ASSERT_EQ(step.size(), 1u);
    EXPECT_EQ(Describe(step), "a:1>- ");
    EXPECT_EQ(step[0].GetKind(), ControlPointRemoved);
}

TEST_F(ParameterHistoryTest, TypedWritersCompareTheirOwnTypes)
{
    PinxHandle handle{};
    handle.type = 3;
    handle.x = 10;
    // The first write of h has no old value, the equal repeat is skipped, and moving x to 11
    // records a change.
    SetParameterWithHistory<const PinxHandle&>(store, history, "h", handle, &DynamicParameters::SetHandle,
                                               false, {});
    SetParameterWithHistory<const PinxHandle&>(store, history, "h", handle, &DynamicParameters::SetHandle,
                                               false, {});
    handle.x = 11;
    SetParameterWithHistory<const PinxHandle&>(store, history, "h", handle, &DynamicParameters::SetHandle,
                                               false, {});
    // Points and ints are also compared in their own type: the equal second write of p and of i is
    // dropped.
    SetParameterWithHistory<const wxPoint&>(store, history, "p", wxPoint(1, 2), &DynamicParameters::SetPoint,
                                            false, {});
    SetParameterWithHistory<const wxPoint&>(store, history, "p", wxPoint(1, 2), &DynamicParameters::SetPoint,
                                            false, {});
    // Writing 0 to an absent int is still recorded, since there is no old value to match.
    SetParameterWithHistory<std::int32_t>(store, history, "i", 0, &DynamicParameters::SetInt, false, {});
    SetParameterWithHistory<std::int32_t>(store, history, "i", 0, &DynamicParameters::SetInt, false, {});

    const HistoryStep step = history.Undo();
    std::vector<std::string> names;
    for (const auto& entry : step)
        names.push_back(std::string(entry.GetName().utf8_str()));
    EXPECT_EQ(names, (std::vector<std::string>{"h", "h", "p", "i"}));
    // The entry that created h has no old value; the change to x is of kind ValueChanged.
    EXPECT_FALSE(step[0].GetOldValue());
    EXPECT_EQ(step[1].GetKind(), ValueChanged);
}
} // namespace
