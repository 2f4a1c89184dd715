#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

#include "bench/engine/BenchPhotograph.h"
#include "engine/passes/ProcessContext.h"
#include "engine/passes/RegionBody.h"
#include "engine/prep/BandScheduling.h"
#include "engine/tests/support/ProcessHarness.h"
#include "image/KernelSet.h"
#include "qor/thread/ThreadPool.h"
#include "qor/thread/ThreadUtils.h"

// A full-resolution process call over a whole 24 MP photograph with 10 control points spread over
// it, as the full-resolution writer makes it. Arguments: kernel set (1 portable, 2 SSE, 3 SSE2),
// threads (0: one per processor), bytes per sample of source and destination (1 or 2), and whether
// the preparation and LSC images are found in their caches.
// Each miss is timed after a first call, as every tile of the writer but its first runs: that call
// lays the memory the filter keeps from call to call.
// 8-bit SSE2 miss on all threads: 0.257 s on the 8-vCPU build machine at a load of 1 to 3 (median
// of three rounds of bench/engine/peer-compare, which times this miss beside darktable's local
// contrast in the same run).
namespace
{
using enginebench::kHeight;
using enginebench::kWidth;
using enginebench::Photograph;

// The photograph, its filter with the grid built and the points read, and a destination.
struct Scene
{
    explicit Scene(int32_t bytes)
    {
        source = Photograph(bytes, 1);
        destination = enginetest::MakeUniformImage(kWidth, kHeight, bytes, 0, 0, 0);
        for (int32_t k = 0; k < 10; ++k)
        {
            PinxHandle point = enginetest::MakePoint(300 + (k % 5) * 1300, 800 + (k / 5) * 2400, 25);
            point.brightness = float(k % 3 - 1) * 30;
            point.contrast = float(k % 4) * 10;
            point.saturation = float(k % 2) * -40;
            harness.AddPoint(point, k * 10 - 40, k * 8 - 30);
        }
        harness.Prepare(source.get());
    }

    enginetest::ProcessHarness harness;
    enginetest::ImagePtr source;
    enginetest::ImagePtr destination;
};

Scene& SceneOf(int32_t bytes)
{
    // Kept to the end of the process: the test host's own records may go before a static here would.
    static auto* scenes = new std::map<int32_t, std::unique_ptr<Scene>>;
    auto& scene = (*scenes)[bytes];
    if (!scene)
        scene = std::make_unique<Scene>(bytes);
    return *scene;
}

void Process24MP(benchmark::State& state)
{
    const int32_t kernelSet = static_cast<int32_t>(state.range(0));
    const int32_t threads =
        state.range(1) > 0 ? static_cast<int32_t>(state.range(1)) : qor::thread::getNumberOfProcessors();
    const int32_t bytes = static_cast<int32_t>(state.range(2));
    const bool hit = state.range(3) != 0;
    Scene& scene = SceneOf(bytes);
    rirOrrery& filter = *scene.harness.filter;
    qor::thread::ThreadPool pool(threads);
    ProcessContext context = MakeProcessContext(filter);
    context.pool = &pool;
    context.bandCount = BandCountFor(threads);
    RIR_CALL_FILTER call{scene.source.get(), scene.destination.get(), {0, 0, kWidth, kHeight}, 1.0, 4, 0, 1};
    // A first call, as the writer's first tile: it fills the caches for a hit and lays the memory
    // the filter keeps from call to call.
    filter.PrepCache().Clear();
    filter.LscCache().Clear();
    ProcessWithKernelSet(context, kernelSet, &call);
    for (auto _ : state)
    {
        if (!hit)
        {
            state.PauseTiming();
            filter.PrepCache().Clear();
            filter.LscCache().Clear();
            state.ResumeTiming();
        }
        ProcessWithKernelSet(context, kernelSet, &call);
    }
    state.counters["pixels/s"] = benchmark::Counter(double(kWidth) * kHeight * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

// The preview's case: a 1000 x 700 area of the same photograph (clipped to it at 1/8, where the
// whole photograph is 750 x 500) in a preview call, its preparation and LSC images already cached,
// as when the user drags a slider. Arguments: kernel set, subsampling factor (1 or 8), 8-bit.
void PreviewArea(benchmark::State& state)
{
    const int32_t kernelSet = static_cast<int32_t>(state.range(0));
    const int32_t factor = static_cast<int32_t>(state.range(1));
    Scene& scene = SceneOf(1);
    const enginetest::ImagePtr source = factor == 1 ? nullptr : Photograph(1, factor);
    _qorImage* image = factor == 1 ? scene.source.get() : source.get();
    const enginetest::ImagePtr destination =
        enginetest::MakeUniformImage(image->width, image->height, 1, 0, 0, 0);
    const qorRect area{0, 0, std::min(1000, image->width), std::min(700, image->height)};
    rirOrrery& filter = *scene.harness.filter;
    ProcessContext context = MakeProcessContext(filter);
    RIR_CALL_FILTER call{image, destination.get(), area, 1.0 / factor, 2, 0, factor};
    filter.PrepCache().Clear();
    filter.LscCache().Clear();
    ProcessWithKernelSet(context, kernelSet, &call);
    for (auto _ : state)
        ProcessWithKernelSet(context, kernelSet, &call);
    state.counters["pixels/s"] = benchmark::Counter(
        double(area.width) * area.height * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(PreviewArea)
    ->ArgNames({"set", "factor"})
    ->ArgsProduct({{1, 2, 3}, {8, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(Process24MP)
    ->ArgNames({"set", "threads", "bytes", "hit"})
    ->ArgsProduct({{1, 2, 3}, {1, 0}, {1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);
