// A framed 1000 x 700 preview of a 24-megapixel 8-bit image filtered by the engine with ten
// control points: after a parameter change (the previews' InvalidateBuffers and the whole-image
// set's Invalidate), the time until the refreshed view stands, every block filtered and the last
// tile piece converted, pending events pumped throughout. Targets: fit view at most 50 ms, 100 %
// view at most 100 ms. Needs a display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/preview/preview_refresh_bench
//
// Measured on the idle 8-vCPU development machine (load average near 1):
// BM_RefreshAfterParameterChange/0 (fit, 4 tiles) 21.9 ms wall with 14.9 ms of the GUI thread's
// processor time, /1 (100 %, 6 tiles) 42.5 ms with 36.2 ms: both within their targets. Under a load
// of 15 to 17 (other builds on every processor) the same took 71.8 ms and 131 ms: most of the wall
// time is then the engine's bands waiting for processors, for the whole-image result (refreshed
// first) and then the visible blocks. Since the whole-image result is prepared and filtered on the
// worker, A/B at a load of 15 to 16: /0 before 42.7 to 76.4 ms, after 58.2 to 119 ms; /1 before 118
// to 169 ms, after 103 to 145 ms: the same within the noise of the load (this loop spins on the
// GUI thread while it waits, so its processor time is no measure here).
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "bench/preview/EngineScene.h"
#include "bench/preview/GuiBenchmarkMain.h"
#include "engine/interface/PinxHandle.h"
#include "host/FilterRegistry.h"
#include "host/RIRFilterObject.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/FullImageBufferSet.h"
#include "preview/Preview.h"
#include "preview/tests/PreviewTestSupport.h"

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int kWidth = EngineScene::kWidth, kHeight = EngineScene::kHeight, kPoints = 10;

PinxHandle Point(int i, float brightness)
{
    return PinxHandle{1, 1, 500 + i * 550, 400 + (i % 4) * 900, 8.0f, 0, 0, brightness, 0, 0, 0, 0, 0, 0, 0};
}

struct Scene
{
    explicit Scene(bool oneToOne)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "refresh", wxPoint(0, 0), wxSize(1040, 760));
        frame->Show();
        preview = new Preview(frame, {.id = 1001,
                                      .viewMode = PreviewViewMode::Effect,
                                      .record = image.Record(),
                                      .filter = filter,
                                      .fullImageSet = set,
                                      .threadManager = manager,
                                      .position = wxPoint(0, 0),
                                      .size = wxSize(1000, 700),
                                      .framed = true,
                                      .zoomMode = PreviewZoomMode::Fit,
                                      .separatorHandle = true,
                                      .skin = 0,
                                      .title = "scene.jpg"});
        preview->SetSize(1000, 700);
        preview->BuildZoomSteps();
        preview->SetupImage();
        if (oneToOne)
            preview->ZoomTo100(kWidth / 2, kHeight / 2);
        Settle();
    }
    ~Scene()
    {
        manager->Pause();
        Settle();
        // Deleted here, not at the next idle time: the object list it shows goes with this scene.
        delete frame;
        wxTheApp->ProcessPendingEvents();
    }

    // Until every block is back and every tile piece converted.
    void Settle()
    {
        do
        {
            wxTheApp->ProcessPendingEvents();
            loop.DispatchTimeout(0);
        } while (manager->IsBusy() || wxTheApp->HasPendingEvents());
    }

    wxGUIEventLoop loop;
    wxEventLoopActivator activate{&loop};
    EngineScene engine{[](DynamicParametersHostRIR& store)
                       {
                           store.SetInt("qor::Pinx.HandleCount", kPoints);
                           for (int i = 0; i < kPoints; ++i)
                               store.SetHandle(wxString::Format("qor::Pinx.Handle[%d]", i), Point(i, 40));
                       }};
    FakeImage& image = engine.image;
    RIRFilterObject* filter = engine.filter;
    FullImageBufferSet* set = engine.set.get();
    FilterThreadManager* manager = engine.manager.get();
    wxFrame* frame = nullptr;
    Preview* preview = nullptr;
};

// Arg 0: fit view, 1: 100 % view.
void BM_RefreshAfterParameterChange(benchmark::State& state)
{
    Scene scene(state.range(0) != 0);
    int round = 0;
    for (auto _ : state)
    {
        scene.engine.store.SetHandle("qor::Pinx.Handle[0]", Point(0, float(20 + (++round % 2) * 40)));
        const Clock::time_point start = Clock::now();
        scene.set->Invalidate();
        scene.preview->InvalidateBuffers(true);
        scene.Settle();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["tiles"] = double(scene.preview->Grid().GetTiles().size());
}
BENCHMARK(BM_RefreshAfterParameterChange)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv, new wxApp);
}
