// Writers and region copy per kernel set, beside a plain memcpy of the same bytes.
// Run: build/bench/image/image_bench (bytes_per_second is the figure to compare). On the 8-core
// 2.1 GHz build machine: memcpy 44 GB/s; writers 3x8 2.2 (portable) to 3.6 (SSE) GB/s, 3x16 5.3 to
// 6.2 GB/s; region copy 8 to 8 bits 2.4 to 2.6 GB/s, 16 to 16 bits 3.9 to 4.1 GB/s. The writers are
// bound by the per-pixel put, not by the stores.

#include "image/KernelSet.h"
#include "image/PixelWriters.h"
#include "image/RegionCopy.h"
#include "image/TiledImage.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{

constexpr int32_t width = 2048;
constexpr int32_t height = 1024;

struct Image
{
    _qorImage* image;
    Image(int32_t bytesPerSample, int32_t channels)
    {
        const qorRect rect{0, 0, width, height};
        image = CreateImageWithBuffer(width, height, channels == 1 ? qorColourGray : qorColourRGB,
                                      bytesPerSample * channels * 8, &rect);
        std::memset(image->tileData[0], 1, static_cast<size_t>(image->planeStrides[0]) * image->channels);
    }
    ~Image() { FreeImage(image); }
    int64_t Bytes() const { return int64_t{image->planeStrides[0]} * image->channels; }
};

void BM_Memcpy(benchmark::State& state)
{
    const auto bytes = static_cast<size_t>(state.range(0)) * 3 * width * height;
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Memcpy)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

template <typename Writer> void BM_Writer(benchmark::State& state)
{
    Image target(Writer::sampleSize, Writer::planes);
    const qorRect all{0, 0, width, height};
    for (auto _ : state)
    {
        Writer writer;
        writer.Begin(target.image, &all);
        for (int32_t y = 0; y < height; ++y)
        {
            writer.MoveTo(0, y);
            for (int32_t x = 0; x < width; ++x)
            {
                if constexpr (Writer::planes == 1)
                    writer.Put(x);
                else
                    writer.Put(x, y, x + y);
            }
        }
        writer.End();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * target.Bytes());
}
BENCHMARK(BM_Writer<PixelWriter3x8Ansi>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Writer<PixelWriter3x8Sse>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Writer<PixelWriter3x8Sse2>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Writer<PixelWriter3x16Ansi>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Writer<PixelWriter3x16Sse>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Writer<PixelWriter3x16Sse2>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Writer<PixelWriter1x8Ansi>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Writer<PixelWriter1x8Sse2>)->Unit(benchmark::kMillisecond);

// args: kernel set, source bytes per sample, destination bytes per sample, channel mask.
void BM_RegionCopy(benchmark::State& state)
{
    SetKernelImplementation(static_cast<int32_t>(state.range(0)));
    Image source(static_cast<int32_t>(state.range(1)), 3);
    Image destination(static_cast<int32_t>(state.range(2)), 3);
    const qorRect all{0, 0, width, height};
    const qorPoint origin{0, 0};
    for (auto _ : state)
    {
        CopyImageRect(source.image, destination.image, &all, &origin, static_cast<uint32_t>(state.range(3)));
        benchmark::ClobberMemory();
    }
    SetKernelImplementation(qorKernelSetUndecided);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * destination.Bytes());
}
BENCHMARK(BM_RegionCopy)
    ->ArgNames({"set", "from", "to", "mask"})
    ->ArgsProduct({{qorKernelSetPortable, qorKernelSetSse, qorKernelSetSse2}, {1, 2}, {1, 2}, {7}})
    ->Args({qorKernelSetSse2, 1, 1, 2})
    ->Unit(benchmark::kMillisecond);

} // namespace
