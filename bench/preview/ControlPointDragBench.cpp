// A control point dragged over a 24-megapixel image in a 1000 x 700 preview that shows the
// engine's result: 60 motion events 16 ms apart, each written into the parameter store as
// "Handle[0]" by a listener that then invalidates the previews, as the main window does. Counted:
// the longest single event handled on the GUI thread (mouse, paint, tile piece or completion).
// Target: under 16 ms. Needs a display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/preview/preview_drag_bench
//
// BM_DragControlPoint's longest event: up to 5.6 ms on the idle 8-vCPU machine. Under load, what
// exceeds 16 ms is the GUI thread waiting for a processor or for the display server.
// BM_PointStepAndDraw (the move and a draw with the ring made anew) and BM_SizeRing (the ring over
// its square against over the whole view) time the control point's own share.
#include <algorithm>
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "adjustments/SliderDefinitions.h"
#include "bench/preview/EngineScene.h"
#include "bench/preview/GuiBenchmarkMain.h"
#include "engine/interface/PinxHandle.h"
#include "host/FilterRegistry.h"
#include "host/RIRFilterObject.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/FullImageBufferSet.h"
#include "preview/Preview.h"
#include "preview/PreviewChildEvent.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewUpdateListener.h"
#include "preview/SizeRing.h"
#include "widgets/draw/RgbaPixels.h"

#include "preview/tests/PreviewTestSupport.h"
#include <vector>
#include <wx/dcmemory.h>

namespace
{

using Clock = std::chrono::steady_clock;

// Times every event handler the toolkit calls, outermost calls only.
class TimingApp : public wxApp
{
public:
    void HandleEvent(wxEvtHandler* handler, wxEventFunction function, wxEvent& event) const override
    {
        if (depth_++ > 0)
        {
            wxApp::HandleEvent(handler, function, event);
            --depth_;
            return;
        }
        const Clock::time_point start = Clock::now();
        wxApp::HandleEvent(handler, function, event);
        longest_ = std::max(longest_, Clock::now() - start);
        ++handled_;
        --depth_;
    }
    void Reset() const
    {
        longest_ = Clock::duration::zero();
        handled_ = 0;
    }
    double LongestMs() const { return std::chrono::duration<double, std::milli>(longest_).count(); }
    long Handled() const { return handled_; }

private:
    mutable int depth_ = 0;
    mutable Clock::duration longest_{};
    mutable long handled_ = 0;
};

// Writes the dragged point into the store and invalidates, as the main window does.
class StoreWriter : public PreviewUpdateListener
{
public:
    explicit StoreWriter(DynamicParametersHostRIR& store) : store_(store) {}
    Preview* preview = nullptr;
    FullImageBufferSet* set = nullptr;

    void OnPreviewUpdate(PreviewChildObjectList*, PreviewChildEvent* event, PreviewChildObject* child,
                         wxRect*) override
    {
        using enum PreviewChildEventType;
        const PreviewChildEventType type = event->GetType();
        if (type != ValueChanged && type != GeometryWithControl && type != GeometryEdited && type != Moved)
            return;
        auto* point = static_cast<PreviewChildGenericControlPoint*>(child);
        PinxHandle handle{1,
                          1,
                          point->GetPosition().x,
                          point->GetPosition().y,
                          float(point->GetRelativeSize() * 100),
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0};
        handle.brightness = float(point->GetValue(0));
        store_.SetHandle("qor::Pinx.Handle[0]", handle);
        set->Invalidate();
        preview->InvalidateBuffers(true);
    }

private:
    DynamicParametersHostRIR& store_;
};

constexpr int kWidth = EngineScene::kWidth, kHeight = EngineScene::kHeight;

struct Scene
{
    Scene()
    {
        SetSizeDefinitionMaximum(0.9 * kWidth);
        setMap["bv.orrery"] = GetSliderDefinitions();
        frame = new wxFrame(nullptr, wxID_ANY, "drag", wxPoint(0, 0), wxSize(1040, 760));
        frame->Show();
        preview = new Preview(frame, {.id = 1001,
                                      .viewMode = PreviewViewMode::Effect,
                                      .record = image.Record(),
                                      .filter = filter,
                                      .fullImageSet = set,
                                      .threadManager = manager,
                                      .lists = {&points},
                                      .position = wxPoint(0, 0),
                                      .size = wxSize(1000, 700),
                                      .zoomMode = PreviewZoomMode::Fit});
        preview->SetSize(1000, 700);
        preview->BuildZoomSteps();
        preview->SetupImage();
        preview->Tools().SetTool(PreviewTool::Arrow);
        writer.preview = preview;
        writer.set = set;
        points.AddListener(&writer);
        point = new PreviewChildGenericControlPoint(&points, preview->GetFilterRect(), wxFont(), {3000, 2000},
                                                    setMap, "bv.orrery");
        point->SetRelativeSize(0.1);
        point->Select(true);
        manager->SetRunning(true);
        Settle(2000);
    }
    ~Scene()
    {
        points.RemoveListener(&writer);
        // The window closes only after the worker's last block came back, as the main window's does.
        manager->Pause();
        while (manager->IsBusy())
            Settle(5);
        // Deleted here, not at the next idle time: the object list it shows goes with this scene.
        delete frame;
        Settle(50);
    }

    // Runs the event loop for a while: paints, tile pieces, completions.
    void Settle(int milliseconds)
    {
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (Clock::now() < end)
        {
            wxTheApp->ProcessPendingEvents();
            loop.DispatchTimeout(1);
        }
    }

    void Send(wxEventType type, wxPoint at)
    {
        wxMouseEvent event(type);
        event.SetEventObject(preview);
        event.SetPosition(at);
        event.m_x = at.x;
        event.m_y = at.y;
        event.m_leftDown = type != wxEVT_LEFT_UP;
        preview->GetEventHandler()->ProcessEvent(event);
    }

    wxGUIEventLoop loop;
    wxEventLoopActivator activate{&loop};
    EngineScene engine{[](DynamicParametersHostRIR& store)
                       {
                           store.SetInt("qor::Pinx.HandleCount", 1);
                           store.SetHandle("qor::Pinx.Handle[0]",
                                           PinxHandle{1, 1, 3000, 2000, 10, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0});
                       }};
    RIRFilterObject* filter = engine.filter;
    FullImageBufferSet* set = engine.set.get();
    FilterThreadManager* manager = engine.manager.get();
    FakeImage& image = engine.image;
    PreviewChildGenericControlPoint::SliderSetMap setMap;
    wxFrame* frame = nullptr;
    Preview* preview = nullptr;
    PreviewChildObjectList points{1, "points"};
    StoreWriter writer{engine.store};
    PreviewChildGenericControlPoint* point = nullptr;
};

void BM_DragControlPoint(benchmark::State& state)
{
    Scene scene;
    const auto& app = static_cast<const TimingApp&>(*wxTheApp);
    double longest = 0;
    long handled = 0;
    for (auto _ : state)
    {
        app.Reset();
        const wxPoint start = scene.point->ScreenPosition(scene.preview->GetViewInfo(0)) +
                              scene.preview->GetImageArea().GetTopLeft();
        scene.Send(wxEVT_LEFT_DOWN, start);
        for (int i = 1; i <= 60; ++i)
        {
            scene.Send(wxEVT_MOTION, start + wxPoint(i * 3, i));
            scene.Settle(16);
        }
        scene.Send(wxEVT_LEFT_UP, start + wxPoint(180, 60));
        scene.Settle(16);
        longest = std::max(longest, app.LongestMs());
        handled += app.Handled();
        // Back to the start for the next round.
        scene.point->SetPosition({3000, 2000});
    }
    state.counters["longest_event_ms"] = longest;
    state.counters["events"] = benchmark::Counter(double(handled), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DragControlPoint)->Unit(benchmark::kMillisecond)->Iterations(3);

// The control point's own share of one drag step: the move and a draw with its size ring made
// anew, in a 1000 x 700 view of the whole 24-megapixel image (1/6).
void BM_PointStepAndDraw(benchmark::State& state)
{
    SetSizeDefinitionMaximum(0.9 * kWidth);
    PreviewChildGenericControlPoint::SliderSetMap setMap{{"bv.orrery", GetSliderDefinitions()}};
    PreviewChildObjectList points{1, "points"};
    auto* point = new PreviewChildGenericControlPoint(&points, wxRect(0, 0, kWidth, kHeight), wxFont(),
                                                      {3000, 2000}, setMap, "bv.orrery");
    point->SetRelativeSize(state.range(0) / 100.0);
    point->Select(true);
    PreviewViewInfo view;
    view.filterRect_ = view.visibleRect_ = wxRect(0, 0, kWidth, kHeight);
    view.zoomDen_ = 6;
    wxBitmap target(1000, 700, 24);
    wxMemoryDC dc(target);
    const wxPoint start = point->ScreenPosition(view);
    point->OnLeftDown(start, view, nullptr, false);
    int step = 0;
    for (auto _ : state)
    {
        step = (step + 1) % 60;
        point->OnDrag(start + wxPoint(step * 3, step), view, nullptr);
        point->Draw(dc, wxRect(0, 0, 1000, 700), view, false, false, true);
    }
    point->OnLeftUp(start, view, nullptr, false);
}
BENCHMARK(BM_PointStepAndDraw)->Arg(5)->Arg(50)->Unit(benchmark::kMicrosecond);

// The ring over its square against the ring over every pixel of the view, for a point of a
// quarter of the largest size.
void BM_SizeRing(benchmark::State& state)
{
    const bool wholeArea = state.range(0) != 0;
    const SizeRingTables tables = MakeSizeRingTables();
    const SizeRingView ring{wxRect(0, 0, kWidth, kHeight), 1, 6, {3000, 2000}, 0.25 * 0.9 * kWidth};
    const wxRect area = wholeArea ? wxRect(0, 0, 1000, 666) : SizeRingBounds(ring);
    std::vector<uint8_t> pixels(size_t(area.width) * area.height * 4);
    for (auto _ : state)
    {
        FillSizeRing({pixels.data(), area.width, area.height, area.width * 4}, area.GetTopLeft(), ring,
                     tables);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_SizeRing)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv, new TimingApp);
}
