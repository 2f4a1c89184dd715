// What a start does with one 24-megapixel photograph before the window shows it, through the host:
// on the window's thread the admission and the image's information (headers alone), then on the
// load's thread the working copy, the proof of the declared size and the decode into the buffer.
// The same photograph as a baseline JPEG, an arithmetic-coded JPEG, an uncompressed TIFF and a
// JPEG-compressed TIFF of 8 rows a strip; each iteration is a fresh host, as a fresh start is.
// Run: build/bench/host/host_time_to_image_bench --benchmark_repetitions=5
//   --benchmark_enable_random_interleaving=true
// window_s is the window's thread's part, the time to the window; the iteration's time, to the
// image decoded, is what the first filtered paint waits for beside a fixed filter pass.
// At a load of 39 on 8 cores, medians of 3: window_s 1 ms (arithmetic JPEG) and 11 ms (JPEG TIFF)
// against 779 ms and 529 ms while the window's thread proved them too.

#include "host/ImageHost.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

constexpr uint32_t kWidth = 6000;
constexpr uint32_t kHeight = 4000;

namespace fixtures = imaging::testing;
using Clock = std::chrono::steady_clock;

// The photograph in each format, written once; working copies go to a folder of their own.
struct Photographs
{
    Photographs()
    {
        ::setenv("TMPDIR", folder.File("").c_str(), 1);
        fixtures::JpegFixture jpeg;
        jpeg.width = kWidth;
        jpeg.height = kHeight;
        jpeg.pixels.resize(size_t{kWidth} * kHeight * 3);
        for (size_t i = 0; i < jpeg.pixels.size(); ++i)
            jpeg.pixels[i] = uint8_t(fixtures::SmoothSample(
                uint32_t(i / 3 % kWidth), uint32_t(i / 3 / kWidth), uint32_t(i % 3), 255, kWidth, kHeight));
        fixtures::WriteJpeg(baselineJpeg, jpeg);
        jpeg.arithmetic = true;
        fixtures::WriteJpeg(arithmeticJpeg, jpeg);
        fixtures::TiffFixture tiff;
        tiff.width = kWidth;
        tiff.height = kHeight;
        tiff.smooth = true;
        tiff.rowsPerStrip = 8;
        fixtures::WriteTiff(uncompressedTiff, tiff);
        // RGB: libtiff's JPEG codec subsamples YCbCr only in strips of 16 rows.
        tiff.compression = COMPRESSION_JPEG;
        fixtures::WriteTiff(jpegTiff, tiff);
    }
    fixtures::ScratchFolder folder;
    std::string baselineJpeg = folder.File("baseline.jpg");
    std::string arithmeticJpeg = folder.File("arithmetic.jpg");
    std::string uncompressedTiff = folder.File("uncompressed.tif");
    std::string jpegTiff = folder.File("jpeg.tif");
};

const Photographs& Photos()
{
    static const Photographs photographs;
    return photographs;
}

void TimeToImage(benchmark::State& state, const std::string& path)
{
    imaging::ImagingFactory factory;
    double windowSeconds = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        ImageHost host(&factory);
        host.AddImageFile(path);
        host.SelectImage(0);
        host.Buffer().Allocate();
        windowSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        host.EnableImageLoading(true);
        SetRecordInRect(host.Record(), {0, 0, int32_t(kWidth), int32_t(kHeight)});
        host.CallAdvanceState();
        if (!host.ImageLoaded())
        {
            state.SkipWithError("the image did not load");
            return;
        }
    }
    state.counters["window_s"] = windowSeconds / double(state.iterations());
}

void BM_TimeToImage_BaselineJpeg(benchmark::State& state)
{
    TimeToImage(state, Photos().baselineJpeg);
}
void BM_TimeToImage_ArithmeticJpeg(benchmark::State& state)
{
    TimeToImage(state, Photos().arithmeticJpeg);
}
void BM_TimeToImage_UncompressedTiff(benchmark::State& state)
{
    TimeToImage(state, Photos().uncompressedTiff);
}
void BM_TimeToImage_JpegTiff(benchmark::State& state)
{
    TimeToImage(state, Photos().jpegTiff);
}

} // namespace

BENCHMARK(BM_TimeToImage_BaselineJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimeToImage_ArithmeticJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimeToImage_UncompressedTiff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimeToImage_JpegTiff)->Unit(benchmark::kMillisecond)->UseRealTime();
