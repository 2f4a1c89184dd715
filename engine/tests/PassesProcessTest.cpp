/*
 * Drives the full process call through ProcessHarness. Prepare builds the grid from a source; then
 * Process, or ProcessWithKernelSet directly, writes an area of a destination, while the test host
 * counts created and live images and records histograms. Tests pick a kernel set with
 * SetKernelImplementation, which TearDown resets. They check black output before Prepare, neutral
 * and adjusted results, and invariance over tiles, strips and bands. They also cover histograms
 * per mode, inked previews, agreement between sets, refused depths and areas, abort, and the
 * lifetime of cached images and the filter's kept work memory.
 */
#include <algorithm>
#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "engine/passes/KernelAreas.h"
#include "engine/passes/ProcessContext.h"
#include "engine/passes/RegionBody.h"
#include "engine/passes/WorkImages.h"
#include "engine/tests/support/ImageBytes.h"
#include "engine/tests/support/ProcessHarness.h"
#include "engine/tests/support/RequestSequence.h"
#include "image/KernelSet.h"
#include "image/TiledImage.h"

namespace
{

using namespace enginetest;

// The three kernel sets that set-dependent tests loop over.
constexpr int32_t kSets[] = {qorKernelSetPortable, qorKernelSetSse, qorKernelSetSse2};
// Name under which the host records the histogram that mode 1 sends.
constexpr const char* kHistogramName = "LevelsAndCurves.histogram";

// Every test chooses its kernel set; the next test starts from the processor's choice again.
class ProcessCall : public ::testing::Test
{
protected:
    // Set back to undecided so a set forced in one test does not carry into the next.
    void TearDown() override { SetKernelImplementation(qorKernelSetUndecided); }
};

// A grey ramp along x, the same on every row: level = x * 255 / (width - 1).
ImagePtr GreyRamp(int32_t width, int32_t height, int32_t bytes)
{
    return MakeRgbImage(width, height, bytes,
                        [=](int32_t x, int32_t, int32_t)
                        {
                            // Integer division: for width 256 the level is x itself; for width 48,
                            // x 1 gives 5 and x 47 gives 255. The plane is ignored, so every pixel
                            // is grey, and 16-bit levels are multiplied by 257.
                            const int32_t level = x * 255 / (width - 1);
                            return bytes == 1 ? level : level * 257;
                        });
}

// Two patches side by side: a red one on the left, a blue one on the right.
ImagePtr TwoPatches(int32_t width, int32_t height)
{
    return MakeRgbImage(width, height, 1,
                        [=](int32_t x, int32_t, int32_t plane)
                        {
                            static constexpr int32_t left[3] = {200, 60, 50};
                            static constexpr int32_t right[3] = {40, 90, 200};
                            // Split at width / 2: for width 160, x 0..79 takes the left colour and
                            // x 80..159 the right one.
                            return x < width / 2 ? left[plane] : right[plane];
                        });
}

// A busy colour image, so that the preparation and the maps vary everywhere.
ImagePtr Texture(int32_t width, int32_t height, int32_t bytes)
{
    return MakeRgbImage(width, height, bytes,
                        [=](int32_t x, int32_t y, int32_t plane)
                        {
                            const int32_t v =
                                (x * (3 + plane) + y * (5 - plane) + ((x / 7 + y / 5) % 3) * 60) % 256;
                            // Mixes x, y, the plane and a 7 × 5 block pattern modulo 256. The
                            // 16-bit form adds (x + y) mod 200, capped at 65535, so it is not a
                            // plain multiple of 257.
                            return bytes == 1 ? v : std::min(v * 257 + (x + y) % 200, 65535);
                        });
}

// Every plane gets the same fill.
ImagePtr Blank(int32_t width, int32_t height, int32_t bytes, int32_t fill = 0)
{
    return MakeUniformImage(width, height, bytes, fill, fill, fill);
}

// Largest absolute sample difference, truncated to an integer; both images must hold the same
// number of samples.
int32_t MaxDifference(const _qorImage* a, const _qorImage* b)
{
    const auto x = AllSamples(a);
    const auto y = AllSamples(b);
    double most = 0;
    for (size_t i = 0; i < x.size(); ++i)
        most = std::max(most, std::fabs(x[i] - y[i]));
    return static_cast<int32_t>(most);
}

// Without Prepare, the call still returns 0, creates no image and sends no histogram. It writes 0
// only inside area and leaves 77 everywhere else.
TEST_F(ProcessCall, PaintsTheAreaBlackAndDoesNothingElseUntilTheGridIsBuilt)
{
    for (int32_t set : kSets)
        for (int32_t sourceBytes : {1, 2})
            for (int32_t destinationBytes : {1, 2})
            {
                SetKernelImplementation(set);
                ProcessHarness harness;
                auto source = Texture(48, 40, sourceBytes);
                auto destination = Blank(48, 40, destinationBytes, 77);
                const qorRect area{5, 3, 30, 20};
                // Counted before Process, so any image the call creates would show.
                const int created = TestHost::CreatedImages();
                EXPECT_EQ(harness.Process(source.get(), destination.get(), area, 1), 0);
                EXPECT_EQ(TestHost::CreatedImages(), created);
                EXPECT_FALSE(harness.host.Histogram(kHistogramName).has_value());
                for (int32_t y = 0; y < 40; ++y)
                    for (int32_t x = 0; x < 48; ++x)
                    {
                        const bool inside =
                            x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
                        for (int32_t plane = 0; plane < 3; ++plane)
                            ASSERT_EQ(SampleAt(destination.get(), x, y, plane), inside ? 0 : 77)
                                << "set " << set << " at " << x << "," << y;
                    }
            }
}

// With no points, each set must return the grey ramp within one level, keep the three planes equal
// and never decrease along x. A textured image must stay within 2 in every sample.
TEST_F(ProcessCall, WithoutPointsAndWithNeutralGlobalsReproducesTheInput)
{
    for (int32_t set : kSets)
    {
        SetKernelImplementation(set);
        ProcessHarness harness;
        auto grey = GreyRamp(256, 24, 1);
        auto out = Blank(256, 24, 1);
        ASSERT_EQ(harness.Prepare(grey.get()), 0);
        ASSERT_EQ(harness.Process(grey.get(), out.get(), {0, 0, 256, 24}), 0);
        for (int32_t y = 0; y < 24; y += 7)
        {
            double previous = -1;
            for (int32_t x = 0; x < 256; ++x)
            {
                const double r = SampleAt(out.get(), x, y, 0);
                EXPECT_NEAR(r, SampleAt(grey.get(), x, y, 0), 1) << "set " << set << " x " << x;
                EXPECT_EQ(SampleAt(out.get(), x, y, 1), r) << "grey stays grey";
                EXPECT_EQ(SampleAt(out.get(), x, y, 2), r) << "grey stays grey";
                EXPECT_GE(r, previous) << "non-decreasing in the level, x " << x;
                previous = r;
            }
        }

        ProcessHarness colourHarness;
        auto colours = Texture(64, 48, 1);
        auto colourOut = Blank(64, 48, 1);
        ASSERT_EQ(colourHarness.Prepare(colours.get()), 0);
        ASSERT_EQ(colourHarness.Process(colours.get(), colourOut.get(), {0, 0, 64, 48}), 0);
        EXPECT_LE(MaxDifference(colours.get(), colourOut.get()), 2) << "set " << set;
    }
}

TEST_F(ProcessCall, GlobalBrightnessBrightensEveryGreyLevel)
{
    ProcessHarness harness;
    harness.SetGlobal("GlobalBrightness", 30);
    auto grey = GreyRamp(256, 8, 1);
    auto out = Blank(256, 8, 1);
    ASSERT_EQ(harness.Prepare(grey.get()), 0);
    ASSERT_EQ(harness.Process(grey.get(), out.get(), {0, 0, 256, 8}), 0);
    // x runs 1..254; level 255 cannot rise above the 8-bit maximum.
    for (int32_t x = 1; x < 255; ++x)
        EXPECT_GT(SampleAt(out.get(), x, 4, 0), SampleAt(grey.get(), x, 4, 0)) << "level " << x;
}

TEST_F(ProcessCall, APointMovesItsOwnPatchAndLeavesAFarPatchOfAnotherColour)
{
    ProcessHarness harness;
    PinxHandle point = MakePoint(24, 40, 20);
    point.brightness = 60;
    harness.AddPoint(point);
    auto source = TwoPatches(160, 80);
    auto out = Blank(160, 80, 1);
    ASSERT_EQ(harness.Prepare(source.get()), 0);
    ASSERT_EQ(harness.Process(source.get(), out.get(), {0, 0, 160, 80}), 0);
    double nearChange = 0;
    int32_t farChange = 0;
    // Sums the change in a 20 × 20 window around the point in the left patch, and takes the
    // largest change in a window at x 130..149 inside the right patch.
    for (int32_t y = 30; y < 50; ++y)
        for (int32_t plane = 0; plane < 3; ++plane)
        {
            for (int32_t x = 14; x < 34; ++x)
                nearChange += SampleAt(out.get(), x, y, plane) - SampleAt(source.get(), x, y, plane);
            for (int32_t x = 130; x < 150; ++x)
                farChange = std::max(farChange, int32_t(std::fabs(SampleAt(out.get(), x, y, plane) -
                                                                  SampleAt(source.get(), x, y, plane))));
        }
    // The near window must gain more than 10 per sample on average over its 1200 samples; the far
    // one may move by at most 3.
    EXPECT_GT(nearChange / (20 * 20 * 3), 10);
    EXPECT_LE(farChange, 3);
}

TEST_F(ProcessCall, AnInactivePointChangesNoByte)
{
    auto source = TwoPatches(96, 64);
    ProcessHarness without;
    auto expected = Blank(96, 64, 1);
    ASSERT_EQ(without.Prepare(source.get()), 0);
    ASSERT_EQ(without.Process(source.get(), expected.get(), {0, 0, 96, 64}), 0);

    ProcessHarness with;
    PinxHandle point = MakePoint(20, 30);
    point.brightness = 80;
    point.contrast = 50;
    // effectActive 0 with brightness and contrast set: the output must match, byte for byte, a run
    // with no point at all.
    point.effectActive = 0;
    with.AddPoint(point, 40, 60);
    auto out = Blank(96, 64, 1);
    ASSERT_EQ(with.Prepare(source.get()), 0);
    ASSERT_EQ(with.Process(source.get(), out.get(), {0, 0, 96, 64}), 0);
    EXPECT_EQ(AllSamples(out.get()), AllSamples(expected.get()));
}

// Points with every kind of adjustment, so that every map varies over the image.
void AddBusyPoints(ProcessHarness& harness)
{
    // One point adjusts brightness and contrast, one adjusts saturation, warmth and hue, and one
    // adjusts brightness and red; two of them get extra AddPoint arguments.
    PinxHandle a = MakePoint(20, 15, 25);
    a.brightness = 40;
    a.contrast = 30;
    harness.AddPoint(a, 50, 40);
    PinxHandle b = MakePoint(80, 50, 15);
    b.saturation = -60;
    b.warmth = 30;
    b.hue = 40;
    harness.AddPoint(b, -70, -50);
    PinxHandle c = MakePoint(60, 10, 40);
    c.brightness = -50;
    c.red = 45;
    harness.AddPoint(c);
}

TEST_F(ProcessCall, TilesGiveTheSameBytesAsTheWholeImage)
{
    constexpr int32_t width = 100, height = 68;
    for (int32_t set : kSets)
        for (int32_t bytes : {1, 2})
        {
            SetKernelImplementation(set);
            ProcessHarness harness;
            AddBusyPoints(harness);
            auto source = Texture(width, height, bytes);
            ASSERT_EQ(harness.Prepare(source.get()), 0);
            auto whole = Blank(width, height, bytes);
            ASSERT_EQ(harness.Process(source.get(), whole.get(), {0, 0, width, height}), 0);

            auto quadrants = Blank(width, height, bytes);
            // The quadrants split at x 48 and y 32 and cover 100 × 68 exactly (48 + 52, 32 + 36).
            for (const qorRect& quadrant : {qorRect{0, 0, 48, 32}, qorRect{48, 0, 52, 32},
                                            qorRect{0, 32, 48, 36}, qorRect{48, 32, 52, 36}})
                ASSERT_EQ(harness.Process(source.get(), quadrants.get(), quadrant), 0);
            EXPECT_EQ(AllSamples(quadrants.get()), AllSamples(whole.get()))
                << "set " << set << " bytes " << bytes;

            auto strips = Blank(width, height, bytes);
            constexpr int32_t stripCount = 5;
            for (int32_t k = 0; k < stripCount; ++k)
            {
                // Strip tops at k·68/5 are 0, 13, 27, 40 and 54, with heights 13, 14, 13, 14 and
                // 14, so the strips cover every row once.
                const int32_t top = k * height / stripCount;
                const int32_t bottom = (k + 1) * height / stripCount;
                ASSERT_EQ(harness.Process(source.get(), strips.get(), {0, top, width, bottom - top}), 0);
            }
            EXPECT_EQ(AllSamples(strips.get()), AllSamples(whole.get()))
                << "set " << set << " bytes " << bytes;
        }
}

// Runs the body directly with a chosen number of bands.
int32_t ProcessInBands(ProcessHarness& harness, _qorImage* source, _qorImage* destination,
                       const qorRect& area, int32_t bands)
{
    // Builds a context from the harness's filter and overrides its band count. It then calls
    // ProcessWithKernelSet with the current set directly, rather than going through the harness's
    // Process.
    ProcessContext context = MakeProcessContext(*harness.filter);
    context.bandCount = bands;
    RIR_CALL_FILTER call{source, destination, area, 1.0, 1, 0, 1};
    return ProcessWithKernelSet(context, GetKernelImplementation(), &call);
}

// The call's histogram counts every pixel of area once in each of its channels.
void ExpectEveryPixelCountedOnce(const ProcessHarness& harness, const qorRect& area, int32_t bands)
{
    const auto histogram = harness.host.Histogram(kHistogramName);
    ASSERT_TRUE(histogram.has_value()) << bands << " bands";
    ASSERT_EQ(histogram->bins, 256);
    ASSERT_GE(histogram->channels, 3);
    for (int32_t channel = 0; channel < 3; ++channel)
    {
        const auto& counts = histogram->counts[size_t(channel)];
        // Each of the first three channels must sum to width × height, e.g. 70 × 45 = 3150, so no
        // pixel is missed or counted twice across bands.
        EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0.0), double(area.width * area.height))
            << bands << " bands, channel " << channel;
    }
}

TEST_F(ProcessCall, HistogramOfModeOneCountsEveryPixelOncePerChannel)
{
    // 64 bands is more than the area's 45 rows.
    const qorRect area{3, 2, 70, 45};
    // Asking for no band still runs one, with counters of its own.
    for (int32_t bands : {-1, 0, 1, 3, 8, 64})
    {
        ProcessHarness harness;
        AddBusyPoints(harness);
        auto source = Texture(80, 50, 1);
        auto out = Blank(80, 50, 1);
        ASSERT_EQ(harness.Prepare(source.get()), 0);
        ASSERT_EQ(ProcessInBands(harness, source.get(), out.get(), area, bands), 0);
        ExpectEveryPixelCountedOnce(harness, area, bands);
    }
}

TEST_F(ProcessCall, ALargeAreaRunsInFinerBandsWithTheSameBytesAndCounts)
{
    // 600 x 450 pixels: one band asked for runs as four, eight as eight.
    const qorRect area{0, 0, 600, 450};
    auto source = Texture(area.width, area.height, 1);
    std::vector<ImagePtr> outputs;
    for (int32_t bands : {1, 8})
    {
        ProcessHarness harness;
        AddBusyPoints(harness);
        outputs.push_back(Blank(area.width, area.height, 1));
        ASSERT_EQ(harness.Prepare(source.get()), 0);
        ASSERT_EQ(ProcessInBands(harness, source.get(), outputs.back().get(), area, bands), 0);
        ExpectEveryPixelCountedOnce(harness, area, bands);
    }
    // Bytes must also be equal between the one-band and eight-band runs.
    EXPECT_EQ(MaxDifference(outputs[0].get(), outputs[1].get()), 0);
}

TEST_F(ProcessCall, OnlyModeOneSendsAHistogram)
{
    // Modes 2 and 4 must send no histogram.
    for (int32_t mode : {2, 4})
    {
        ProcessHarness harness;
        auto source = Texture(40, 30, 1);
        auto out = Blank(40, 30, 1);
        ASSERT_EQ(harness.Prepare(source.get()), 0);
        ASSERT_EQ(harness.Process(source.get(), out.get(), {0, 0, 40, 30}, mode), 0);
        EXPECT_FALSE(harness.host.Histogram(kHistogramName).has_value()) << "mode " << mode;
    }
}

// A point at (20, 30) inside the left patch, brightened by 40. The un-inked harness gives the
// edited reference for mode 1.
TEST_F(ProcessCall, AnInkedPointShowsItsShareAsGreyInPreviewCallsOnly)
{
    for (int32_t set : kSets)
    {
        SetKernelImplementation(set);
        auto source = TwoPatches(120, 60);
        const qorRect area{0, 0, 120, 60};
        PinxHandle point = MakePoint(20, 30, 10);
        point.brightness = 40;

        ProcessHarness plain;
        plain.AddPoint(point);
        ASSERT_EQ(plain.Prepare(source.get()), 0);
        auto edited = Blank(120, 60, 1);
        ASSERT_EQ(plain.Process(source.get(), edited.get(), area, 1), 0);

        point.inking = 1;
        ProcessHarness inked;
        inked.AddPoint(point);
        ASSERT_EQ(inked.Prepare(source.get()), 0);
        // Filled with 9 so that unwritten pixels would show. In mode 2 the inked point writes its
        // share as grey: at least 250 at the point, at most 5 in the far patch, and all three
        // planes equal along row 20.
        auto mask = Blank(120, 60, 1, 9);
        ASSERT_EQ(inked.Process(source.get(), mask.get(), area, 2), 0);
        EXPECT_GE(SampleAt(mask.get(), 20, 30, 0), 250) << "set " << set;
        EXPECT_LE(SampleAt(mask.get(), 110, 30, 0), 5) << "set " << set;
        for (int32_t x = 0; x < 120; x += 3)
        {
            EXPECT_EQ(SampleAt(mask.get(), x, 20, 1), SampleAt(mask.get(), x, 20, 0));
            EXPECT_EQ(SampleAt(mask.get(), x, 20, 2), SampleAt(mask.get(), x, 20, 0));
        }
        EXPECT_FALSE(inked.host.Histogram(kHistogramName).has_value());

        // In modes 1 and 4, inking changes nothing: the output must equal the un-inked edit.
        for (int32_t mode : {1, 4})
        {
            auto out = Blank(120, 60, 1);
            ASSERT_EQ(inked.Process(source.get(), out.get(), area, mode), 0);
            EXPECT_EQ(AllSamples(out.get()), AllSamples(edited.get())) << "mode " << mode << " set " << set;
        }
    }
}

TEST_F(ProcessCall, AnInkedPointAsWideAsTheImageIsWrittenInTheDestinationsWidth)
{
    ProcessHarness harness;
    PinxHandle point = MakePoint(10, 10, 100);
    point.inking = 1;
    harness.AddPoint(point);
    auto source = MakeUniformImage(32, 24, 2, 30000, 20000, 10000);
    ASSERT_EQ(harness.Prepare(source.get()), 0);
    auto out = Blank(32, 24, 2);
    ASSERT_EQ(harness.Process(source.get(), out.get(), {0, 0, 32, 24}, 2), 0);
    // A point of size 100 reaches everywhere alike; the share stays on 0 .. 255 in a 16-bit
    // destination too.
    const double share = SampleAt(out.get(), 10, 10, 0);
    // The share stays in 0..255 even in a 16-bit destination, and the corner's plane 2 equals the
    // point's plane 0.
    EXPECT_GE(share, 200);
    EXPECT_LE(share, 255);
    EXPECT_EQ(SampleAt(out.get(), 31, 23, 2), share);
}

TEST_F(ProcessCall, PortableSetStaysCloseToTheVectorSets)
{
    auto source = Texture(90, 60, 1);
    std::vector<ImagePtr> outputs;
    for (int32_t set : kSets)
    {
        SetKernelImplementation(set);
        ProcessHarness harness;
        AddBusyPoints(harness);
        ASSERT_EQ(harness.Prepare(source.get()), 0);
        outputs.push_back(Blank(90, 60, 1));
        ASSERT_EQ(harness.Process(source.get(), outputs.back().get(), {0, 0, 90, 60}), 0);
    }
    // The portable output must stay within 3 of each vector set's output.
    EXPECT_LE(MaxDifference(outputs[0].get(), outputs[1].get()), 3);
    EXPECT_LE(MaxDifference(outputs[0].get(), outputs[2].get()), 3);
}

// Each listed pair of colour types and bit depths must return RIR_UNSUPPORTED_DEPTHS and leave the
// destination, filled with 99, unchanged.
TEST_F(ProcessCall, UnsupportedPairsOfDepthsReturn83AndWriteNothing)
{
    struct Pair
    {
        int32_t sourceType, sourceBits, destinationType, destinationBits;
    };
    const Pair pairs[] = {
        {qorColourRGB, 24, qorColourCMYK, 32},  {qorColourCMYK, 32, qorColourRGB, 24},
        {qorColourCMYK, 32, qorColourCMYK, 32}, {qorColourGray, 8, qorColourGray, 8},
        {qorColourGray, 16, qorColourRGB, 48},  {qorColourRGB, 24, qorColourGray, 8},
        {qorColourRGB, 48, qorColourGray, 16},  {qorColourGray, 8, qorColourRGB, 24},
    };
    auto gridImage = Texture(32, 24, 1);
    for (const Pair& pair : pairs)
    {
        ProcessHarness harness;
        // Prepare runs on an 8-bit RGB image first, so the grid exists when each pair is refused.
        ASSERT_EQ(harness.Prepare(gridImage.get()), 0);
        const qorRect whole{0, 0, 32, 24};
        ImagePtr source(CreateImageWithBuffer(32, 24, pair.sourceType, pair.sourceBits, &whole));
        ImagePtr destination(
            CreateImageWithBuffer(32, 24, pair.destinationType, pair.destinationBits, &whole));
        ASSERT_TRUE(source && destination);
        // planes is the destination's channel count; it is passed to AllSamples so that every
        // channel is compared.
        const int32_t planes = destination->channels;
        for (int32_t y = 0; y < 24; ++y)
            for (int32_t x = 0; x < 32; ++x)
                for (int32_t plane = 0; plane < planes; ++plane)
                    SetSampleAt(destination.get(), x, y, plane, 99);
        const auto before = AllSamples(destination.get(), planes);
        EXPECT_EQ(harness.Process(source.get(), destination.get(), whole, 1), RIR_UNSUPPORTED_DEPTHS)
            << pair.sourceBits << " -> " << pair.destinationBits;
        EXPECT_EQ(AllSamples(destination.get(), planes), before);
    }
}

TEST_F(ProcessCall, AnAreaOutsideTheImagesIsRefusedAndAnEmptyOneDoesNothing)
{
    ProcessHarness harness;
    auto source = Texture(40, 30, 1);
    ASSERT_EQ(harness.Prepare(source.get()), 0);
    auto smaller = Blank(30, 30, 1, 8);
    auto out = Blank(40, 30, 1, 8);
    struct Case
    {
        qorRect area;
        _qorImage* destination;
        int32_t result;
    };
    // The first four cases exceed the images: 30 + 11 = 41 > 40, x of -1, 25 + 6 = 31 > 30, and a
    // destination 30 wide for a 40-wide area; all must return 80. Zero width or negative height
    // must return 0. In every case the destination stays as it was.
    const Case cases[] = {
        {{30, 0, 11, 10}, out.get(), 80}, {{-1, 0, 10, 10}, out.get(), 80},
        {{0, 25, 10, 6}, out.get(), 80},  {{0, 0, 40, 30}, smaller.get(), 80},
        {{5, 5, 0, 10}, out.get(), 0},    {{5, 5, 10, -3}, out.get(), 0},
    };
    for (const Case& c : cases)
    {
        const auto before = AllSamples(c.destination);
        EXPECT_EQ(harness.Process(source.get(), c.destination, c.area), c.result)
            << c.area.x << "," << c.area.y;
        EXPECT_EQ(AllSamples(c.destination), before);
    }
}

TEST_F(ProcessCall, EveryIntermediateImageIsFreedAndTheHostAbortStopsTheRows)
{
    ProcessHarness harness;
    AddBusyPoints(harness);
    auto source = Texture(64, 40, 1);
    ASSERT_EQ(harness.Prepare(source.get()), 0);
    // Counted after Prepare; after one process exactly two more images are live.
    const int live = TestHost::LiveImages();
    auto out = Blank(64, 40, 1, 5);
    ASSERT_EQ(harness.Process(source.get(), out.get(), {0, 0, 64, 40}), 0);
    // Only the two cache entries stay: the Prep and the LSC image.
    EXPECT_EQ(TestHost::LiveImages(), live + 2);

    // With abort requested, the call still returns 0 but writes no pixel, so every sample stays 5,
    // and it leaves no extra live image.
    harness.host.RequestAbort(true);
    auto untouched = Blank(64, 40, 1, 5);
    EXPECT_EQ(harness.Process(source.get(), untouched.get(), {0, 0, 64, 40}), 0);
    EXPECT_EQ(AllSamples(untouched.get()), std::vector<double>(64 * 40 * 3, 5.0));
    EXPECT_EQ(TestHost::LiveImages(), live + 2);
}

TEST_F(ProcessCall, ANewImageGivesBackTheMemoryKeptForTheLastOne)
{
    ProcessHarness harness;
    AddBusyPoints(harness);
    auto source = Texture(64, 40, 1);
    ASSERT_EQ(harness.Prepare(source.get()), 0);
    auto out = Blank(64, 40, 1);
    ASSERT_EQ(harness.Process(source.get(), out.get(), {0, 0, 64, 40}), 0);
    // After a process, the filter keeps prepRows memory plus more elsewhere in its work memory.
    EXPECT_GT(harness.filter->Work().prepRows.Bytes(), 0u);
    EXPECT_GT(harness.filter->Work().Bytes(), harness.filter->Work().prepRows.Bytes());

    // Requesting regions for a new image must give all of the kept work memory back: zero bytes.
    rirRegionRequest regions;
    ASSERT_EQ(RequestRegions(harness.table, regions, 64, 40, true), 0);
    EXPECT_EQ(harness.filter->Work().Bytes(), 0u);
}

// Large areas take their preparation and LSC images from memory the filter keeps, not from the
// host; the cache's entry over it goes before another large area lays the memory anew, and a small
// area's miss gives it back.
TEST_F(ProcessCall, LargeAreasShareTheKeptMemoryAndASmallAreaGivesItBack)
{
    ProcessHarness harness;
    AddBusyPoints(harness);
    auto source = Texture(700, 500, 1);
    ASSERT_EQ(harness.Prepare(source.get()), 0);
    const WorkMemory& memory = harness.filter->Work();
    const int live = TestHost::LiveImages();
    const auto process = [&](const qorRect& area)
    {
        auto out = Blank(700, 500, 1);
        EXPECT_EQ(harness.Process(source.get(), out.get(), area), 0);
        return AllSamples(out.get());
    };
    const qorRect whole{0, 0, 700, 500}, lower{0, 40, 700, 460}, small{0, 0, 64, 40};

    const auto first = process(whole);
    // Address of the kept Prep tile, taken after the first whole area. The lower area must reuse
    // the same block, and no host image stays live beyond the starting count.
    const void* kept = memory.prepImage.Image()->tileData[0];
    EXPECT_EQ(TestHost::LiveImages(), live);
    const auto lowerAlone = process(lower);
    EXPECT_EQ(memory.prepImage.Image()->tileData[0], kept);
    // Repeating whole and lower reproduces their bytes; the second whole comes from the cache.
    EXPECT_EQ(process(whole), first);
    EXPECT_EQ(process(whole), first); // from the cache
    EXPECT_EQ(process(lower), lowerAlone);

    // The small area releases both kept images. Its own Prep and LSC images come from the host and
    // stay live as the two cache entries; a later whole area must still give the first bytes.
    process(small);
    EXPECT_EQ(memory.prepImage.Bytes(), 0u);
    EXPECT_EQ(memory.lscImage.Bytes(), 0u);
    EXPECT_EQ(TestHost::LiveImages(), live + 2);
    EXPECT_EQ(process(whole), first);
}

// The host's image creation, refusing the float images over one area: memory running out for the
// preparation image.
struct RefusingHost
{
    // Static so that the plain function Create can reach them: refused is the area to fail, and
    // create is the host's original function.
    static inline qorRect refused{};
    static inline decltype(ProcessingSuite::createimage) create = nullptr;

    static _qorImage* Create(int32_t width, int32_t height, int32_t type, int32_t bits, const qorRect* area)
    {
        // Only a 96-bit image over exactly the refused area fails; every other request goes to the
        // original function.
        const bool match = bits == 96 && area && area->x == refused.x && area->y == refused.y &&
                           area->width == refused.width && area->height == refused.height;
        return match ? nullptr : create(width, height, type, bits, area);
    }
};

TEST_F(ProcessCall, APreparationThatCannotRunFailsTheCallAndCachesNothing)
{
    const qorRect area{120, 80, 40, 30};
    // Runs once plain in mode 1 and once inked in mode 2.
    for (const bool inked : {false, true})
    {
        ProcessHarness harness;
        PinxHandle point = MakePoint(130, 90, 30);
        point.brightness = 30;
        point.inking = inked ? 1 : 0;
        harness.AddPoint(point);
        auto source = Texture(300, 200, 1);
        ASSERT_EQ(harness.Prepare(source.get()), 0);
        const int32_t mode = inked ? 2 : 1;

        // The r0 area, computed for this area with the filter's alignment, is the one whose 96-bit
        // image is refused.
        const KernelAreas areas = ComputeKernelAreas(area, 300, 200, harness.filter->Alignment(), 1.0);
        ProcessingSuite refusing = *harness.host.Record()->processingSuite;
        ProcessingSuite* const original = harness.host.Record()->processingSuite;
        RefusingHost::refused = areas.r0;
        RefusingHost::create = original->createimage;
        refusing.createimage = RefusingHost::Create;
        // refusing is a copy of the suite with only createimage replaced. It lives only in this
        // iteration, so the original pointer is put back before the iteration ends.
        harness.host.Record()->processingSuite = &refusing;
        const int live = TestHost::LiveImages();
        auto failed = Blank(300, 200, 1, 5);
        // The call must fail, cache no Prep entry, and leave at most one extra live image.
        EXPECT_NE(harness.Process(source.get(), failed.get(), area, mode), 0) << "inked " << inked;
        EXPECT_EQ(harness.filter->PrepCache().Size(), 0);
        EXPECT_LE(TestHost::LiveImages(), live + 1) << "at most the finished LSC image stays";

        // Once the host can make the images again, the area is prepared afresh.
        harness.host.Record()->processingSuite = original;
        // With the original suite restored, the same harness must give the bytes of a fresh
        // harness that never failed.
        auto out = Blank(300, 200, 1);
        ASSERT_EQ(harness.Process(source.get(), out.get(), area, mode), 0);
        ProcessHarness fresh;
        fresh.AddPoint(point);
        ASSERT_EQ(fresh.Prepare(source.get()), 0);
        auto expected = Blank(300, 200, 1);
        ASSERT_EQ(fresh.Process(source.get(), expected.get(), area, mode), 0);
        EXPECT_EQ(AllSamples(out.get()), AllSamples(expected.get())) << "inked " << inked;
    }
}

} // namespace
