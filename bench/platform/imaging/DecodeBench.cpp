// Row-by-row decoding as the image loader does it (one row a call, into the target format), and
// the row conversion alone.
// Run: build/bench/platform/imaging/platform_imaging_bench (bytes_per_second counts output bytes).
// On the 8-core build machine: JPEG 1536 x 1024 to 24bpp RGB 17 ms (264 MB/s); 16-bit LZW TIFF to
// 48bpp RGB 47 ms (194 MB/s); conversions 320 (CMYK) to 610 MB/s through the generic per-pixel path.

#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/RowConverter.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace
{
constexpr uint32_t kWidth = 1536;
constexpr uint32_t kHeight = 1024;

// `beforeEach`, where given, runs untimed before each decode.
void DecodeRows(benchmark::State& state, const std::string& path, imaging::PixelFormat target,
                const std::function<void()>& beforeEach = {})
{
    const uint32_t stride = static_cast<uint32_t>(imaging::RowBytesOf(target, kWidth));
    std::vector<uint8_t> row(stride);
    for (auto _ : state)
    {
        if (beforeEach)
        {
            state.PauseTiming();
            beforeEach();
            state.ResumeTiming();
        }
        std::unique_ptr<imaging::ImageDecoder> decoder;
        if (imaging::ImagingFactory().CreateDecoderFromFilename(path, decoder) != imaging::ImagingStatus::Ok)
        {
            state.SkipWithError("cannot open the fixture");
            return;
        }
        for (uint32_t y = 0; y < kHeight; ++y)
            decoder->CopyPixels({0, static_cast<int32_t>(y), static_cast<int32_t>(kWidth), 1}, target, stride,
                                row.size(), row.data());
        benchmark::DoNotOptimize(row.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * stride * kHeight);
}

void WriteBenchJpeg(const std::string& path)
{
    imaging::testing::JpegFixture fixture;
    fixture.width = kWidth;
    fixture.height = kHeight;
    imaging::testing::WriteJpeg(path, fixture);
}

void BM_DecodeJpegRows(benchmark::State& state)
{
    imaging::testing::ScratchFolder folder;
    const std::string path = folder.File("image.jpg");
    WriteBenchJpeg(path);
    DecodeRows(state, path, imaging::PixelFormat::Format24bppRGB);
}
BENCHMARK(BM_DecodeJpegRows)->Unit(benchmark::kMillisecond);

// The same JPEG rewritten before each decode: each is a file's first, which hears every bad code
// (the one above decodes a file heard clean before, as a step back to a photo or its Save does).
void BM_DecodeJpegRowsOfAFreshFile(benchmark::State& state)
{
    imaging::testing::ScratchFolder folder;
    const std::string written = folder.File("written.jpg");
    WriteBenchJpeg(written);
    const std::string path = folder.File("image.jpg");
    DecodeRows(
        state, path, imaging::PixelFormat::Format24bppRGB,
        [&]
        { std::filesystem::copy_file(written, path, std::filesystem::copy_options::overwrite_existing); });
}
BENCHMARK(BM_DecodeJpegRowsOfAFreshFile)->Unit(benchmark::kMillisecond);

void BM_DecodeTiff16LzwRows(benchmark::State& state)
{
    imaging::testing::ScratchFolder folder;
    const std::string path = folder.File("image.tif");
    imaging::testing::TiffFixture fixture;
    fixture.width = kWidth;
    fixture.height = kHeight;
    fixture.bitsPerSample = 16;
    fixture.rowsPerStrip = 16;
    fixture.compression = COMPRESSION_LZW;
    imaging::testing::WriteTiff(path, fixture);
    DecodeRows(state, path, imaging::PixelFormat::Format48bppRGB);
}
BENCHMARK(BM_DecodeTiff16LzwRows)->Unit(benchmark::kMillisecond);

void BM_ConvertRow(benchmark::State& state, imaging::PixelFormat from, imaging::PixelFormat to)
{
    const imaging::RowLayout source = *imaging::LayoutOfPixelFormat(from);
    const imaging::RowLayout target = *imaging::LayoutOfPixelFormat(to);
    std::vector<uint8_t> input(static_cast<size_t>(kWidth) * source.BytesPerPixel(), 100);
    std::vector<uint8_t> output(static_cast<size_t>(kWidth) * target.BytesPerPixel());
    for (auto _ : state)
    {
        imaging::ConvertRow(input.data(), source, output.data(), target, kWidth);
        benchmark::DoNotOptimize(output.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(output.size()));
}
BENCHMARK_CAPTURE(BM_ConvertRow, rgb48_to_rgb24, imaging::PixelFormat::Format48bppRGB,
                  imaging::PixelFormat::Format24bppRGB);
BENCHMARK_CAPTURE(BM_ConvertRow, cmyk32_to_rgb24, imaging::PixelFormat::Format32bppCMYK,
                  imaging::PixelFormat::Format24bppRGB);
BENCHMARK_CAPTURE(BM_ConvertRow, rgb24_to_bgra32, imaging::PixelFormat::Format24bppRGB,
                  imaging::PixelFormat::Format32bppBGRA);
} // namespace
