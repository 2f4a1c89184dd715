#include <gtest/gtest.h>

#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/MaskPreview.h"
#include "params/PinxHandleParam.h"

namespace
{
const wxString F = "qor::Pinx";

class MaskPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The user inked point 0 and point 2; point 1 is the one dragged with Ctrl.
        for (int id : {0, 1, 2})
        {
            PinxHandle handle{};
            handle.type = 3;
            handle.x = 10 * id;
            handle.inking = id == 1 ? 0 : 1;
            store.SetHandle(HandleName(F, id), handle);
        }
    }
    PinxHandle Handle(int id) const
    {
        PinxHandle handle{};
        store.GetHandle(HandleName(F, id), &handle);
        return handle;
    }
    std::vector<std::int32_t> Inking() const
    {
        return {Handle(0).inking, Handle(1).inking, Handle(2).inking};
    }

    DynamicParameters store;
    ParameterHistory history;
    MaskPreview mask;
};

TEST_F(MaskPreviewTest, UndoingAControlDragKeepsTheUsersInking)
{
    mask.Start(store, F, {0, 1, 2, 3}, 1);
    EXPECT_TRUE(mask.IsRunning());
    EXPECT_EQ(Inking(), (std::vector<std::int32_t>{0, 1, 0}));
    EXPECT_TRUE(history.GetOpenStep().empty());

    // The drag stores the point twice; a second start while it runs changes nothing.
    for (int x : {15, 20})
    {
        PinxHandle moved = Handle(1);
        moved.x = x;
        mask.WriteHandle(store, history, F, 1, moved, false);
        mask.Start(store, F, {0, 1, 2}, 0);
    }
    EXPECT_EQ(Handle(1).inking, 1); // the mask still shows while the drag runs

    EXPECT_TRUE(mask.End(store, F));
    EXPECT_FALSE(mask.End(store, F));
    EXPECT_EQ(Inking(), (std::vector<std::int32_t>{1, 0, 1}));

    // Undo writes the recorded old values back: the position returns, the inking stays the user's.
    const HistoryStep step = history.Undo();
    ASSERT_EQ(step.size(), 2u);
    for (auto entry = step.rbegin(); entry != step.rend(); ++entry)
        store.ReplaceParameter(entry->GetName(), entry->GetOldValue(), false);
    EXPECT_EQ(Handle(1).x, 10);
    EXPECT_EQ(Inking(), (std::vector<std::int32_t>{1, 0, 1}));
    for (const auto& entry : step)
        EXPECT_EQ(static_cast<ParamObjects::PinxHandleParam&>(*entry.GetNewValue()).GetValue()->inking, 0);
}

TEST_F(MaskPreviewTest, HandlesWrittenWithoutAMaskAreRecordedAsTheyAre)
{
    PinxHandle inked = Handle(1);
    inked.inking = 1;
    mask.WriteHandle(store, history, F, 1, inked, false);
    mask.WriteHandle(store, history, F, 1, inked, false);
    ASSERT_EQ(history.GetOpenStep().size(), 1u);
    EXPECT_EQ(static_cast<ParamObjects::PinxHandleParam&>(*history.GetOpenStep()[0].GetNewValue())
                  .GetValue()
                  ->inking,
              1);
}
} // namespace
