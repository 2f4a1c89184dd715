// Writing one 24-megapixel image back at full resolution with one point, from before its admission
// to after its write: the peak resident memory (the shared buffer, the decoded image, the tiles and
// the encoder), the seconds of the run's steps by kind, the processor time of all threads, and for a
// JPEG the write against libjpeg-turbo's own decode and encode of the file in the same run.
// Run: build/bench/host/host_writer_bench; peak_over_decoded is the peak's growth over the decoded
// image's size (target: at most 3); write_over_floor the write over the codec floor (target: at
// most 3).
//
// Where the write went (8-bit JPEG, one point, the 8-vCPU shared build machine at a load of 14 to
// 19, before the rows were streamed): start 0.7 to 1.5 s (the working copy, the decode into the
// host's own block, the filter's preparation, all on the writer's thread with the pool idle),
// tiles 5.3 s, save 0.2 to 0.35 s; the write 6.4 to 7.0 s = 7.2 to 10.6 x the floor, 6.8 s of
// processor time. Of the process's samples (perf): the engine's preparation passes 41 % (15 points
// of it bands spinning and yielding at the hand-over between steps), pinx 6 %, effect 8 %, blurs
// 3 %, the LSC read-back and combine 3 %; the decode's spreading into planes 8 %, PlaceTile 5 %,
// libjpeg-turbo itself under 4 %, page faults 10 %. The tiles' overlaps are not where the time
// goes: their preparation areas add up to 1.34 x the image for the conversion and 1.23, 1.12 and
// 1.01 x for the three smoothing passes, the LSC read-back 1.12 x, so computing them once would
// save about a tenth of the preparation. Larger tiles cost memory without being faster: tiles of
// 768, 1024, 1536 and 2048 pixels peaked at 1.65, 2.12, 2.97 and 4.07 x with times within the
// machine's noise.
// Streaming an upright image's rows to its encoder a row of tiles at a time (two strips of the
// shared buffer taking turns, the encoding on a thread of its own) took the whole-image output
// buffer away: peaks 8-bit JPEG 2.89 -> 2.39, 16-bit TIFF 2.97 -> 2.48; a turned JPEG still goes out
// whole (2.84). The write's time stayed within the noise at 7 to 8 x the floor (load 27 to 31):
// the codec's share is small, and what is left is the engine's per-tile work.
// Earlier figures, each run alone: 16-bit RGB TIFF 2.89, 8-bit JPEG 2.77 (2.98 and 3.12 to 3.30
// while the preparation passes held two whole three-plane float images per tile; 3.31 and 3.79
// before the engine's kept memory was sized to the tile and shared between the preparation and the
// work images, and a tile's cached images freed before the next tile's were made). The engine's
// memory for one tile is about 26 MB of work images kept from call to call, the preparation's rows
// in flight, about 8 MB, and the preparation's and LSC images of the tile, about 14 MB.
// BM_WriteJpeg8Shown writes the image the window shows, decoded into the shared buffer before the
// write, as in the program: the writer reads its pixels there and its rows go to two rows of tiles
// of its own, rather than decode the file again into a block of the host's. Same run, load 20 to
// 31: peak 2.33 x beside 2.89 x for BM_WriteJpeg8, start 0.18 s beside 1.61 s, the write 2.4 x the
// floor beside 7.4 x.
// Tiles of 768 beside tiles of 1024 (BM_WriteJpeg8Shown, four interleaved pairs, loads 2 to 5):
// peak 1.82 x beside 2.34 to 2.43 x; tiles 0.71 to 0.78 s beside 0.75 to 0.79 s (1.20 beside 1.22 s
// in a spike of load); processor 3.56 to 4.06 s beside 3.68 to 4.00 s. The writer keeps the 1024 its
// layout has always had.
// A JPEG stored turned (orientation 6) is read upright into the planes and gathered back a stored
// row at a time: on the shared build machine under load 2.34 beside 2.92 for the same JPEG upright,
// and about 0.9 s more processor time for the scattered reads and writes.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "bench/support/CodecFloor.h"
#include "engine/interface/PinxHandle.h"
#include "host/FilterRegistry.h"
#include "host/HostCallbacks.h"
#include "host/ImageHost.h"
#include "host/WriterRun.h"
#include "params/DynamicParametersHostRIR.h"
#include "platform/imaging/tests/ImagingFixtures.h"

namespace
{

constexpr uint32_t kWidth = 6000;
constexpr uint32_t kHeight = 4000;

// The process's peak resident set since the last reset, in bytes.
double PeakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key)
    {
        double kilobytes = 0;
        if (key == "VmHWM:" && status >> kilobytes)
            return kilobytes * 1024;
        status.ignore(4096, '\n');
    }
    return 0;
}

// From here on the peak counts from the current resident set.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Points TMPDIR at a folder of its own while it lives, so that working copies land there.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        const char* previous = std::getenv("TMPDIR");
        previous_ = previous != nullptr ? previous : "";
        ::setenv("TMPDIR", folder_.Path().c_str(), 1);
    }
    ~TemporaryFolder()
    {
        if (previous_.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", previous_.c_str(), 1);
    }

private:
    imaging::testing::ScratchFolder folder_;
    std::string previous_;
};

// Seconds of the run's steps by kind, for one image: its start (working copy, decode, the filter's
// preparation), its tiles, and its save (encode, metadata, the file replaced); and the processor
// time of every thread of the process over the run.
struct StepSeconds
{
    double start = 0;
    double tiles = 0;
    double save = 0;
    double processor = 0;
};

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

bool RunTimed(WriterRun& run, StepSeconds& seconds)
{
    using Clock = std::chrono::steady_clock;
    const double processorBefore = ProcessorSeconds();
    WriterRun::Next next = run.Start();
    for (int32_t step = 0; next == WriterRun::Next::Step; ++step)
    {
        const Clock::time_point begun = Clock::now();
        next = run.Step();
        const double taken = std::chrono::duration<double>(Clock::now() - begun).count();
        if (step == 0)
            seconds.start += taken;
        else if (next == WriterRun::Next::Finished)
            seconds.save += taken;
        else
            seconds.tiles += taken;
    }
    seconds.processor += ProcessorSeconds() - processorBefore;
    return next == WriterRun::Next::Finished && run.GetResult();
}

// The program as it waits for an image: the host, the store and the filter exist already, and the
// image's settings hold one point, as after the user placed it.
// A JPEG's write is set beside libjpeg-turbo's own decode and encode of the file. A shown image
// was decoded into the shared buffer before the write, as the window's load does.
void WriteBack(benchmark::State& state, const std::string& path, double decodedBytes, bool jpeg,
               bool shown = false)
{
    const TemporaryFolder temporary;
    double worst = 0;
    StepSeconds seconds;
    for (auto _ : state)
    {
        imaging::ImagingFactory factory;
        ImageHost host(&factory);
        DynamicParametersHostRIR store;
        store.SetString("SelectedFilter", "qor::Pinx");
        FilterRegistry registry(host.Record(), &store, {0, 0}, {0, 0, 0, 0}, 3);
        registry.LoadFilters("", true);
        registry.GetFilterObject("qor::Pinx");
        const HostCallbacks callbacks = MakeHostCallbacks();
        callbacks.enableImageLoading(true);

        ResetPeak();
        const double before = PeakResidentBytes();
        if (host.AddImageFile(path) != ImageLoadOk || !host.Buffer().Allocate())
        {
            state.SkipWithError("cannot admit the image");
            return;
        }
        if (shown)
        {
            callbacks.selectImage(0);
            SetRecordInRect(host.Record(), {0, 0, int32_t(kWidth), int32_t(kHeight)});
            callbacks.callAdvanceState();
        }
        store.SetInt("qor::Pinx.HandleCount", 1);
        store.SetHandle("qor::Pinx.Handle[0]", PinxHandle{1, 1, int32_t(kWidth / 2), int32_t(kHeight / 2),
                                                          8.0f, 0, 0, 90.0f, 0, 0, 0, 0, 0, 0, 0});
        store.Serialize("qor::Pinx", &host.Images()[0]->settingsBlock);
        WriterRun run(&callbacks, 1, host.Record(), &registry, &store, &host.Images());
        if (!RunTimed(run, seconds))
        {
            state.SkipWithError("the image was not written");
            return;
        }
        worst = std::max(worst, (PeakResidentBytes() - before) / decodedBytes);
        callbacks.releaseImageBuffer();
    }
    state.counters["peak_over_decoded"] = worst;
    state.counters["start_s"] = seconds.start;
    state.counters["tiles_s"] = seconds.tiles;
    state.counters["save_s"] = seconds.save;
    const double whole = seconds.start + seconds.tiles + seconds.save;
    state.counters["write_s"] = whole;
    state.counters["processor_s"] = seconds.processor;
    if (jpeg)
        state.counters["write_over_floor"] = whole / DecodeEncodeSeconds(path);
}

void BM_WriteTiff16(benchmark::State& state)
{
    imaging::testing::ScratchFolder folder;
    const std::string path = folder.File("large.tif");
    imaging::testing::TiffFixture fixture;
    fixture.width = kWidth;
    fixture.height = kHeight;
    fixture.bitsPerSample = 16;
    fixture.compression = 5;
    fixture.rowsPerStrip = 16;
    fixture.smooth = true;
    imaging::testing::WriteTiff(path, fixture);
    WriteBack(state, path, double(kWidth) * kHeight * 6, false);
}
BENCHMARK(BM_WriteTiff16)->Unit(benchmark::kMillisecond)->Iterations(1);

// orientation: the EXIF tag's value, 0 for none; a turned photo is written back turned.
void WriteJpeg8(benchmark::State& state, uint16_t orientation, bool shown = false)
{
    imaging::testing::ScratchFolder folder;
    const std::string path = folder.File("large.jpg");
    imaging::testing::JpegFixture fixture;
    fixture.width = kWidth;
    fixture.height = kHeight;
    fixture.pixels.resize(size_t(kWidth) * kHeight * 3);
    for (size_t i = 0; i < fixture.pixels.size(); ++i)
        fixture.pixels[i] = uint8_t(imaging::testing::SmoothSample(
            uint32_t(i / 3 % kWidth), uint32_t(i / 3 / kWidth), uint32_t(i % 3), 255, kWidth, kHeight));
    imaging::testing::WriteJpeg(path, fixture);
    if (orientation != 0)
    {
        imaging::testing::MetadataFixture metadata;
        metadata.orientation = orientation;
        imaging::testing::AddMetadata(path, metadata);
    }
    WriteBack(state, path, double(kWidth) * kHeight * 3, true, shown);
}

void BM_WriteJpeg8(benchmark::State& state)
{
    WriteJpeg8(state, 0);
}
BENCHMARK(BM_WriteJpeg8)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WriteJpeg8Shown(benchmark::State& state)
{
    WriteJpeg8(state, 0, true);
}
BENCHMARK(BM_WriteJpeg8Shown)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WriteJpeg8Turned(benchmark::State& state)
{
    WriteJpeg8(state, 6);
}
BENCHMARK(BM_WriteJpeg8Turned)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
