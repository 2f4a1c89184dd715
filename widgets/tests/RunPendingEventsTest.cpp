// The shared event handling of the window tests must come back even while an event source is
// always due, as a short timer is on a machine too loaded to keep up with it.
#include "widgets/tests/support/GuiTest.h"

#include <chrono>
#include <thread>

#include <wx/timer.h>

namespace
{

// Takes longer to handle than its period, so the next tick is due by the time a tick is handled.
// It stops itself after `limit` ticks, so that a test that never comes back still ends.
class OverdueTimer : public wxTimer
{
public:
    explicit OverdueTimer(int limit) : limit_(limit) {}
    void Notify() override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        if (++ticks == limit_)
            Stop();
    }
    int ticks = 0;

private:
    int limit_;
};

using RunPendingEventsTest = GuiTest;

TEST_F(RunPendingEventsTest, ComesBackWhileATimerIsAlwaysDue)
{
    constexpr int kLimit = 3000;
    OverdueTimer timer(kLimit);
    timer.Start(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5)); // due before the events are handled
    RunPendingEvents();
    EXPECT_GT(timer.ticks, 0);
    EXPECT_LT(timer.ticks, kLimit) << "the events were handled until the timer stopped itself";
    timer.Stop();
}

} // namespace
