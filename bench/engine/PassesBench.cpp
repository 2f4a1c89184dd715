/*
 * Each benchmark fills its source and plane images pixel by pixel, then builds handles or tone
 * curves and the shared record. All of this happens once, before the timed loop. Each iteration
 * makes a single kernel call over rows 0 to 1023, and the pixels/s counter turns the iteration
 * count into a rate. Range values other than the SSE and SSE2 constants fall back to the portable
 * member.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/OrreryTables.h"
#include "engine/passes/EffectPass.h"
#include "engine/passes/KernelRecords.h"
#include "engine/passes/PinxPass.h"
#include "engine/tests/support/TestHost.h"
#include "engine/tests/support/TestImages.h"
#include "image/KernelSet.h"
#include "image/TiledImage.h"

// The two control-point kernels alone, on the calling thread, over a 1024 x 1024 area: the pinx
// pass with 10 active points (argument: kernel set) and the effect pass (arguments: kernel set, and
// whether it counts the histogram, as an edited-image call does; 8-bit destination, every step of
// the pipeline active). CPU time per call.
namespace
{
constexpr int32_t kSide = 1024;
constexpr qorRect kArea{0, 0, kSide, kSide};

// Every intermediate image comes from here at the bit depth given (96 or 48 below), with its
// buffer over kArea.
enginetest::ImagePtr Make(int32_t bits)
{
    return enginetest::ImagePtr(CreateImageWithBuffer(kSide, kSide, qorColourRGB, bits, &kArea));
}

// Places the points on a 5 x 2 grid. For example, k = 7 gives x = 100 + 2 * 200 = 500 and y = 200
// + 600 = 800. Brightness runs from -2000 at k = 0 to 1600 at k = 9.
std::vector<rirOrreryHandle> TenPoints()
{
    std::vector<rirOrreryHandle> points(10);
    for (int32_t k = 0; k < 10; ++k)
    {
        rirOrreryHandle& point = points[size_t(k)];
        point.x = float(100 + (k % 5) * 200);
        point.y = float(200 + (k / 5) * 600);
        point.c0 = float(20000 + k * 3000);
        point.falloff = 8e6f;
        point.lightnessWeight = 60;
        point.chromaWeight = 80;
        point.stepCount = 6;
        point.contrast = k * 500;
        point.brightness = float(k * 400 - 2000);
        for (int32_t i = 0; i < 9; ++i)
            point.matrix[i] = i % 4 == 0 ? 1024.0f : 10.0f;
        point.active = true;
    }
    return points;
}

// Templated so that the handle array and the loop parameters match the member's implementation
// type.
template <typename Implementation>
void RunPinx(benchmark::State& state, void (*member)(const PinxShared&, pinx_loop_params<Implementation>))
{
    enginetest::TestHost host;
    auto source = enginetest::MakeRgbImage(kSide, kSide, 1,
                                           [](int32_t x, int32_t y, int32_t plane)
                                           { return (x * 3 + y * 5 + plane * 70) % 256; });
    auto prep = Make(96);
    // Plane 0 ramps as 30x + 20y, reaching 51150 at (1023, 1023). Planes 1 and 2 stay at 300 and
    // 600.
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            for (int32_t plane = 0; plane < 3; ++plane)
                enginetest::SetSampleAt(prep.get(), x, y, plane,
                                        plane == 0 ? 30 * x + 20 * y : 300.0 * plane);
    auto brightness = Make(96), tone = Make(48), colour = Make(48), structure = Make(96);
    const std::vector<rirOrreryHandle> points = TenPoints();
    std::vector<int32_t> active = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    RIR_CALL_FILTER call{source.get(), nullptr, kArea, 1.0, 1, 0, 1};
    HandleArray<Implementation> handles;
    // The handles must be filled before the loop, and they are released after it.
    FillHandleArray<Implementation>(points.data(), 10, &call, 16, handles);
    const PinxShared shared{
        host.Record(), active.data(), 10, {{1024, 0, 0, 0, 1024, 0, 0, 0, 1024}, 0, 0, 0}};
    for (auto _ : state)
        member(shared, {0, kSide - 1, brightness.get(), tone.get(), colour.get(), structure.get(), prep.get(),
                        kArea, &call, &handles});
    handles.Release();
    // Each iteration covers 1024 * 1024 = 1,048,576 pixels, and kIsRate divides the total by the
    // elapsed time.
    state.counters["pixels/s"] =
        benchmark::Counter(double(kSide) * kSide * double(state.iterations()), benchmark::Counter::kIsRate);
}

void PinxPass(benchmark::State& state)
{
    // Set 1, and any value other than the two SSE constants, runs the portable member.
    switch (state.range(0))
    {
    case qorKernelSetSse:
        return RunPinx(state, InterpolateHandles8SSE);
    case qorKernelSetSse2:
        return RunPinx(state, InterpolateHandles8SSE2);
    default:
        return RunPinx(state, InterpolateHandles8AnsiC);
    }
}

void EffectPass(benchmark::State& state)
{
    enginetest::TestHost host;
    // Static, so the tables are built only on the first run and shared by every later argument
    // combination.
    static const OrreryTables tables;
    std::array<int32_t, 2048> contrast;
    std::array<std::array<int32_t, 2048>, 3> curves;
    // The contrast curve is the identity, and the tone curves scale by 32, so i = 2047 gives
    // 65504.
    for (int32_t i = 0; i < 2048; ++i)
    {
        contrast[size_t(i)] = i;
        for (auto& curve : curves)
            curve[size_t(i)] = i * 32;
    }
    auto brightness = Make(96), blurred = Make(96), structure = Make(96), tone = Make(48), colour = Make(48);
    auto destination = enginetest::MakeUniformImage(kSide, kSide, 1, 0, 0, 0);
    const enginetest::ImagePtr lsc(CreateImageWithBuffer(kSide, kSide, qorColourGray, 16, &kArea));
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
        {
            // Brightness crosses zero at x = 512 and blurred at x = 500, so the two differ by 120
            // at every pixel.
            enginetest::SetSampleAt(brightness.get(), x, y, 0, (x - 512) * 10);
            enginetest::SetSampleAt(blurred.get(), x, y, 0, (x - 500) * 10);
            enginetest::SetSampleAt(structure.get(), x, y, 0, (y - 512) * 4);
            // Masking with 0xffe0 clears the low five bits, so x = 3 gives 180 & 0xffe0 = 160.
            enginetest::SetSampleAt(lsc.get(), x, y, 0, (x * 60) & 0xffe0);
            // Plane 1 cycles through 6192, 8192 and 10192 as x % 3 runs from 0 to 2.
            const int32_t tones[3] = {30000 + y * 5, 8192 + (x % 3 - 1) * 2000, 40000};
            for (int32_t plane = 0; plane < 3; ++plane)
            {
                enginetest::SetSampleAt(tone.get(), x, y, plane, tones[plane]);
                enginetest::SetSampleAt(colour.get(), x, y, plane, (x * 64 + y * 16 + plane * 9000) % 65536);
            }
        }
    RIR_CALL_FILTER call{colour.get(), destination.get(), kArea, 1.0, 1, 0, 1};
    ToneCurves tones;
    ComposeToneCurves(contrast, curves, tones);
    const EffectShared shared{host.Record(), {&tables, &tones, true}};
    const EffectJob job = state.range(0) == qorKernelSetSse2  ? ApplyEffectsSSE2
                          : state.range(0) == qorKernelSetSse ? ApplyEffectsSSE
                                                              : ApplyEffectsAnsiC;
    // One array is passed on every iteration and is never reset. A null pointer is passed when
    // argument 1 is 0.
    HistogramCounts histogram{};
    for (auto _ : state)
        job(shared, {0, kSide - 1, brightness.get(), blurred.get(), lsc.get(), tone.get(), colour.get(),
                     structure.get(), &call, state.range(1) != 0 ? &histogram : nullptr});
    state.counters["pixels/s"] =
        benchmark::Counter(double(kSide) * kSide * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(PinxPass)->ArgName("set")->DenseRange(1, 3)->Unit(benchmark::kMillisecond);
// Crosses three kernel sets with histogram off and on, giving six runs.
BENCHMARK(EffectPass)
    ->ArgNames({"set", "histogram"})
    ->ArgsProduct({{1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
