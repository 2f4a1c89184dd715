// Colour-managed drawing of one preview tile. Needs an X display: xvfb-run
// build/bench/widgets/widgets_draw_bench

#include "platform/imaging/ColourTransform.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "widgets/draw/BitmapHelper.h"
#include "widgets/draw/SkinBitmaps.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/init.h>

namespace
{

constexpr int tileSide = 512;

bool ToolkitStarted()
{
    // The static initialiser runs once per process, so the toolkit is started at most once and its
    // result, failure included, is reused by every later call.
    static const bool started = []
    {
        wxApp::SetInstance(new wxApp);
        // Static because wxEntryStart keeps and may alter argc and argv, so they must outlive this
        // lambda.
        static int argc = 1;
        static char name[] = "widgets-draw-bench";
        static char* argv[] = {name, nullptr};
        return wxEntryStart(argc, argv);
    }();
    return started;
}

wxImage Tile()
{
    wxImage image(tileSide, tileSide);
    unsigned char* data = image.GetData();
    for (int i = 0; i < tileSide * tileSide * 3; ++i)
        data[i] = static_cast<unsigned char>(i * 7 + i / 1531);
    return image;
}

// A wide-gamut image drawn to sRGB (no display profile), as the preview draws its tiles.
void BM_DrawTileThroughProfile(benchmark::State& state)
{
    if (!ToolkitStarted())
    {
        state.SkipWithError("no X display");
        return;
    }
    // Installed before the timed loop and cleared after it, so benchmarks that run later in the
    // process draw without this profile.
    SetImageColourContext(imaging::ColourContext(imaging::testing::MakeProfile(false)), false);
    const wxImage image = Tile();
    wxBitmap target = MakeRgbaBitmap(tileSide, tileSide);
    BitmapHelperWin helper;
    for (auto _ : state)
        helper.Draw(target, image, wxRect(0, 0, tileSide, tileSide));
    SetImageColourContext(std::nullopt, false);
    // Each iteration draws 512 x 512 = 262144 pixels; kIsRate divides the total by the elapsed
    // time to give pixels per second.
    state.counters["pixels/s"] = benchmark::Counter(double(tileSide) * tileSide * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawTileThroughProfile)->Unit(benchmark::kMillisecond);

// lcms2 alone on the same pixels, for comparison.
void BM_TransformTileOnly(benchmark::State& state)
{
    // Needs no toolkit, so there is no display check here.
    const auto transform = imaging::ColourTransform::Create(
        imaging::ColourContext(imaging::testing::MakeProfile(false)), imaging::ColourContext::SRGB(),
        imaging::PixelFormat::Format24bppRGB, imaging::PixelFormat::Format24bppRGB);
    const wxImage image = Tile();
    // Same 24-bit layout as the source: 512 x 512 x 3 = 786432 bytes.
    std::vector<unsigned char> out(tileSide * tileSide * 3);
    for (auto _ : state)
        transform->Apply(image.GetData(), out.data(), tileSide * tileSide);
}
BENCHMARK(BM_TransformTileOnly)->Unit(benchmark::kMillisecond);

} // namespace
