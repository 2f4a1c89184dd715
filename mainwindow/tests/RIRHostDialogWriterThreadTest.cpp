// Saving beside the event loop, over real files, the real writer and the preview's worker.
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "host/ZizadedeProgressBar.h"
#include "host/tests/WrittenImageChecks.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/tests/HostDialogTestSupport.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "qor/tests/support/Gate.h"
#include "widgets/controls/ProgressBar.h"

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
    // A point with brightness up at (x, y) of an image of the size given.
    bool PlacePoint(int x, int y, wxPoint imageSize = {200, 150})
    {
        return TestView(window).Points()->CreateControlPoint(
                   "qor::Pinx", PinxHandle{3, 1, x, y, 8.0f, 0, 0, 90.0f, 0, 0, 0, 0, 0, 0, 0}, 0.0, 0.0, -1,
                   wxPoint(x, y), imageSize, -1, true, ControlHandle()) != nullptr;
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
    ASSERT_TRUE(PlacePoint(50, 40));
    Step(RIRHostDialogId::Next);
    ASSERT_TRUE(PlacePoint(150, 100));

    DeliveryGate::closed = true;
    callbacks.callAdvanceState = DeliveryGate::Deliver;
    Click(RIRHostDialogId::OK);
    ASSERT_TRUE(WaitUntil([] { return DeliveryGate::holding.load(); }));
    bool handled = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&handled](wxTimerEvent&) { handled = true; });
    timer.StartOnce(1);
    const bool handledWhileWriting = WaitUntil([&handled] { return handled; });
    const FinishSequence::State state = TestView(window).GetFinish().GetState();
    DeliveryGate::Open();
    EXPECT_TRUE(handledWhileWriting);
    EXPECT_EQ(state, FinishSequence::Writing);
    ASSERT_TRUE(Closes());

    EXPECT_GT(Compare(first, Rgb8(paths[0]), 200, 50, 40).nearPoint, 10.0);
    EXPECT_GT(Compare(second, Rgb8(paths[1]), 200, 150, 100).nearPoint, 10.0);
    EXPECT_LE(std::abs(Compare(second, Rgb8(paths[1]), 200, 50, 40).nearPoint), 2.0);
}

// Holds the writer at each of its first turns in order (an image's start, then each tile's
// delivery of the image) until the test lets that one pass; later turns pass freely.
struct WriterTurns
{
    static constexpr int kHeld = 4;
    static int32_t Deliver()
    {
        if (const int turn = arrivals++; turn < kHeld)
            gates[turn].Pass();
        return CallAdvanceStateCallback();
    }
    static inline std::atomic<int> arrivals{0};
    static inline std::array<Gate, kHeld> gates;
};

ZizadedeProgressBar* ShownWriter()
{
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* writer = dynamic_cast<ZizadedeProgressBar*>(top); writer != nullptr && writer->IsShown())
            return writer;
    return nullptr;
}

// The columns where the bar's middle row is painted otherwise than on the empty bar.
int ColumnsChanged(const wxImage& painted, const wxImage& empty)
{
    int changed = 0;
    for (int x = 0; x < painted.GetWidth(); ++x)
        changed += PixelAt(painted, x, painted.GetHeight() / 2) != PixelAt(empty, x, empty.GetHeight() / 2);
    return changed;
}

// The bar of the writer's dialog moves as the image starts and again as each tile is done, and is
// repainted while the writer is still at work on the next one.
TEST_F(RIRHostDialogWriterThreadTest, TheProgressBarMovesFromTheFirstTileOn)
{
    // Three tiles side by side.
    Open({Jpeg("wide.jpg", 2100, 700)});
    Build(1, registry.get());
    Activate();
    ASSERT_TRUE(WaitUntilSettled());
    ASSERT_TRUE(PlacePoint(1000, 350, {2100, 700}));

    callbacks.callAdvanceState = WriterTurns::Deliver;
    Click(RIRHostDialogId::OK);
    std::vector<double> shown;
    std::vector<double> values;
    std::vector<wxImage> painted;
    for (int turn = 0; turn < WriterTurns::kHeld; ++turn)
    {
        Gate& gate = WriterTurns::gates[size_t(turn)];
        ASSERT_TRUE(WaitUntil([&gate] { return gate.HasArrived(); }));
        ZizadedeProgressBar* writer = ShownWriter();
        ASSERT_NE(writer, nullptr);
        ProgressBar& bar = *writer->GetProgressBar();
        if (turn == 0)
            bar.Bind(wxEVT_PAINT,
                     [&bar, &shown](wxPaintEvent& event)
                     {
                         shown.push_back(bar.GetValue());
                         event.Skip();
                     });
        else
            EXPECT_TRUE(WaitUntil([&] { return !shown.empty() && shown.back() == bar.GetValue(); }))
                << "the bar at " << bar.GetValue() << " was not repainted in turn " << turn;
        values.push_back(bar.GetValue());
        painted.push_back(PaintControl(bar));
        gate.Open();
    }
    ASSERT_TRUE(Closes());

    // Held in the image's start, the bar is empty; held in tile k, it shows the start and k - 1 tiles.
    ASSERT_EQ(values.size(), size_t(WriterTurns::kHeld));
    EXPECT_EQ(values[0], 0.0);
    for (size_t k = 1; k < painted.size(); ++k)
    {
        EXPECT_GT(values[k], values[k - 1]) << "turn " << k;
        EXPECT_GT(ColumnsChanged(painted[k], painted[0]), ColumnsChanged(painted[k - 1], painted[0]))
            << "turn " << k;
    }
}

} // namespace
