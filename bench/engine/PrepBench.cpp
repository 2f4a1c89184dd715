#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "bench/engine/BenchPhotograph.h"
#include "engine/BilateralGrid.h"
#include "engine/HostProxy.h"
#include "engine/interface/RirInterface.h"
#include "engine/prep/JoinedInterpolation.h"
#include "engine/prep/LockedPlanes.h"
#include "engine/prep/PrepPasses.h"
#include "engine/prep/StochasticSmoothing.h"
#include "engine/tests/support/TestHost.h"
#include "engine/tests/support/TestImages.h"
#include "image/KernelSet.h"
#include "image/TiledImage.h"
#include "qor/thread/ThreadPool.h"

// The preparation image of a whole 24 MP photograph (8-bit source): conversion in, three smoothing
// passes in bands, conversion out. Arguments: kernel set (1 portable, 2 SSE, 3 SSE2) and the pool's
// thread count, which is also the number of bands.
//
// Shared 8-core build machine, ms per 24 MP: Preparation SSE2 1491 to 1638 on one thread, 388 to 790
// on 8, portable 2398 to 4028 on 8; SmoothingPass (one thread) SSE2 70 to 75M pixels/s, portable
// 9.8M; JoinedInterpolation (one thread) SSE2 10 ms per area, portable 28 ms.
namespace
{
using enginebench::kHeight;
using enginebench::kWidth;

const _qorImage* Photograph()
{
    static const enginetest::ImagePtr image = enginebench::Photograph(1, 1);
    return image.get();
}

void Preparation(benchmark::State& state)
{
    const int32_t kernelSet = static_cast<int32_t>(state.range(0));
    const int32_t threads = static_cast<int32_t>(state.range(1));
    enginetest::TestHost host;
    const rirHostProxy proxy(host.Record());
    qor::thread::ThreadPool pool(threads);
    const qorRect whole = {0, 0, kWidth, kHeight};
    const enginetest::ImagePtr destination(CreateImageWithBuffer(kWidth, kHeight, qorColourRGB, 96, &whole));
    RIR_CALL_FILTER call = {const_cast<_qorImage*>(Photograph()), nullptr, whole, 1.0, 1, 0, 1};
    const PrepResources resources = {&proxy, &pool, threads};
    for (auto _ : state)
    {
        if (!RunBandPasses(resources, &call, destination.get(), &whole, &whole, &whole, &whole,
                           PrepKernelsFor(kernelSet, 1)))
        {
            state.SkipWithError("the host could not make the intermediate images");
            break;
        }
    }
    state.counters["pixels/s"] = benchmark::Counter(double(kWidth) * kHeight * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
// One smoothing pass of a 1024 x 1024 area on the calling thread, per kernel set: the kernel alone,
// without the pool, in CPU time.
void SmoothingPass(benchmark::State& state)
{
    // The SSE set smooths with the portable member.
    const SmoothPassJob job = state.range(0) == qorKernelSetSse2 ? SmoothPassSSE2 : SmoothPassAnsiC;
    const qorRect source = {0, 0, 1088, 1088};
    const qorRect destination = {32, 32, 1024, 1024};
    const enginetest::ImagePtr in(CreateImageWithBuffer(1088, 1088, qorColourRGB, 96, &source));
    const enginetest::ImagePtr out(CreateImageWithBuffer(1088, 1088, qorColourRGB, 96, &destination));
    for (int32_t y = 0; y < 1088; ++y)
    {
        for (int32_t x = 0; x < 1088; ++x)
        {
            for (int32_t p = 0; p < 3; ++p)
            {
                enginetest::SetSampleAt(in.get(), x, y, p,
                                        ((x / 100 + y / 80) % 2 ? 30000 : 9000) + (x * 7 + y) % 900);
            }
        }
    }
    const LockedPlanes<float> sourceRows(in.get(), source, qorLockRead);
    const LockedPlanes<float> destinationRows(out.get(), destination, qorLockWrite);
    for (auto _ : state)
    {
        job(WholeRows(sourceRows.Planes()), &source, WholeRows(destinationRows.Planes()), &destination, 0, 32,
            32 + 1023);
    }
    state.counters["pixels/s"] =
        benchmark::Counter(1024.0 * 1024 * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The grid read back over a 1024 x 1024 area of the photograph on the calling thread, in CPU time:
// the job of the LSC image's first step. Argument: kernel set (SSE2 has its own member).
void JoinedInterpolation(benchmark::State& state)
{
    const JoinedInterpolationJob job =
        state.range(0) == qorKernelSetSse2 ? JoinedInterpolation8SSE2 : JoinedInterpolation8;
    static const BilateralGrid grid = []
    {
        BilateralGrid built;
        built.Prepare(kWidth, kHeight);
        built.Accumulate(Photograph(), nullptr);
        built.Build();
        return built;
    }();
    const qorRect area = {2000, 1500, 1024, 1024};
    const enginetest::ImagePtr out(CreateImageWithBuffer(kWidth, kHeight, qorColourGray, 16, &area));
    const LSC_joined_interpolation_param block =
        JoinedInterpolationBlock(grid, Photograph(), out.get(), &area, 1, area.y, area.y + area.height - 1);
    for (auto _ : state)
    {
        job(block);
    }
    state.counters["pixels/s"] =
        benchmark::Counter(1024.0 * 1024 * double(state.iterations()), benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK(JoinedInterpolation)
    ->ArgName("kernels")
    ->Args({qorKernelSetPortable})
    ->Args({qorKernelSetSse2})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(SmoothingPass)
    ->ArgName("kernels")
    ->DenseRange(qorKernelSetPortable, qorKernelSetSse2)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(Preparation)
    ->ArgNames({"kernels", "threads"})
    ->ArgsProduct({{qorKernelSetPortable, qorKernelSetSse, qorKernelSetSse2}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
