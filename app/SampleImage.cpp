// Writes the sample photograph `make run` opens: smooth colour gradients with a little noise and a
// camera's EXIF, made afresh each time so that an edit saved with OK never lingers.
#include "platform/imaging/tests/ImagingFixtures.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s sample.jpg\n", argv[0]);
        return 2;
    }
    try
    {
        const std::filesystem::path path(argv[1]);
        // A bare file name goes in the current folder, which has no parent to make.
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path());
        imaging::testing::JpegFixture jpeg;
        jpeg.width = 1600;
        jpeg.height = 1067;
        jpeg.pixels.resize(size_t(jpeg.width) * jpeg.height * 3);
        for (uint32_t y = 0; y < jpeg.height; ++y)
            for (uint32_t x = 0; x < jpeg.width; ++x)
                for (uint32_t c = 0; c < 3; ++c)
                    jpeg.pixels[(size_t(y) * jpeg.width + x) * 3 + c] =
                        uint8_t(imaging::testing::SmoothSample(x, y, c, 255, jpeg.width, jpeg.height));
        imaging::testing::WriteJpeg(path.string(), jpeg);
        imaging::testing::AddMetadata(path.string(), {});
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
