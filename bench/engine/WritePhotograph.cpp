#include <cstdint>
#include <cstdio>

#include "bench/engine/BenchPhotograph.h"
#include "platform/imaging/tests/ImagingFixtures.h"

// Writes the engine benchmarks' 8-bit photograph as a JPEG of quality 100 for a peer program to
// process in the same run (bench/engine/peer-compare).
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s OUTPUT.jpg\n", argv[0]);
        return 2;
    }
    const enginetest::ImagePtr photograph = enginebench::Photograph(1, 1);
    imaging::testing::JpegFixture fixture;
    fixture.width = enginebench::kWidth;
    fixture.height = enginebench::kHeight;
    fixture.quality = 100;
    fixture.pixels.reserve(size_t(fixture.width) * fixture.height * 3);
    for (int32_t y = 0; y < enginebench::kHeight; ++y)
        for (int32_t x = 0; x < enginebench::kWidth; ++x)
            for (int32_t plane = 0; plane < 3; ++plane)
                fixture.pixels.push_back(uint8_t(enginetest::SampleAt(photograph.get(), x, y, plane)));
    imaging::testing::WriteJpeg(argv[1], fixture);
    return 0;
}
