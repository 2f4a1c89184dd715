/*
 * Drives a rirOrrery through its filter table the way a host does. It checks how the filter reads
 * per-point and global parameters, which regions it asks for, when it builds its grid and what
 * colours it samples. The fixture seeds a TestHost with zero points, all six mute switches set to
 * 1 and a master curve count of 0. It then builds the filter, takes its table and makes a uniform
 * 64 by 48 image of colour (100, 150, 200). The first region request asks for the whole image and
 * later ones ask for one square per point. A prepare request with both grid bits first builds the
 * grid and reads values only on the next call.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/Orrery.h"
#include "engine/PointAdjustments.h"
#include "engine/tests/support/RequestSequence.h"
#include "engine/tests/support/TestHost.h"
#include "engine/tests/support/TestImages.h"
#include "image/KernelSet.h"
#include "image/TiledImage.h"

namespace
{

using enginetest::RequestPrepare;
using enginetest::RequestRegions;
using enginetest::TestHost;

// Set-up and build requested in one prepare call.
constexpr int32_t kBothBits = RIR_PREPARE_SET_UP_GRID | RIR_PREPARE_BUILD_GRID;

// A point of type 1 with its effect active and every other field zero, which the tests treat as
// neutral.
PinxHandle Point(int32_t x, int32_t y)
{
    PinxHandle point{};
    point.type = 1;
    point.effectActive = 1;
    point.x = x;
    point.y = y;
    return point;
}

class ParameterReading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.SetInt("HandleCount", 0);
        for (const char* mute : {"MuteHue", "MuteRed", "MuteGreen", "MuteBlue", "MuteWarmth", "MuteShadow"})
        {
            // Mute value 1 keeps an adjustment in effect; the colour slider cases show that 0 and
            // 2 both cancel it.
            host.SetInt(mute, 1);
        }
        host.SetInt("LevelsAndCurves.Number_CP_RGB", 0);
    }

    void AddPoint(const PinxHandle& point, double structure = 0, double shadow = 0)
    {
        // The new point takes index n from the stored HandleCount, or 0 if none is stored, and is
        // written as Handle[n] with its Structure and Shadow before the count grows by one.
        const int32_t index = host.Int("HandleCount").value_or(0);
        const std::string name = "Handle[" + std::to_string(index) + "]";
        host.SetHandle(name, point);
        host.SetDouble(name + ".Structure", structure);
        host.SetDouble(name + ".Shadow", shadow);
        host.SetInt("HandleCount", index + 1);
    }

    // The sequence of a new image: whole-image region, grid, reading.
    int32_t Read(_qorImage* image) { return enginetest::PrepareForImage(table, image); }

    const rirOrreryHandle& Record(int index) const { return filter->Handles()[index]; }

    TestHost host;
    std::unique_ptr<rirOrrery> filter = std::make_unique<rirOrrery>(host.Record());
    // Members initialise in declaration order, so filter exists before table is taken from it.
    rirFilterTable* table = filter->Table();
    enginetest::ImagePtr image = enginetest::MakeUniformImage(64, 48, 1, 100, 150, 200);
};

TEST(RequiredInputRect, GrowsByTheKernelAndPreparationMarginsAndClips)
{
    struct Case
    {
        int32_t kernelSet;
        double scale;
        qorRect requested, required;
    };
    // With SSE2 at scale 1 the margin is 112 on each side: 200 - 112 = 88 and 100 + 2 * 112 = 324.
    // The portable set adds 100 at any scale, and scale 0 gives SSE2 a margin of 96. Results are
    // clipped to the 1000 by 800 image: 950 + 50 + 112 passes 1000, so x becomes 838 and the width
    // 162.
    const Case cases[] = {
        {qorKernelSetSse2, 1.0, {200, 200, 100, 100}, {88, 88, 324, 324}},
        {qorKernelSetPortable, 1.0, {200, 200, 100, 100}, {100, 100, 300, 300}},
        {qorKernelSetPortable, 0.25, {200, 200, 100, 100}, {100, 100, 300, 300}},
        {qorKernelSetSse2, 1.0, {0, 0, 50, 50}, {0, 0, 162, 162}},
        {qorKernelSetSse2, 1.0, {950, 750, 50, 50}, {838, 638, 162, 162}},
        // Scales no host sends: not a number gives the margin of scale 0, a huge one the whole image.
        {qorKernelSetSse2, std::nan(""), {200, 200, 100, 100}, {104, 104, 292, 292}},
        {qorKernelSetSse2, 1e300, {200, 200, 100, 100}, {0, 0, 1000, 800}},
    };
    TestHost host;
    for (const Case& c : cases)
    {
        // Alignment depends on the kernel set, so the set is chosen before each filter is built.
        SetKernelImplementation(c.kernelSet);
        rirOrrery filter(host.Record());
        rirRectRequest request{1000, 800, c.requested, c.requested, c.scale};
        EXPECT_EQ(filter.Table()->filterrequiredrect(filter.Table(), &request), 0);
        EXPECT_EQ(request.required.x, c.required.x);
        EXPECT_EQ(request.required.y, c.required.y);
        EXPECT_EQ(request.required.width, c.required.width);
        EXPECT_EQ(request.required.height, c.required.height);
    }
    SetKernelImplementation(qorKernelSetUndecided);
}

TEST_F(ParameterReading, TheFirstRegionIsTheWholeImageThenOneSquarePerPoint)
{
    rirRegionRequest regions;
    EXPECT_EQ(RequestRegions(table, regions, 640, 480), 0);
    EXPECT_EQ(regions.flags, RIR_REGIONS_WHOLE_IMAGE);
    EXPECT_EQ(regions.second, 1);
    ASSERT_EQ(regions.count, 1);
    EXPECT_EQ(regions.regions[0].width, 640);
    EXPECT_EQ(regions.regions[0].height, 480);

    // Requests after the first switch to point squares; with no points the list is empty and its
    // pointer null.
    EXPECT_EQ(RequestRegions(table, regions, 640, 480), 0);
    EXPECT_EQ(regions.flags, RIR_REGIONS_POINT_SQUARES);
    EXPECT_EQ(regions.count, 0);
    EXPECT_EQ(regions.regions, nullptr);

    AddPoint(Point(10, 20));
    AddPoint(Point(300, 200));
    EXPECT_EQ(RequestRegions(table, regions, 640, 480), 0);
    ASSERT_EQ(regions.count, 2);
    // Each square is 7 by 7 around its point: 300 - 3 = 297 and 200 - 3 = 197.
    EXPECT_EQ(regions.regions[1].x, 297);
    EXPECT_EQ(regions.regions[1].y, 197);
    EXPECT_EQ(regions.regions[1].width, 7);
    EXPECT_EQ(regions.regions[1].height, 7);

    // The trailing true asks for a reset, which goes back to the single whole-image region.
    EXPECT_EQ(RequestRegions(table, regions, 640, 480, true), 0);
    EXPECT_EQ(regions.flags, RIR_REGIONS_WHOLE_IMAGE);
    EXPECT_EQ(regions.count, 1);
}

TEST_F(ParameterReading, AMissingPointEndsTheSquaresWithItsCode)
{
    rirRegionRequest regions;
    RequestRegions(table, regions, 64, 48);
    // The count says 2 but only Handle[0] is stored, so reading the second point fails. The
    // request returns RIR_PARAMETER_NOT_FOUND and keeps no squares.
    host.SetInt("HandleCount", 2);
    host.SetHandle("Handle[0]", Point(5, 5));
    EXPECT_EQ(RequestRegions(table, regions, 64, 48), RIR_PARAMETER_NOT_FOUND);
    EXPECT_EQ(regions.count, 0);
    EXPECT_EQ(regions.regions, nullptr);
}

TEST_F(ParameterReading, PositionsAtTheEndsOfTheIntegersKeepTheirSquaresAndColours)
{
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
    // Squares at the integer limits do not wrap. An x at the least value stays there, and a y at
    // the most value moves back by 3 instead of overflowing.
    AddPoint(Point(kLeast, kMost));
    AddPoint(Point(kMost, kLeast));
    rirRegionRequest regions;
    RequestRegions(table, regions, 64, 48);
    EXPECT_EQ(RequestRegions(table, regions, 64, 48), 0);
    ASSERT_EQ(regions.count, 2);
    EXPECT_EQ(regions.regions[0].x, kLeast);
    EXPECT_EQ(regions.regions[0].y, kMost - 3);
    EXPECT_EQ(regions.regions[1].y, kLeast);

    // Far outside the image, or at a scale that is not a number, the colour is the nearest pixel's.
    for (double scale : {1.0, std::nan(""), 1e300})
    {
        rirColorRequest request{nullptr, image.get(), scale};
        EXPECT_EQ(table->filterusercolors(table, &request), 0);
        // UserColor[1] belongs to the second point; the image is uniform, so every pixel gives
        // (100, 150, 200).
        EXPECT_EQ(host.Colour("UserColor[1]"), (std::array<uint8_t, 3>{100, 150, 200})) << scale;
    }
}

TEST_F(ParameterReading, AStoredCountBeyondAnyUseIsHeldToTheMostPoints)
{
    AddPoint(Point(10, 10));
    AddPoint(Point(20, 30));
    // The stored count is huge, but reading holds it to kMostPoints, and records past the two
    // stored points are inactive.
    host.SetInt("HandleCount", std::numeric_limits<int32_t>::max());
    rirRegionRequest regions;
    RequestRegions(table, regions, 64, 48);
    // The squares stop at the first point that is not stored.
    EXPECT_EQ(RequestRegions(table, regions, 64, 48), RIR_PARAMETER_NOT_FOUND);
    Read(image.get());
    EXPECT_EQ(filter->HandleCount(), rirOrrery::kMostPoints);
    EXPECT_TRUE(Record(1).active);
    EXPECT_EQ(Record(1).y, 30.0f);
    EXPECT_FALSE(Record(2).active);
}

TEST_F(ParameterReading, NothingIsReadBeforeTheFirstRegionRequest)
{
    rirPrepareRequest prepare;
    // Before any region request, a prepare call echoes its flags, builds nothing and reads no
    // HandleCount.
    EXPECT_EQ(RequestPrepare(table, prepare, image.get(), nullptr, kBothBits), 0);
    EXPECT_EQ(prepare.flags, kBothBits);
    EXPECT_FALSE(filter->Grid().Built());
    EXPECT_EQ(host.Calls("getintpar", "HandleCount"), 0);
}

TEST_F(ParameterReading, TheGridIsBuiltFirstAndTheValuesReadByTheNextRequest)
{
    rirRegionRequest regions;
    RequestRegions(table, regions, 64, 48);
    const int countReads = host.Calls("getintpar", "HandleCount");

    rirPrepareRequest prepare;
    EXPECT_EQ(RequestPrepare(table, prepare, image.get(), nullptr, kBothBits), 0);
    // The call that builds the grid adds GRID_READY and reads no parameters. The next call with
    // the same flags reads HandleCount once and reports no readiness.
    EXPECT_EQ(prepare.flags, kBothBits | RIR_PREPARE_GRID_READY);
    EXPECT_TRUE(filter->Grid().Built());
    EXPECT_EQ(host.Calls("getintpar", "HandleCount"), countReads);

    EXPECT_EQ(RequestPrepare(table, prepare, image.get(), nullptr, kBothBits), 0);
    EXPECT_EQ(prepare.flags, kBothBits);
    EXPECT_EQ(host.Calls("getintpar", "HandleCount"), countReads + 1);
}

TEST_F(ParameterReading, AGridFedInPiecesIsReadyAfterTheLastPiece)
{
    rirRegionRequest regions;
    RequestRegions(table, regions, 64, 48);
    // Three strips cover all 48 rows. Set-up comes with the first strip and build with the last,
    // and only the last reports ready.
    qorRect top{0, 0, 64, 24}, middle{0, 24, 64, 12}, bottom{0, 36, 64, 12};
    rirPrepareRequest prepare;
    RequestPrepare(table, prepare, image.get(), &top, RIR_PREPARE_SET_UP_GRID);
    EXPECT_EQ(prepare.flags, RIR_PREPARE_SET_UP_GRID);
    RequestPrepare(table, prepare, image.get(), &middle, 0);
    EXPECT_EQ(prepare.flags, 0);
    EXPECT_FALSE(filter->Grid().Built());
    RequestPrepare(table, prepare, image.get(), &bottom, RIR_PREPARE_BUILD_GRID);
    EXPECT_EQ(prepare.flags, RIR_PREPARE_BUILD_GRID | RIR_PREPARE_GRID_READY);
    EXPECT_TRUE(filter->Grid().Built());
}

TEST_F(ParameterReading, ABuildBitWithoutASetUpIsNotReportedAsReady)
{
    rirRegionRequest regions;
    RequestRegions(table, regions, 64, 48);
    rirPrepareRequest prepare;
    // A build bit without an earlier set-up leaves the grid unbuilt and the flags as sent.
    RequestPrepare(table, prepare, image.get(), nullptr, RIR_PREPARE_BUILD_GRID);
    EXPECT_EQ(prepare.flags, RIR_PREPARE_BUILD_GRID);
    EXPECT_FALSE(filter->Grid().Built());
}

TEST_F(ParameterReading, AGridImageOfAnotherKindIsRefusedAndNeverReady)
{
    const qorRect whole{0, 0, 64, 48};
    // An 8-bit grey image is refused with RIR_UNSUPPORTED_DEPTHS, and the flags come back
    // unchanged.
    const enginetest::ImagePtr grey(CreateImageWithBuffer(64, 48, qorColourGray, 8, &whole));
    rirRegionRequest regions;
    RequestRegions(table, regions, 64, 48);
    rirPrepareRequest prepare;
    EXPECT_EQ(RequestPrepare(table, prepare, grey.get(), nullptr, kBothBits), RIR_UNSUPPORTED_DEPTHS);
    EXPECT_EQ(prepare.flags, kBothBits);
    EXPECT_FALSE(filter->Grid().Built());
}

TEST_F(ParameterReading, ANeutralPointGivesTheIdentityRecord)
{
    AddPoint(Point(20, 10));
    ASSERT_EQ(Read(image.get()), 0);
    ASSERT_EQ(filter->HandleCount(), 1);
    const rirOrreryHandle& h = Record(0);
    EXPECT_TRUE(h.active);
    EXPECT_EQ(h.x, 20.0f);
    EXPECT_EQ(h.y, 10.0f);
    for (int i = 0; i < 9; ++i)
    {
        // The neutral 3 by 3 matrix has 1024 on its diagonal at indices 0, 4 and 8.
        EXPECT_EQ(h.matrix[i], i % 4 == 0 ? 1024.0f : 0.0f) << i;
    }
    EXPECT_EQ(h.brightness, 0.0f);
    EXPECT_EQ(h.contrast, 0);
    EXPECT_EQ(h.stepCount, 1);
    EXPECT_EQ(h.falloff, 3.072e8f);
    EXPECT_EQ(h.lightnessWeight, 60.0f);
    EXPECT_EQ(h.chromaWeight, 80.0f);
    // Channels are scaled by 65536 / 255 and truncated: 25700, 38550 and 51400. That gives c0 =
    // 57825 (half the sum), c1 = 25700 (twice green minus red) and c2 = -12850 (green minus blue).
    const double r = static_cast<int32_t>(100 / 255.0 * 65536);
    const double g = static_cast<int32_t>(150 / 255.0 * 65536);
    const double b = static_cast<int32_t>(200 / 255.0 * 65536);
    EXPECT_EQ(h.c0, static_cast<float>((r + g + b) * 0.5));
    EXPECT_EQ(h.c1, static_cast<float>(2 * (g - r)));
    EXPECT_EQ(h.c2, static_cast<float>(g - b));
    // Sampled colours are stored as fractions of 255.
    EXPECT_DOUBLE_EQ(filter->SampledColours()[0][1], 150 / 255.0);
}

TEST_F(ParameterReading, SizeSetsTheFalloffAndTheStepCount)
{
    struct Case
    {
        float size;
        float falloff;
        int32_t steps;
    };
    // Size 0 gives falloff 3.072e8 and one step, and size 100 gives falloff 0 and 21 steps. Above
    // 92 the falloff is scaled by a fade factor of 0.9375 at 92.5 and 0.5 at 96.
    const Case cases[] = {
        {0, 3.072e8f, 1},
        // The fade begins just above 92 (at 92 itself its factor is still 1).
        {91.5f, static_cast<float>(1.536e9 / 554), 19},
        {92, static_cast<float>(1.536e9 / 557), 19},
        {92.5f, static_cast<float>(1.536e9 / 560 * 0.9375), 19},
        {96, static_cast<float>(1.536e9 / 581 * 0.5), 20},
        {100, 0.0f, 21},
    };
    for (const Case& c : cases)
    {
        PinxHandle point = Point(5, 5);
        point.size = c.size;
        host.SetHandle("Handle[0]", point);
        host.SetInt("HandleCount", 1);
        Read(image.get());
        EXPECT_FLOAT_EQ(Record(0).falloff, c.falloff) << c.size;
        EXPECT_EQ(Record(0).stepCount, c.steps) << c.size;
    }
}

TEST_F(ParameterReading, ColourSlidersPassTheKneeAndTheirMuteSwitches)
{
    struct Case
    {
        float red;
        int32_t muteRed;
        double shift;
    };
    // The shift is SliderKnee(red) / 3, so 45 gives 20, 90 gives 70 and 20 gives 20 / 3, with the
    // sign kept for -45. MuteRed 0 or 2 cancels the shift.
    const Case cases[] = {
        {45, 1, 20}, {90, 1, 70}, {-45, 1, -20}, {20, 1, 20.0 / 3}, {90, 0, 0}, {90, 2, 0},
    };
    for (const Case& c : cases)
    {
        PinxHandle point = Point(5, 5);
        point.red = c.red;
        host.SetHandle("Handle[0]", point);
        host.SetInt("HandleCount", 1);
        host.SetInt("MuteRed", c.muteRed);
        Read(image.get());
        // The brightness is 256 times the mean of the three channel offsets.
        EXPECT_FLOAT_EQ(Record(0).brightness, static_cast<float>(256 * c.shift / 3))
            << c.red << " " << c.muteRed;
    }
    EXPECT_EQ(SliderKnee(45) / 3, 20);
    EXPECT_EQ(SliderKnee(90) / 3, 70);
    EXPECT_EQ(SliderKnee(-90) / 3, -70);
}

TEST_F(ParameterReading, StructureAndShadowAreTruncatedAndShadowMuted)
{
    // Both values truncate toward zero, so 12.9 becomes 12 and -7.8 becomes -7. MuteShadow 0 then
    // zeroes the shadow.
    AddPoint(Point(5, 5), 12.9, -7.8);
    Read(image.get());
    EXPECT_EQ(Record(0).structure, 12);
    EXPECT_EQ(Record(0).shadow, -7);
    host.SetInt("MuteShadow", 0);
    Read(image.get());
    EXPECT_EQ(Record(0).shadow, 0);
    EXPECT_FALSE(filter->Mutes().shadow);
}

TEST_F(ParameterReading, GlobalContrastZeroAndGlobalSaturationZero)
{
    Read(image.get());
    const auto& table = filter->GlobalContrastTable();
    // Contrast 0 leaves entry 0 at 0, lowers entries 1 to 1023 by one and keeps 1024 to 2047
    // unchanged.
    EXPECT_EQ(table[0], 0);
    for (int k = 1; k < 1024; ++k)
    {
        ASSERT_EQ(table[k], k - 1) << k;
    }
    for (int k = 1024; k < 2048; ++k)
    {
        ASSERT_EQ(table[k], k) << k;
    }
    // Saturation 0 leaves S at 99.5: every entry moves 0.5 % towards 350.
    const float* m = filter->Globals().matrix;
    EXPECT_FLOAT_EQ(m[0], static_cast<float>((1024 - 350) * 0.995 + 350));
    EXPECT_FLOAT_EQ(m[1], static_cast<float>(-350 * 0.995 + 350));
    EXPECT_EQ(filter->Globals().brightness, 0.0f);
}

TEST_F(ParameterReading, GlobalSlidersReachTheGlobalValues)
{
    host.SetDouble("GlobalRed", 45);
    host.SetDouble("GlobalBrightness", 10);
    host.SetDouble("GlobalWarmth", 40);
    host.SetInt("MuteWarmth", 0);
    Read(image.get());
    const OrreryGlobals& globals = filter->Globals();
    // Red 45 becomes 20 through the knee, and warmth stays 0 because MuteWarmth is 0. Brightness
    // is 256 times the slider's 10 plus red's 20 / 3.
    EXPECT_EQ(globals.red, 20.0f);
    EXPECT_EQ(globals.warmth, 0.0f);
    EXPECT_FLOAT_EQ(globals.brightness, static_cast<float>(256 * (10 + 20.0 / 3)));
}

TEST_F(ParameterReading, MissingValuesTakeTheirDefaults)
{
    TestHost bare;
    // A second filter on a host that stores only a count and one point, with no mutes, globals,
    // curves, Structure or Shadow.
    rirOrrery lonely(bare.Record());
    bare.SetInt("HandleCount", 1);
    bare.SetHandle("Handle[0]", Point(5, 5));
    ASSERT_EQ(enginetest::PrepareForImage(lonely.Table(), image.get()), RIR_PARAMETER_NOT_FOUND)
        << "the missing shadow value's code is the reading's result";
    const MuteSwitches& mutes = lonely.Mutes();
    // Although the read fails, the mutes keep their on defaults, and the globals and the point's
    // record keep neutral values.
    EXPECT_TRUE(mutes.hue && mutes.red && mutes.green && mutes.blue && mutes.warmth && mutes.shadow);
    EXPECT_EQ(lonely.Globals().contrast, 0.0f);
    const rirOrreryHandle& h = lonely.Handles()[0];
    EXPECT_EQ(h.structure, 0);
    EXPECT_EQ(h.shadow, 0);
    EXPECT_EQ(h.matrix[0], 1024.0f);
    // Without a master count the tone curves stay the identity.
    EXPECT_EQ(lonely.Curves()[0][0], 0);
    EXPECT_EQ(lonely.Curves()[2][2047], 65535);
}

TEST_F(ParameterReading, AMissingCountReturnsItsCodeAfterTheCurvesAndChangesNothing)
{
    AddPoint(Point(5, 5));
    Read(image.get());
    // After one good read the count is removed. The curves are still read once more before the
    // missing count ends the call.
    host.Remove("HandleCount");
    host.SetDouble("LevelsAndCurves.CP_HI_RGB_y", 0.5);
    const int curveReads = host.Calls("getintpar", "LevelsAndCurves.Number_CP_RGB");
    rirPrepareRequest prepare;
    EXPECT_EQ(RequestPrepare(table, prepare, image.get(), nullptr, kBothBits), RIR_PARAMETER_NOT_FOUND);
    EXPECT_EQ(host.Calls("getintpar", "LevelsAndCurves.Number_CP_RGB"), curveReads + 1);
    // The count from the earlier read is kept.
    EXPECT_EQ(filter->HandleCount(), 1);
    // The curves read take effect in the tones the effect pass reads.
    const int32_t top = filter->Curves()[0][size_t(filter->GlobalContrastTable()[2047])];
    EXPECT_LT(top, 65535);
    EXPECT_EQ(filter->Tones().output[0][2047], top);
}

TEST_F(ParameterReading, AMissingPointStopsTheLoopAndKeepsTheLaterRecords)
{
    AddPoint(Point(5, 5));
    AddPoint(Point(6, 6));
    Read(image.get());
    // With Handle[0] missing the loop stops at index 0, so Handle[1]'s new values are never read.
    // Its record keeps x 6 and brightness 0.
    host.Remove("Handle[0]");
    PinxHandle moved = Point(30, 30);
    moved.brightness = 50;
    host.SetHandle("Handle[1]", moved);
    rirPrepareRequest prepare;
    EXPECT_EQ(RequestPrepare(table, prepare, image.get(), nullptr, kBothBits), RIR_PARAMETER_NOT_FOUND);
    EXPECT_EQ(Record(1).x, 6.0f);
    EXPECT_EQ(Record(1).brightness, 0.0f);
}

TEST_F(ParameterReading, EveryPointIsSampledAtItsOwnPlaceAfterTheWholeImageRegion)
{
    // Left half dark, right half bright: each point must see the colour under it.
    const auto halves =
        enginetest::MakeRgbImage(64, 48, 1, [](int32_t x, int32_t, int32_t) { return x < 32 ? 40 : 220; });
    AddPoint(Point(10, 20));
    AddPoint(Point(50, 20));
    AddPoint(Point(55, 40));
    ASSERT_EQ(Read(halves.get()), 0);
    ASSERT_EQ(filter->SampledColours().size(), 3u);
    // The point at x 10 sees the dark half's 40, and the points at x 50 and 55 see the bright
    // half's 220.
    EXPECT_DOUBLE_EQ(filter->SampledColours()[0][0], 40 / 255.0);
    EXPECT_DOUBLE_EQ(filter->SampledColours()[1][0], 220 / 255.0);
    EXPECT_DOUBLE_EQ(filter->SampledColours()[2][0], 220 / 255.0);
    EXPECT_EQ(Record(2).matrix[0], 1024.0f);
}

TEST_F(ParameterReading, APointAddedAfterTheRegionRequestIsSampledAtItsOwnPlace)
{
    const auto halves =
        enginetest::MakeRgbImage(64, 48, 1, [](int32_t x, int32_t, int32_t) { return x < 32 ? 40 : 220; });
    AddPoint(Point(10, 20));
    Read(halves.get());
    rirRegionRequest regions;
    RequestRegions(table, regions, 64, 48);
    ASSERT_EQ(regions.count, 1);
    // A point added after the squares were requested is still sampled at x 50, in the bright half.
    AddPoint(Point(50, 20));
    rirPrepareRequest prepare;
    ASSERT_EQ(RequestPrepare(table, prepare, halves.get(), nullptr, kBothBits), 0);
    ASSERT_EQ(filter->HandleCount(), 2);
    EXPECT_DOUBLE_EQ(filter->SampledColours()[0][0], 40 / 255.0);
    EXPECT_DOUBLE_EQ(filter->SampledColours()[1][0], 220 / 255.0);
    EXPECT_EQ(Record(1).matrix[4], 1024.0f);
}

TEST_F(ParameterReading, ANewPointOutsideTheImageStillGetsAFullRecord)
{
    AddPoint(Point(-40, 500));
    // A point outside the 64 by 48 image still gets a neutral record and the nearest pixel's
    // colour.
    ASSERT_EQ(Read(image.get()), 0);
    const rirOrreryHandle& h = Record(0);
    EXPECT_TRUE(h.active);
    EXPECT_EQ(h.matrix[0], 1024.0f);
    EXPECT_EQ(h.stepCount, 1);
    EXPECT_DOUBLE_EQ(filter->SampledColours()[0][2], 200 / 255.0);

    // Once read, a point that leaves the image keeps its earlier record.
    PinxHandle brighter = Point(-40, 500);
    brighter.brightness = 30;
    host.SetHandle("Handle[0]", brighter);
    rirPrepareRequest prepare;
    RequestPrepare(table, prepare, image.get(), nullptr, kBothBits);
    EXPECT_EQ(Record(0).brightness, 0.0f);
}

TEST_F(ParameterReading, HuesOutsideTheirRangeWrapIntoTheTable)
{
    // Sets one hue on both the point and the global slider, then returns the point's matrix
    // followed by the global matrix.
    auto matrixOf = [&](float hue)
    {
        PinxHandle point = Point(5, 5);
        point.hue = hue;
        host.SetHandle("Handle[0]", point);
        host.SetInt("HandleCount", 1);
        host.SetDouble("GlobalHue", hue);
        Read(image.get());
        std::array<float, 18> both;
        std::copy_n(Record(0).matrix, 9, both.begin());
        std::copy_n(filter->Globals().matrix, 9, both.begin() + 9);
        return both;
    };
    // Hues a whole number of turns apart give equal matrices: -60, 300, -420 and 360300. NaN and
    // infinity act as 0, and 1e30 matches its value after WrapHueDegrees.
    const auto expected = matrixOf(-60);
    EXPECT_EQ(matrixOf(300), expected);
    EXPECT_EQ(matrixOf(-420), expected);
    EXPECT_EQ(matrixOf(300 + 360 * 1000), expected);
    const auto neutral = matrixOf(0);
    EXPECT_EQ(matrixOf(std::numeric_limits<float>::quiet_NaN()), neutral);
    EXPECT_EQ(matrixOf(std::numeric_limits<float>::infinity()), neutral);
    EXPECT_EQ(matrixOf(1e30f), matrixOf(WrapHueDegrees(1e30f)));
}

TEST_F(ParameterReading, InactivePointsKeepTheirRecordsAndInkingIsGathered)
{
    PinxHandle inked = Point(5, 5);
    inked.inking = 4;
    AddPoint(inked);
    AddPoint(Point(6, 6));
    Read(image.get());
    // The inking value 4 of the first point is gathered into InkedFlags.
    EXPECT_EQ(filter->InkedFlags(), 4);
    PinxHandle off = Point(6, 6);
    off.effectActive = 0;
    off.brightness = 80;
    host.SetHandle("Handle[1]", off);
    rirPrepareRequest prepare;
    RequestPrepare(table, prepare, image.get(), nullptr, kBothBits);
    // Switching a read point's effect off marks its record inactive and keeps its earlier values,
    // so brightness 80 is not taken.
    EXPECT_FALSE(Record(1).active);
    EXPECT_EQ(Record(1).brightness, 0.0f);
}

TEST_F(ParameterReading, UserColoursAreSampledForActivePoints)
{
    AddPoint(Point(8, 8));
    PinxHandle off = Point(9, 9);
    off.effectActive = 0;
    AddPoint(off);
    rirColorRequest request{nullptr, image.get(), 1.0};
    // Only the active first point gets a UserColor entry; nothing is written for the inactive
    // second point.
    EXPECT_EQ(table->filterusercolors(table, &request), 0);
    EXPECT_EQ(host.Colour("UserColor[0]"), (std::array<uint8_t, 3>{100, 150, 200}));
    EXPECT_FALSE(host.Colour("UserColor[1]").has_value());
}

TEST_F(ParameterReading, InfoIsAnEmptyText)
{
    void* info = nullptr;
    // filterinfo returns an empty C string through its out pointer.
    EXPECT_EQ(table->filterinfo(table, &info), 0);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(static_cast<const char*>(info), "");
}

TEST_F(ParameterReading, ResetEmptiesTheGridAndTheCachesButKeepsThePoints)
{
    AddPoint(Point(5, 5));
    Read(image.get());
    // Live images are counted before the cache entry is added; the reset must free that image
    // through the host and bring the count back.
    const int live = TestHost::LiveImages();
    const qorRect area{0, 0, 8, 8};
    TileCacheEntryPrep entry;
    entry.image = filter->Host().Images().CreateImage(8, 8, 1, 96, &area);
    filter->PrepCache().Insert(entry);
    // Capacity is set to 1, and the reset keeps that limit while emptying the entries.
    filter->PrepCache().SetLimits(1, 0);

    rirRegionRequest regions;
    RequestRegions(table, regions, 64, 48, true);
    EXPECT_FALSE(filter->Grid().Built());
    EXPECT_EQ(filter->PrepCache().Size(), 0);
    EXPECT_EQ(filter->PrepCache().Capacity(), 1);
    EXPECT_EQ(TestHost::LiveImages(), live);
    EXPECT_EQ(filter->HandleCount(), 1);
    EXPECT_EQ(regions.flags, RIR_REGIONS_WHOLE_IMAGE);
}

} // namespace
