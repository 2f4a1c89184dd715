#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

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
//
// Measured last on an 8-vCPU AMD EPYC machine whose processors the system sees as 8 cores, though
// processors 1 and 5 share one core of the host (SmoothingPass run on both at once takes twice as
// long on each) and processor 0 runs a fifth slower than the rest; load average 2 to 5 with the
// runs' own threads. Each case in a process of its own, the cases interleaved, medians of ten
// rounds, 8-bit unless said, portable / SSE2:
//   all threads, miss: 1.98 s / 0.47 s (16-bit SSE2 0.48 s);
//   all threads, hit:  0.60 s / 0.235 s (16-bit SSE2 0.24 s);
//   one thread:        SSE2 miss 2.92 s, hit 1.61 s.
// All threads give 6.2 times one thread on an SSE2 miss (the rounds' own ratios 5.3 to 8.8 as the
// host's load moved, median 6.1) and 6.9 on a hit; SSE2 is 4.2 times the portable set on a miss and
// 2.54 on a hit. The preparation's smoothing, whose packed arithmetic a shared core halves, scales
// least: about 5.3 times one thread, the pinx and effect passes about 7. Keeping the preparation's
// rows in flight from call to call took the miss from 522 to 493 ms (medians of five interleaved
// rounds). Each miss is timed after a first call, as every tile of the writer but its first runs:
// that call lays the memory the filter keeps from call to call.
//
// Before, on the 8-vCPU development machine, whose 8 processors are 4 cores of two hardware
// threads each (two one-thread runs pinned to processors 0 and 4 slow each other 1.7 times, on 0
// and 1 or 0 and 7 only 1.1 times), with nothing else running: load average 5 to 6 with the runs'
// own threads, on a host whose noise moves the same run by a tenth or more from hour to hour. Each
// case in a process of its own, the cases interleaved, medians of five rounds (one thread: three),
// 8-bit unless said, portable / SSE2:
//   all threads, miss: 1.77 s / 0.46 s (SSE2 0.43 to 0.47; 16-bit SSE2 0.46 s);
//   all threads, hit:  0.52 s / 0.20 s (SSE2 0.20 to 0.21; 16-bit SSE2 0.21 s);
//   one thread:        SSE2 miss 2.76 s, hit 1.52 s; portable hit 3.85 s.
// All threads give 6.0 times one thread on an SSE2 miss (6.4 by the best runs) and 7.4 on a hit;
// SSE2 is 3.9 times the portable set on a miss and 2.57 on a hit (2.45 to 2.60 round by round;
// one thread 2.54). Half an hour later, five more rounds: SSE2 miss 0.49 s (0.48 to 0.52), hit
// 0.23 s, portable hit 0.57 s (2.55 times the SSE2 hit by round); the one-thread SSE2 miss 2.81 and
// 2.85 s in the two rounds the host did not disturb (3.9 s in the others), 5.8 and 5.9 times the
// all-thread miss.
// What remains of an SSE2 hit is mostly the effect pass, the same scalar code in every set (about
// 140 ms; the pinx pass 60 ms, the blur 9 ms); of the effect pass the shadow lift takes about a
// quarter and the power step a fifth (each measured by leaving it out). What remains of a miss is
// mostly the SSE2 smoothing, whose packed arithmetic both hardware threads of a core compete for:
// the preparation runs about 4.3 times faster on all threads than on one, the other passes 6.7 to
// 7.9 times.
//
// Earlier figures, SSE2 at all threads unless said: 0.91 s a miss and 0.27 s a hit before the
// preparation's rows in flight, the SSE2 smoothing and joined interpolation and the pinx pass's
// sums, points and source rows; a miss 0.55 to 0.60 s before the kept preparation and LSC images
// and the bands staying on from step to step, then 0.45 s and a hit 0.21 s (idle machine, load 1
// to 3; one thread: miss 11.9 s / 2.65 s, hit 3.59 s / 1.54 s, so SSE2 against portable 2.3 on a
// hit). One-thread hits pinned to one processor, portable / SSE2: 4.81 / 1.97 s before the tones
// composed into one table, the power table's cells loaded in pairs and the pinx pass's row terms
// made once per row, 4.67 / 1.93 s after; then 4.23 / 1.77 s before the effect pipeline's channel
// loops unrolled and its maps read in place, the pinx pass's 16-bit maps written four pixels at a
// time and one-plane rows put in runs, 4.07 / 1.61 s after. With the preparation's steps cut into
// strips no narrower than 768 columns (32 strips of 188 columns before), interleaved with the build
// before: miss 480 against 418 ms by medians, 16-bit 482 against 423 ms. With the pinx and effect
// passes of a large area in four times the bands, interleaved with the build before: hit 250
// against 222 ms, portable hit 618 against 553 ms, miss 506 against 480 ms.
//
// PreviewArea below, portable / SSE2: 11.8 / 5.4 ms at 1/8, 22.1 / 8.4 ms at 1/1 on the EPYC
// machine (medians of three); 11.1 / 5.1 ms at 1/8, 19.4 / 7.5 ms at 1/1 with the development
// machine's first figures; 8.7 / 4.5 ms and 15.6 / 6.8 ms on the idle machine of the 0.45 s miss.
namespace
{
constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

// The photograph at a subsampling factor: every factor-th pixel of the full-resolution one.
enginetest::ImagePtr Photograph(int32_t bytes, int32_t factor)
{
    return enginetest::MakeRgbImage(kWidth / factor, kHeight / factor, bytes,
                                    [=](int32_t column, int32_t row, int32_t plane)
                                    {
                                        const int32_t x = column * factor, y = row * factor;
                                        const int32_t v = ((x / 300 + y / 200) % 2 ? 180 : 60) +
                                                          (x * 7 + y * 13 + plane * 29) % 23;
                                        return bytes == 1 ? v : v * 257;
                                    });
}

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
