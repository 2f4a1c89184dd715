// Saving beside the event loop, over real files, the real writer and the preview's worker.
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "host/tests/WrittenImageChecks.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/tests/HostDialogTestSupport.h"

namespace
{

class RIRHostDialogWriterThreadTest : public RIRHostDialogTest
{
protected:
    void Click(int id) { Command(wxEVT_BUTTON, id); }
    bool Closes()
    {
        return WaitUntil([this] { return window == nullptr; });
    }
};

// Holds whoever delivers the image inside its call while closed: the writer then stays in the
// middle of a step until the gate opens.
struct DeliveryGate
{
    static int32_t Deliver()
    {
        {
            std::unique_lock lock(mutex);
            holding = closed;
            changed.wait_for(lock, std::chrono::seconds(30), [] { return !closed; });
            holding = false;
        }
        return CallAdvanceStateCallback();
    }
    static void Open()
    {
        std::lock_guard lock(mutex);
        closed = false;
        changed.notify_all();
    }
    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline bool closed = false;
    static inline std::atomic<bool> holding{false};
};

// The writer works beside the event loop: while it is held inside a step, a timer of the window is
// handled, and each image is then written with its own point.
TEST_F(RIRHostDialogWriterThreadTest, TheWindowHandlesEventsWhileItSavesSeveralImages)
{
    const std::vector<std::string> paths = Start(2);
    const std::vector<uint8_t> first = Rgb8(paths[0]);
    const std::vector<uint8_t> second = Rgb8(paths[1]);
    const auto place = [this](int x, int y)
    {
        return window->Points()->CreateControlPoint(
            "qor::Pinx", PinxHandle{3, 1, x, y, 8.0f, 0, 0, 90.0f, 0, 0, 0, 0, 0, 0, 0}, 0.0, 0.0, -1,
            wxPoint(x, y), wxPoint(200, 150), -1, true, ControlHandle());
    };
    ASSERT_NE(place(50, 40), nullptr);
    Step(RIRHostDialogId::Next);
    ASSERT_NE(place(150, 100), nullptr);

    DeliveryGate::closed = true;
    callbacks.callAdvanceState = DeliveryGate::Deliver;
    Click(RIRHostDialogId::OK);
    ASSERT_TRUE(WaitUntil([] { return DeliveryGate::holding.load(); }));
    bool handled = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&handled](wxTimerEvent&) { handled = true; });
    timer.StartOnce(1);
    const bool handledWhileWriting = WaitUntil([&handled] { return handled; });
    const FinishSequence::State state = window->GetFinish().GetState();
    DeliveryGate::Open();
    EXPECT_TRUE(handledWhileWriting);
    EXPECT_EQ(state, FinishSequence::Writing);
    ASSERT_TRUE(Closes());

    EXPECT_GT(Compare(first, Rgb8(paths[0]), 200, 50, 40).nearPoint, 10.0);
    EXPECT_GT(Compare(second, Rgb8(paths[1]), 200, 150, 100).nearPoint, 10.0);
    EXPECT_LE(std::abs(Compare(second, Rgb8(paths[1]), 200, 50, 40).nearPoint), 2.0);
}

} // namespace
