/*
 * Tests the image-loading thread with a host callback that blocks until the test releases it. This
 * lets the test see that the thread started, record the priority it read at, and check that
 * destroying the thread waits for the read. A global pointer links the free callback to the test's
 * HeldLoad. A handler collects the ids of the events the thread posts.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>
#include <wx/event.h>

#include "mainwindow/ZizadedeLoadImageThread.h"
#include "platform/testing/PrivateHome.h"

namespace
{
// Queued events need an application object; a console one needs no display.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new testing_support::ToolkitEnvironment);

// The host's read, held until the test lets it go.
struct HeldLoad
{
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool released = false;
    bool finished = false;
    int nice = 0;
};
// The callback reaches the test's state only through this pointer, so it must point at a live
// HeldLoad while a thread can call it.
HeldLoad* held = nullptr;

std::int32_t HeldAdvanceState()
{
    std::unique_lock lock(held->mutex);
    // getpriority can rightly return -1, so errno is cleared before the call.
    errno = 0;
    // gettid names the loading thread itself, so this reads that thread's niceness rather than the
    // process's.
    held->nice = getpriority(PRIO_PROCESS, id_t(gettid()));
    held->started = true;
    held->changed.notify_all();
    // Blocks the loading thread here until the test sets released.
    held->changed.wait(lock, [] { return held->released; });
    held->finished = true;
    return 0;
}

class CountingHandler : public wxEvtHandler
{
public:
    CountingHandler()
    {
        Bind(wxEVT_COMMAND_ENTER, [this](wxCommandEvent& event) { ids.push_back(event.GetId()); });
    }
    std::vector<int> ids;
};

TEST(ZizadedeLoadImageThread, ReadsAtTheLowestPriorityPostsOnceAndIsWaitedFor)
{
    HeldLoad load;
    held = &load;
    HostCallbacks callbacks{};
    callbacks.callAdvanceState = &HeldAdvanceState;
    CountingHandler handler;
    {
        ZizadedeLoadImageThread thread(&callbacks, 2034, &handler);
        {
            std::unique_lock lock(load.mutex);
            // The release comes only after the callback has begun, so the destructor runs while
            // the read is under way.
            load.changed.wait(lock, [&] { return load.started; });
            load.released = true;
            load.changed.notify_all();
        }
    } // the destruction waits for the read
    EXPECT_TRUE(load.finished);
    // The read must have run at niceness 4.
    EXPECT_EQ(load.nice, 4);
    handler.ProcessPendingEvents();
    EXPECT_EQ(handler.ids, std::vector<int>{2034});
    held = nullptr;
}

// With no callbacks the thread still posts its single event with the given id.
TEST(ZizadedeLoadImageThread, WithoutCallbacksOnlyPosts)
{
    CountingHandler handler;
    {
        ZizadedeLoadImageThread thread(nullptr, 2034, &handler);
    }
    handler.ProcessPendingEvents();
    EXPECT_EQ(handler.ids, std::vector<int>{2034});
}
} // namespace
