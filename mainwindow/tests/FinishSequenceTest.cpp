/*
 * Drives FinishSequence, which decides when the window may write its result and close after OK or
 * Cancel. The tests feed it worker notifications, load ends and the writer's begin and end calls,
 * and check the Next action each returns. A notification carries either a finish step or no step,
 * along with whether the worker is busy and whether a load runs. Each test builds its own
 * instance, so no state is shared.
 */
#include <gtest/gtest.h>

#include "mainwindow/FinishSequence.h"

namespace
{
using Next = FinishSequence::Next;
// The worker's notification carries no step of the finish.
constexpr std::optional<FinishSequence::State> Job;
// Names for the busy and loading flags, so each call reads as worker state followed by load state.
constexpr bool Busy = true, Idle = false, Loading = true, NotLoading = false;

TEST(FinishSequence, OkWaitsForAnIdleWorkerWritesOnItsOwnStepAndClosesAfterTheWriter)
{
    FinishSequence finish;
    // Arguments are not loading, as a layer, and brush not disabled; accepting moves to
    // WaitingForIdleWorker and stops display updates.
    ASSERT_TRUE(finish.AcceptOk(NotLoading, true, false));
    EXPECT_EQ(finish.GetState(), FinishSequence::WaitingForIdleWorker);
    EXPECT_FALSE(finish.AllowsDisplay());

    EXPECT_EQ(finish.OnNotification(FinishSequence::WaitingForIdleWorker, Busy, NotLoading),
              Next::Nothing); // a job still runs
    // Traced: the busy worker gave Nothing; this first idle job notification asks to post the
    // write start; a further job notification and a stale WaitingForIdleWorker step give Nothing;
    // only the ReadyToWrite step gives Write.
    EXPECT_EQ(finish.OnNotification(Job, Idle, NotLoading), Next::PostWriteStart);
    EXPECT_EQ(finish.OnNotification(Job, Idle, NotLoading), Next::Nothing); // not its own step
    EXPECT_EQ(finish.OnNotification(FinishSequence::WaitingForIdleWorker, Idle, NotLoading), Next::Nothing);
    EXPECT_EQ(finish.OnNotification(FinishSequence::ReadyToWrite, Idle, NotLoading), Next::Write);

    // While writing, loads are refused and the writer's own ReadyToWrite notifications do nothing;
    // after EndWriting loads are allowed again but writing cannot begin a second time, and after
    // Finish the Finished step gives Close.
    ASSERT_TRUE(finish.BeginWriting());
    EXPECT_FALSE(finish.AllowsLoad());
    EXPECT_EQ(finish.OnNotification(FinishSequence::ReadyToWrite, Idle, NotLoading),
              Next::Nothing); // the writer's loop
    finish.EndWriting();
    EXPECT_TRUE(finish.AllowsLoad());
    EXPECT_FALSE(finish.BeginWriting()); // never twice
    finish.Finish();
    EXPECT_EQ(finish.OnNotification(FinishSequence::Finished, Idle, NotLoading), Next::Close);
}

TEST(FinishSequence, TheEndCodeOfOkFollowsLayerAndDisableBrush)
{
    // Only a layer with the brush left enabled ends as WrittenAsLayer; every other combination
    // ends as Written.
    const struct
    {
        bool layer, disableBrush;
        std::int32_t endCode;
    } cases[] = {
        {true, false, FinishSequence::WrittenAsLayer},
        {true, true, FinishSequence::Written},
        {false, false, FinishSequence::Written},
        {false, true, FinishSequence::Written},
    };
    for (const auto& c : cases)
    {
        FinishSequence finish;
        ASSERT_TRUE(finish.AcceptOk(NotLoading, c.layer, c.disableBrush));
        EXPECT_EQ(finish.GetEndCode(), c.endCode) << c.layer << c.disableBrush;
    }
}

TEST(FinishSequence, OkAndCancelAreIgnoredOnceAnEndIsUnderWayOrTheUpdateNoticeShows)
{
    FinishSequence loading;
    // OK during a load is refused and the end code stays Open.
    EXPECT_FALSE(loading.AcceptOk(Loading, true, false));
    EXPECT_EQ(loading.GetEndCode(), FinishSequence::Open);

    FinishSequence accepted;
    ASSERT_TRUE(accepted.AcceptOk(NotLoading, false, false));
    // Once OK is accepted, a second OK and a later Cancel change nothing, so the code stays
    // Written.
    EXPECT_FALSE(accepted.AcceptOk(NotLoading, true, false));
    EXPECT_EQ(accepted.Cancel(Idle, NotLoading), Next::Nothing);
    EXPECT_EQ(accepted.GetEndCode(), FinishSequence::Written);

    FinishSequence notice;
    // While the update notice shows, OK is refused and job notifications do nothing, yet the
    // sequence is not closing; hiding the notice lets OK through, and showing it again keeps the
    // accepted code.
    notice.SetUpdateNoticeShown(true);
    EXPECT_FALSE(notice.IsClosing());
    EXPECT_FALSE(notice.AcceptOk(NotLoading, true, false));
    EXPECT_EQ(notice.OnNotification(Job, Idle, NotLoading), Next::Nothing);
    notice.SetUpdateNoticeShown(false);
    EXPECT_TRUE(notice.AcceptOk(NotLoading, true, false));
    notice.SetUpdateNoticeShown(true); // an end under way keeps its code
    EXPECT_EQ(notice.GetEndCode(), FinishSequence::WrittenAsLayer);
}

TEST(FinishSequence, CancelClosesAtOnceOnlyWhenNoJobAndNoLoadRuns)
{
    FinishSequence idle;
    // With no job and no load, Cancel closes at once with code Cancelled and the state stays
    // Editing.
    EXPECT_EQ(idle.Cancel(Idle, NotLoading), Next::Close);
    EXPECT_EQ(idle.GetEndCode(), FinishSequence::Cancelled);
    EXPECT_EQ(idle.GetState(), FinishSequence::Editing);

    FinishSequence computing;
    // A busy worker makes Cancel wait, and the next idle job notification closes.
    EXPECT_EQ(computing.Cancel(Busy, NotLoading), Next::WaitForEvent);
    EXPECT_EQ(computing.OnNotification(Job, Idle, NotLoading), Next::Close);

    // The loading thread still fills the image buffer and posts to the window: the close waits
    // for the end of the load, also when a job's notification comes first.
    FinishSequence loading;
    EXPECT_EQ(loading.Cancel(Idle, Loading), Next::WaitForEvent);
    // During a load, neither a job notification nor a load end with a busy worker closes; only a
    // load end with an idle worker does.
    EXPECT_EQ(loading.OnNotification(Job, Idle, Loading), Next::Nothing);
    EXPECT_EQ(loading.OnLoadEnded(Busy), Next::Nothing);
    EXPECT_EQ(loading.OnLoadEnded(Idle), Next::Close);
}

TEST(FinishSequence, AStepLoadedAfterTheWriterEndsBeforeTheWindowCloses)
{
    FinishSequence finish;
    ASSERT_TRUE(finish.AcceptOk(NotLoading, true, false));
    finish.OnNotification(FinishSequence::WaitingForIdleWorker, Idle, NotLoading);
    ASSERT_TRUE(finish.BeginWriting());
    finish.EndWriting();
    finish.Finish();
    // A Finished step that arrives while a load runs waits; the end of the load, with an idle
    // worker, then closes.
    EXPECT_EQ(finish.OnNotification(FinishSequence::Finished, Idle, Loading), Next::Nothing);
    EXPECT_EQ(finish.OnLoadEnded(Idle), Next::Close);
}

TEST(FinishSequence, WhileEditingNotificationsAndLoadsCloseNothing)
{
    FinishSequence finish;
    // Without OK or Cancel nothing closes, and loads and display stay allowed.
    EXPECT_EQ(finish.OnNotification(Job, Idle, NotLoading), Next::Nothing);
    EXPECT_EQ(finish.OnLoadEnded(Idle), Next::Nothing);
    EXPECT_TRUE(finish.AllowsLoad());
    EXPECT_TRUE(finish.AllowsDisplay());
}
} // namespace
