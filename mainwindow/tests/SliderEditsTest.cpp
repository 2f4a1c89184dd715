/*
 * Checks the slider edit functions against a host store holding two control points, with a
 * ParameterHistory catching their changes. Each test reads back the stored values and either the
 * names in the history's open step or the sizes of committed steps. The fixture registers the host
 * parameters before writing the points, and TearDown destroys the slider definitions that one test
 * fetches.
 */
#include <gtest/gtest.h>

#include "adjustments/SliderDefinitions.h"
#include "mainwindow/SliderEdits.h"
#include "params/DynamicParametersHostRIR.h"
#include "params/RegisterHostParameters.h"

namespace
{
const wxString F = "qor::Pinx";

// The host's registered parameters with two points, 0 and 1.
class SliderEditsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterHostParameters(&store);
        for (int id : {0, 1})
        {
            PinxHandle handle{};
            handle.type = 3;
            handle.effectActive = 1;
            handle.size = 25.0f;
            handle.hue = 175.0f - id * 10;
            store.SetHandle(HandleName(F, id), handle);
            store.SetDouble(HandlePartName(F, id, "Structure"), 10.7 + id);
        }
    }
    void TearDown() override { DestroySliderDefinitions(); }

    PinxHandle Handle(int id) const
    {
        PinxHandle handle{};
        store.GetHandle(HandleName(F, id), &handle);
        return handle;
    }
    // The names recorded in the history's uncommitted step; tests compare them to see which writes
    // left entries.
    std::vector<wxString> OpenNames() const
    {
        std::vector<wxString> names;
        for (const auto& entry : history.GetOpenStep())
            names.push_back(entry.GetName());
        return names;
    }

    DynamicParametersHostRIR store;
    ParameterHistory history;
};

// The sum of old and delta is cut toward zero and held in range: Structure 10.7+1 gives 11 and
// -10.7+1 gives -9, Size 25.9+1 gives 26, while Hue 185 stops at 180, Brightness -109 at -100 and
// Size -5 at 0.
TEST(SteppedValueTest, StepsTruncateTowardZeroWithinTheKeyboardRange)
{
    struct Case
    {
        AdjustmentIndex adjustment;
        double old;
        int delta;
        double expected;
    };
    using enum AdjustmentIndex;
    for (const Case c :
         {Case{Hue, 175, 10, 180}, Case{Hue, -175, -10, -180}, Case{Structure, 10.7, 1, 11},
          Case{Structure, -10.7, 1, -9}, Case{Brightness, 95, 10, 100}, Case{Brightness, -99, -10, -100},
          Case{Size, 99.5, 1, 100}, Case{Size, 5, -10, 0}, Case{Size, 25.9, 1, 26}})
        EXPECT_EQ(SteppedValue(c.adjustment, c.old, c.delta), c.expected)
            << IndexOf(c.adjustment) << " " << c.old;
}

TEST_F(SliderEditsTest, ArrowStepMovesEveryPointFromItsOwnValue)
{
    // Point 0 steps from 175 to 185, held at 180, and point 1 from 165 to 175; the returned value
    // is the last listed point's new value.
    EXPECT_EQ(StepControlPointValues(store, history, F, {0, 1}, 10, AdjustmentIndex::Hue), 175.0);
    EXPECT_EQ(Handle(0).hue, 180.0f);
    EXPECT_EQ(Handle(1).hue, 175.0f);

    // 10.7 becomes 11 and 11.7 becomes 12. No commit lies between the two steps, so the open step
    // holds the entries of both.
    EXPECT_EQ(StepControlPointValues(store, history, F, {0, 1}, 1, AdjustmentIndex::Structure), 12.0);
    EXPECT_EQ(store.GetDoubleValue(HandlePartName(F, 0, "Structure")), 11.0);
    EXPECT_EQ(store.GetDoubleValue(HandlePartName(F, 1, "Structure")), 12.0);
    // The handles did not change with Structure, so they left no entries.
    EXPECT_EQ(OpenNames(),
              (std::vector<wxString>{HandleName(F, 0), HandleName(F, 1), HandlePartName(F, 0, "Structure"),
                                     HandlePartName(F, 1, "Structure")}));

    // No adjustment, or a point the store lacks, gives nullopt, and the missing point is not
    // created.
    EXPECT_EQ(StepControlPointValues(store, history, F, {0}, 1, AdjustmentIndex::None), std::nullopt);
    EXPECT_EQ(StepControlPointValues(store, history, F, {7}, 1, AdjustmentIndex::Brightness), std::nullopt);
    EXPECT_FALSE(store.CloneParameter(HandleName(F, 7)));
}

TEST_F(SliderEditsTest, DetailsTextsGiveValuesAndMask)
{
    wxArrayString texts;
    for (const char* text : {"unused", "20", "X", "-5", "7", "X", "0", "1", "2", "3", "-180"})
        texts.push_back(text);
    const DetailsValues details = ParseDetailsValues(texts);
    EXPECT_EQ(details.values, (AdjustmentValues{20, 0, -5, 7, 0, 0, 1, 2, 3, -180}));
    // The first text is skipped and the rest fill the ten values in order. Each "X" gives 0 and
    // drops its bit, here Contrast and Shadow, and the handle fields that no text gives stay out
    // of the mask.
    EXPECT_EQ(details.mask, DetailsValueMask::All & ~(DetailsValueMask::Contrast | DetailsValueMask::Shadow) &
                                ~(DetailsValueMask::Type | DetailsValueMask::EffectActive |
                                  DetailsValueMask::Size | DetailsValueMask::Spare));

    wxArrayString shortList;
    shortList.push_back("unused");
    shortList.push_back("4");
    EXPECT_EQ(ParseDetailsValues(shortList).mask, DetailsValueMask::Brightness);
}

TEST_F(SliderEditsTest, GlobalSliderClickLeavesOneEntry)
{
    AdjustmentValues values{};
    values[0] = 20;
    // Only the brightness write leaves an entry; the zero values here leave none.
    SetGlobalValues(store, history, F, values);
    EXPECT_EQ(OpenNames(), std::vector<wxString>{F + ".GlobalBrightness"});
    EXPECT_EQ(store.GetDoubleValue(F + ".GlobalBrightness"), 20.0);
}

TEST_F(SliderEditsTest, SliderDragsGiveAStepForThePressAndOneForTheMoves)
{
    struct Notification
    {
        int phase;
        double brightness;
    };
    // Gives the entry count of each committed step, oldest first. The history is cleared after
    // each run but the store is not, so the next run starts from the last brightness written.
    const auto run = [&](std::initializer_list<Notification> notifications)
    {
        SliderPhaseSteps steps;
        for (const Notification n : notifications)
        {
            if (steps.CommitBefore(n.phase))
                history.Commit();
            AdjustmentValues values{};
            values[0] = n.brightness;
            SetGlobalValues(store, history, F, values);
            if (SliderPhaseSteps::CommitAfter(n.phase))
                history.Commit();
        }
        std::vector<std::size_t> sizes;
        // Undo hands back steps newest first until an empty one; inserting each at the front puts
        // the sizes in commit order.
        for (HistoryStep step = history.Undo(); !step.empty(); step = history.Undo())
            sizes.insert(sizes.begin(), step.size());
        history.Clear();
        return sizes;
    };
    EXPECT_EQ(run({{0, 20}}), (std::vector<std::size_t>{1}));                              // a click
    // The press at 5 makes a step of one, the moves to 10 and 15 a step of two, and the release at
    // 15 changes nothing; phases 2 and 3 do the same for the right drag.
    EXPECT_EQ(run({{0, 5}, {1, 10}, {1, 15}, {0, 15}}), (std::vector<std::size_t>{1, 2})); // left drag
    EXPECT_EQ(run({{2, 0}, {3, 30}, {3, 35}, {2, 35}}), (std::vector<std::size_t>{1, 2})); // right drag
    // The store still holds 35 from the right drag, so this click leaves no step.
    EXPECT_EQ(run({{0, 35}}), (std::vector<std::size_t>{}));                               // no change

    // The label is the part between the filter name and ".Detailsdisplay"; another suffix, or no
    // filter part, gives nullopt.
    EXPECT_EQ(DetailsSliderLabel("qor::Pinx.Brightness.Detailsdisplay"), wxString("Brightness"));
    EXPECT_EQ(DetailsSliderLabel("qor::Pinx.Brightness.Other"), std::nullopt);
    EXPECT_EQ(DetailsSliderLabel("Detailsdisplay"), std::nullopt);
}

TEST_F(SliderEditsTest, SelectedPointsTakeTheMaskedValuesClampedWithoutARegistryOfTheirOwn)
{
    AdjustmentValues values{};
    values[0] = 500;  // brightness, above its maximum
    values[9] = -500; // hue, masked out
    values[3] = 30;   // Structure
    // Point 5 is skipped without being created. With no slider definitions passed, brightness 500
    // is still held to 100, and the masked-out hue keeps each point's own value.
    SetControlPointValues(store, history, F, {0, 1, 5}, values, {},
                          DetailsValueMask::Brightness | DetailsValueMask::Structure, nullptr);
    for (int id : {0, 1})
    {
        EXPECT_EQ(Handle(id).brightness, 100.0f) << id;
        EXPECT_EQ(Handle(id).hue, 175.0f - id * 10) << id;
        EXPECT_EQ(store.GetDoubleValue(HandlePartName(F, id, "Structure")), 30.0) << id;
    }
    EXPECT_FALSE(store.CloneParameter(HandleName(F, 5)));

    history.Commit();
    // The reset fields replace the handle's type and size, and with the full mask the zeroed
    // values set the hue to 0.
    HandleFields reset{4, 1, 50.0f, 0};
    SetControlPointValues(store, history, F, {0}, AdjustmentValues{}, reset, DetailsValueMask::All,
                          GetSliderDefinitions());
    EXPECT_EQ(Handle(0).type, 4);
    EXPECT_EQ(Handle(0).size, 50.0f);
    EXPECT_EQ(Handle(0).hue, 0.0f);
}

TEST_F(SliderEditsTest, MutedAdjustmentsComeBackWithTheirGlobalValueCleared)
{
    store.SetInt(F + ".MuteHue", 0);
    store.SetDouble(F + ".GlobalHue", 40);
    store.SetDouble(F + ".GlobalRed", 40);
    // Only the muted hue has its mute set to 1 and its global value cleared, each write leaving
    // one history entry.
    ReenableMutedAdjustments(store, history, F);
    EXPECT_EQ(store.GetIntValue(F + ".MuteHue"), 1);
    EXPECT_EQ(store.GetDoubleValue(F + ".GlobalHue"), 0.0);
    EXPECT_EQ(store.GetDoubleValue(F + ".GlobalRed"), 40.0);
    EXPECT_EQ(OpenNames(), (std::vector<wxString>{F + ".MuteHue", F + ".GlobalHue"}));
}

TEST_F(SliderEditsTest, TogglesWriteStraightIntoTheStore)
{
    // true flips effectActive from 1 to 0 and false flips inking from 0 to 1, all without history
    // entries.
    EXPECT_TRUE(ToggleHandleFlag(store, HandleName(F, 0), true));
    EXPECT_EQ(Handle(0).effectActive, 0);
    EXPECT_TRUE(ToggleHandleFlag(store, HandleName(F, 0), false));
    EXPECT_EQ(Handle(0).inking, 1);
    SetInking(store, HandleName(F, 1), true);
    EXPECT_EQ(Handle(1).inking, 1);
    EXPECT_FALSE(ToggleHandleFlag(store, HandleName(F, 9), true));
    EXPECT_FALSE(store.CloneParameter(HandleName(F, 9)));
    EXPECT_TRUE(history.GetOpenStep().empty());
}

TEST(MovedHandleTest, MovesStayInsideTheFilterRectangle)
{
    struct Case
    {
        int x, y, dx, dy;
        int expectedX, expectedY;
    };
    // The rectangle spans x 10 to 109 and y 20 to 69, so 109+10 stays 109 and 20-10 stays 20,
    // while 50+1 and 40-1 are taken as they are.
    const wxRect bounds(10, 20, 100, 50);
    for (const Case c :
         {Case{50, 40, 1, -1, 51, 39}, Case{109, 69, 10, 10, 109, 69}, Case{10, 20, -1, -10, 10, 20}})
    {
        PinxHandle handle{};
        handle.x = c.x;
        handle.y = c.y;
        const PinxHandle moved = MovedHandle(handle, c.dx, c.dy, bounds);
        EXPECT_EQ(moved.x, c.expectedX);
        EXPECT_EQ(moved.y, c.expectedY);
    }
}
} // namespace
