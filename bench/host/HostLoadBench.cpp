// Loading a 24-megapixel image into the shared buffer (decode row by row, spread into planes)
// against copying the frame's pixels out of the decoder in one call.
// Run: build/bench/host/host_bench --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
// Loading an 8-bit JPEG took 5 % more CPU time than copying its frame (BM_LoadJpeg8 against
// BM_CopyFrameJpeg8, medians, at a load of about 13).

#include "host/ImageHost.h"
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr uint32_t kWidth = 6000;
constexpr uint32_t kHeight = 4000;

namespace fixtures = imaging::testing;

// The fixtures are written once for all benchmarks.
struct Images
{
    Images()
    {
        fixtures::JpegFixture jpeg;
        jpeg.width = kWidth;
        jpeg.height = kHeight;
        fixtures::WriteJpeg(jpegPath, jpeg);
        fixtures::TiffFixture tiff;
        tiff.width = kWidth;
        tiff.height = kHeight;
        tiff.bitsPerSample = 16;
        tiff.rowsPerStrip = 16;
        fixtures::WriteTiff(tiffPath, tiff);
    }
    fixtures::ScratchFolder folder;
    std::string jpegPath = folder.File("image.jpg");
    std::string tiffPath = folder.File("image.tif");
};

const Images& TestImages()
{
    static const Images images;
    return images;
}

void CopyFrame(benchmark::State& state, const std::string& path, imaging::PixelFormat target)
{
    const uint64_t stride = imaging::RowBytesOf(target, kWidth);
    std::vector<uint8_t> pixels(stride * kHeight);
    for (auto _ : state)
    {
        std::unique_ptr<imaging::ImageDecoder> decoder;
        imaging::ImagingFactory().CreateDecoderFromFilename(path, decoder);
        decoder->CopyPixels({0, 0, int32_t(kWidth), int32_t(kHeight)}, target, uint32_t(stride),
                            pixels.size(), pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
}

void LoadIntoBuffer(benchmark::State& state, const std::string& path)
{
    imaging::ImagingFactory factory;
    ImageHost host(&factory);
    host.AddImageFile(path);
    host.Buffer().Allocate();
    host.SelectImage(0);
    host.EnableImageLoading(true);
    FilterRecord* record = host.Record();
    SetRecordInRect(record, {0, 0, int32_t(kWidth), int32_t(kHeight)});
    host.CallAdvanceState(); // the working copy is made once
    for (auto _ : state)
    {
        record->inRect = {0, 0, 0, -1}; // a forced reload decodes again
        host.CallAdvanceState();
        benchmark::DoNotOptimize(host.Buffer().Data());
    }
    if (!host.ImageLoaded())
        state.SkipWithError("the image did not load");
}

void BM_CopyFrameJpeg8(benchmark::State& state)
{
    CopyFrame(state, TestImages().jpegPath, imaging::PixelFormat::Format24bppRGB);
}
void BM_LoadJpeg8(benchmark::State& state)
{
    LoadIntoBuffer(state, TestImages().jpegPath);
}
void BM_CopyFrameTiff16(benchmark::State& state)
{
    CopyFrame(state, TestImages().tiffPath, imaging::PixelFormat::Format48bppRGB);
}
void BM_LoadTiff16(benchmark::State& state)
{
    LoadIntoBuffer(state, TestImages().tiffPath);
}

} // namespace

BENCHMARK(BM_CopyFrameJpeg8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJpeg8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFrameTiff16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTiff16)->Unit(benchmark::kMillisecond);
