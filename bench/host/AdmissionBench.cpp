// What a start does on the window's thread before the window shows, for many photos at once: each
// photo's admission through the host (its working copy reserved, its head read, its profile shared).
// 50 photos of one camera that share an 8 MiB profile, the same 50 without it, and 2,000 small plain
// photos; each iteration is a fresh host, as a fresh start is.
// Run: build/bench/host/host_admission_bench --benchmark_repetitions=5
//   --benchmark_enable_random_interleaving=true
// At a load of about 2.5 on 8 cores, medians of 3: the 50 sharing a profile 130 ms, against 505 ms
// while each profile was copied twice and hashed whole before it was compared; 4.4 ms without it;
// the 2,000 small photos 117 ms, against 122 ms.

#include "host/ImageHost.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fixtures = imaging::testing;

// `count` copies of one photo of 640 × 480, with `profileBytes` of profile (none for 0).
std::vector<std::string> WritePhotos(const fixtures::ScratchFolder& folder, const std::string& name,
                                     size_t count, size_t profileBytes)
{
    fixtures::JpegFixture jpeg;
    jpeg.width = 640;
    jpeg.height = 480;
    if (profileBytes > 0)
    {
        jpeg.icc = fixtures::MakeProfile(false);
        // Tag data as large profiles carry it (lookup tables), unlike the header the sharing may look at.
        for (size_t i = jpeg.icc.size(); i < profileBytes; ++i)
            jpeg.icc.push_back(static_cast<uint8_t>(i * 2654435761u >> 24));
    }
    const std::string first = folder.File(name + "-0.jpg");
    fixtures::WriteJpeg(first, jpeg);
    std::vector<std::string> paths{first};
    for (size_t i = 1; i < count; ++i)
    {
        paths.push_back(folder.File(name + "-" + std::to_string(i) + ".jpg"));
        std::filesystem::copy_file(first, paths.back());
    }
    return paths;
}

struct Photos
{
    Photos() { ::setenv("TMPDIR", copies.File("").c_str(), 1); }
    fixtures::ScratchFolder folder;
    fixtures::ScratchFolder copies;
    std::vector<std::string> sharingProfile = WritePhotos(folder, "profiled", 50, 8u << 20);
    std::vector<std::string> withoutProfile = WritePhotos(folder, "plain", 50, 0);
    std::vector<std::string> manySmall = WritePhotos(folder, "small", 2000, 0);
};

const Photos& TestPhotos()
{
    static const Photos photos;
    return photos;
}

void Admit(benchmark::State& state, const std::vector<std::string>& paths)
{
    imaging::ImagingFactory factory;
    for (auto _ : state)
    {
        ImageHost host(&factory);
        host.AddImages(paths);
        if (host.ImageCount() != static_cast<int32_t>(paths.size()))
        {
            state.SkipWithError("a photo was refused");
            return;
        }
    }
}

void BM_Admit50SharingAnEightMiBProfile(benchmark::State& state)
{
    Admit(state, TestPhotos().sharingProfile);
}
void BM_Admit50WithoutAProfile(benchmark::State& state)
{
    Admit(state, TestPhotos().withoutProfile);
}
void BM_Admit2000SmallPhotos(benchmark::State& state)
{
    Admit(state, TestPhotos().manySmall);
}

} // namespace

BENCHMARK(BM_Admit50SharingAnEightMiBProfile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Admit50WithoutAProfile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Admit2000SmallPhotos)->Unit(benchmark::kMillisecond)->UseRealTime();
