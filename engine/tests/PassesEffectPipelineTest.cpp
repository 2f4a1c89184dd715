/*
 * Checks the per-pixel effect pipeline. Most tests compare the scalar `RunEffectPipeline` with
 * exact long-double restatements (`ScalarLift`, `Stepped`). They run under an identity contrast
 * table and identity curves, so every output lands on a step of 32. Single stages
 * (`DeepenChannel`, `LiftChannel`, `StructureLuminanceChange`, `ExposureValue`, `PowerLookup`) are
 * tested alone. The four-pixel, packed and AVX2 wide variants must match the scalar path value for
 * value, histogram counts included. The fixture keeps `contrast` and `curves` as plain members and
 * composes them into `tones` on every `Run`, so a test may edit them before calling `Run`.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "engine/OrreryTables.h"
#include "engine/passes/EffectPipeline.h"
#include "engine/passes/EffectPipelineWide.h"
#include "engine/prep/WideKernels.h"

namespace
{

// A function-local static builds the tables once, on first use, and every test then reads the same
// instance.
const OrreryTables& Tables()
{
    static const OrreryTables tables;
    return tables;
}

std::array<int32_t, 2048> IdentityContrast()
{
    std::array<int32_t, 2048> table;
    for (int32_t i = 0; i < 2048; ++i)
        table[size_t(i)] = i;
    return table;
}

// Curves that give back the channel's index times 32: the pipeline's value before them, in steps of 32.
std::array<std::array<int32_t, 2048>, 3> IdentityCurves()
{
    std::array<std::array<int32_t, 2048>, 3> curves;
    for (auto& curve : curves)
        for (int32_t i = 0; i < 2048; ++i)
            curve[size_t(i)] = i * 32;
    return curves;
}

// The shadow lift of one channel, stated in exact arithmetic: the lift table read between rows
// c >> 8 and the next and between columns t >> 8 and the next, then mixed with the channel by S.
int32_t ScalarLift(int32_t channel, int32_t column, int32_t shadow)
{
    const auto& q = Tables().liftTable;
    const int32_t row = channel >> 8, f = channel & 255, c0 = column >> 8, z = column & 255;
    const long double x0 =
        std::floor((q[row + 1][c0] * (long double)f + q[row][c0] * (long double)(256 - f)) / 256);
    const long double x1 =
        std::floor((q[row + 1][c0 + 1] * (long double)f + q[row][c0 + 1] * (long double)(256 - f)) / 256);
    const long double lifted = std::floor((x1 * z + x0 * (256 - z)) / 256);
    return static_cast<int32_t>(std::clamp(
        std::floor((lifted * shadow + channel * (long double)(4096 - shadow)) / 4096), 0.0L, 65535.0L));
}

// What the identity contrast table and curves make of a value: its steps of 32.
int32_t Stepped(int64_t value)
{
    // The value is clamped to 0..65535 and its low 5 bits are dropped. For example, 65535 and
    // 70000 both give 65504, and -5 gives 0.
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, 65535) >> 5) * 32;
}

// `Run` is const, so `tones` is mutable and can be rebuilt on each call.
class EffectPipeline : public ::testing::Test
{
protected:
    EffectInputs Neutral(int32_t r, int32_t g, int32_t b) const
    {
        // The fields in order are red, green, blue, contrast, shadow, target, local luminance,
        // brightness, blurred brightness and structure. Shadow 8192 is a shadow of zero, since the
        // tests set 8192 + S. Exposure and structure are zero.
        return {r, g, b, 32768, 8192, 30000, 32000, 0.0f, 0.0f, 0.0f};
    }

    std::array<int32_t, 3> Run(const EffectInputs& in, bool shadowInEffect = true,
                               HistogramCounts* histogram = nullptr) const
    {
        ComposeToneCurves(contrast, curves, tones);
        // The third field decides whether the shadow lift or deepening runs at all.
        const EffectTables tables{&Tables(), &tones, shadowInEffect};
        std::array<int32_t, 3> out{};
        RunEffectPipeline(tables, in, out.data(), histogram);
        return out;
    }

    std::array<int32_t, 2048> contrast = IdentityContrast();
    std::array<std::array<int32_t, 2048>, 3> curves = IdentityCurves();
    mutable ToneCurves tones;
};

TEST_F(EffectPipeline, NeutralMapsGiveTheColourBack)
{
    // Steps of 997 sample the whole 16-bit range. The expected values are rounded down to a
    // multiple of 32 and allowed one step of slack.
    for (int32_t level = 0; level <= 65535; level += 997)
    {
        const auto out = Run(Neutral(level, 65535 - level, level / 2));
        EXPECT_NEAR(out[0], level & ~31, 32) << level;
        EXPECT_NEAR(out[1], (65535 - level) & ~31, 32) << level;
        EXPECT_NEAR(out[2], (level / 2) & ~31, 32) << level;
    }
}

TEST_F(EffectPipeline, ShadowDeepeningFollowsItsLine)
{
    struct Case
    {
        int32_t shadow;
        std::array<int32_t, 4> expected;
    };
    // Levels 0 and 65535 stay near their ends for both shadows. A shadow of -1 leaves mid-levels
    // almost untouched, while -4096 deepens 16384 to 10236.
    const Case cases[] = {{-4096, {0, 10236, 28664, 65518}}, {-1, {0, 16382, 32766, 65533}}};
    const int32_t levels[4] = {0, 16384, 32768, 65535};
    for (const Case& c : cases)
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(DeepenChannel(levels[i], c.shadow), c.expected[i]) << c.shadow << " at " << levels[i];
}

TEST_F(EffectPipeline, ShadowLiftStaysExactForLargeShadowValues)
{
    // S = 4096 gives the lifted value itself; S up to 57343 multiplies it beyond 32 bits.
    const int32_t column = Tables().liftIndexTable[30][60];
    for (int32_t shadow : {1, 4096, 20000, 57343})
        for (int32_t channel : {0, 1000, 30000, 65535})
            EXPECT_EQ(LiftChannel(Tables(), channel, column, shadow), ScalarLift(channel, column, shadow))
                << "shadow " << shadow << " channel " << channel;
}

TEST_F(EffectPipeline, ShadowLiftFindsItsColumnByLumaAndLocalLuminance)
{
    // The column comes from the lift index table at row Y >> 20 (Y = 612 R + 1202 G + 234 B) and
    // column λ >> 9, one for all three channels. The steps after the lift are neutral: exposure 0.
    struct Case
    {
        int32_t red, green, blue, local, shadow;
    };
    // Local luminances 511 and 512 sit on either side of a column boundary, since 511 >> 9 is 0
    // and 512 >> 9 is 1. The weights sum to 2048, so a grey's row is its level >> 9; for 30000
    // that is row 58.
    const Case cases[] = {
        {2000, 3000, 1000, 1000, 4096},   {9000, 30000, 20000, 40000, 2000}, {60000, 1000, 500, 65535, 4096},
        {30000, 30000, 30000, 511, 1000}, {30000, 30000, 30000, 512, 1000},  {12345, 54321, 999, 20000, 8000},
    };
    for (const Case& c : cases)
    {
        EffectInputs in = Neutral(c.red, c.green, c.blue);
        // The pipeline stores the shadow offset by 8192.
        in.shadow = 8192 + c.shadow;
        in.localLuminance = c.local;
        const int64_t luma = 612 * int64_t(c.red) + 1202 * int64_t(c.green) + 234 * int64_t(c.blue);
        const int32_t column = Tables().liftIndexTable[size_t(luma >> 20)][size_t(c.local >> 9)];
        const auto out = Run(in);
        const int32_t channels[3] = {c.red, c.green, c.blue};
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(out[size_t(i)],
                      Stepped(PowerLookup(Tables(), ScalarLift(channels[i], column, c.shadow), 0)))
                << c.red << "," << c.green << "," << c.blue << " at " << c.local << ", channel " << i;
    }
}

TEST_F(EffectPipeline, TheColourSpreadGrowsByTheExposure)
{
    // Each channel moves away from the mean of the three by |e| / 32768 of its distance to it.
    const std::array<int32_t, 3> colours[] = {
        {20000, 30000, 40000}, {1000, 60000, 30000}, {50000, 48000, 2000}, {7000, 7000, 9000}};
    for (const auto& colour : colours)
        for (int32_t exposure : {-60000, -20000, -1, 1, 5000, 25600, 39321})
        {
            EffectInputs in = Neutral(colour[0], colour[1], colour[2]);
            in.brightness = in.blurredBrightness = float(exposure);
            int64_t v[3];
            for (int32_t i = 0; i < 3; ++i)
                v[i] = PowerLookup(Tables(), colour[size_t(i)], exposure);
            // The mean uses integer division, and the spread is floored, matching the pipeline's
            // own rounding.
            const int64_t mean = (v[0] + v[1] + v[2]) / 3;
            const auto out = Run(in);
            for (int32_t i = 0; i < 3; ++i)
            {
                const long double spread =
                    std::floor(std::abs(exposure) * (long double)(v[i] - mean) / 32768);
                EXPECT_EQ(out[size_t(i)], Stepped(v[i] + static_cast<int64_t>(spread)))
                    << colour[0] << "," << colour[1] << "," << colour[2] << " at " << exposure;
            }
        }
}

TEST_F(EffectPipeline, ShadowStepsRunOnlyWhenTheShadowIsInEffect)
{
    // Both a lift (+4096) and a deepening (-4096) must be skipped when the flag is off and must
    // change the pixel when it is on.
    for (int32_t shadow : {4096, -4096})
    {
        EffectInputs in = Neutral(8000, 9000, 10000);
        in.shadow = 8192 + shadow;
        EXPECT_EQ(Run(in, false), Run(Neutral(8000, 9000, 10000))) << shadow;
        EXPECT_NE(Run(in, true), Run(Neutral(8000, 9000, 10000))) << shadow;
    }
}

TEST_F(EffectPipeline, StructureMovesLuminanceAroundThePivot)
{
    struct Case
    {
        float amount;
        int32_t luminance;
        int32_t expected;
    };
    // Pivot 1000 (local luminance 31712).
    const Case cases[] = {
        {-2000, 200, -6368}, {-2000, 500, -13856}, {-2000, 1500, 14784}, {-2000, 2000, 1504},
        {2000, 200, 14656},  {2000, 500, 10688},   {2000, 1500, -10816}, {2000, 2000, -13632},
    };
    for (const Case& c : cases)
    {
        // A grey of the given luminance: 2048 x L / 2048 in 16-bit units.
        const int32_t grey = c.luminance * 32 + 16;
        const int32_t change = StructureLuminanceChange(Tables(), grey, grey, grey, 31712, c.amount);
        // D moves in steps of 32: one step off is a pivot moved by one.
        EXPECT_EQ(change, c.expected) << c.amount << " at " << c.luminance;
    }
    // A zero amount leaves the luminance exactly where it was.
    EXPECT_EQ(StructureLuminanceChange(Tables(), 30000, 30000, 30000, 31712, 0.0f), 0);
}

TEST_F(EffectPipeline, StructureAmountsBeyondTheTablesAreHeldAtTheirEnds)
{
    // Amounts of plus or minus 1e9 must give the same change as plus or minus 4094, at each of
    // several luminances.
    for (int32_t luminance : {0, 300, 1200, 2047})
    {
        const int32_t grey = luminance * 32;
        EXPECT_EQ(StructureLuminanceChange(Tables(), grey, grey, grey, 20000, 1e9f),
                  StructureLuminanceChange(Tables(), grey, grey, grey, 20000, 4094.0f));
        EXPECT_EQ(StructureLuminanceChange(Tables(), grey, grey, grey, 20000, -1e9f),
                  StructureLuminanceChange(Tables(), grey, grey, grey, 20000, -4094.0f));
        // Not a number counts as no amount: the identity curve, up to its rounding.
        EXPECT_LE(std::abs(StructureLuminanceChange(Tables(), grey, grey, grey, 20000, std::nanf(""))), 64);
    }
}

TEST_F(EffectPipeline, ExposureTakesTheSmallerAmountAndIsClampedAfterTheStructure)
{
    // The first two arguments give the smaller amount. The third is added before the clamp to
    // -98303..39321: 39000 + 1000 becomes 39321, and -98000 - 1000 becomes -98303.
    EXPECT_EQ(ExposureValue(100, 80, 0), 80);
    EXPECT_EQ(ExposureValue(-50, 20, 0), -50);
    EXPECT_EQ(ExposureValue(39000, 39000, 1000), 39321);
    EXPECT_EQ(ExposureValue(-98000, -98000, -1000), -98303);
    EXPECT_EQ(ExposureValue(1e30f, 1e30f, 0), 39321);
    EXPECT_EQ(ExposureValue(std::nanf(""), 0, 0), 0);
}

TEST_F(EffectPipeline, PowerLookupBrightensDarkensAndBlacksOut)
{
    for (int32_t channel = 1000; channel < 65535; channel += 4000)
    {
        EXPECT_GT(PowerLookup(Tables(), channel, 25600), channel);
        EXPECT_LT(PowerLookup(Tables(), channel, -25600), channel);
        // At -76800 and below, every channel is black.
        EXPECT_EQ(PowerLookup(Tables(), channel, -76800), 0);
        // A gain at or below zero has nothing to scale.
        EXPECT_EQ(PowerLookup(Tables(), channel, -98303), 0);
    }
    // The lookup does not clamp, so brightening 65535 returns more than 65535.
    EXPECT_GT(PowerLookup(Tables(), 65535, 25600), 65535);
}

TEST_F(EffectPipeline, SaturationKeepingAtTheTopOfTheRangeDoesNotOverflow)
{
    // Very dark against bright channels at the highest exposure: |e| x (v - mean) passes 2^31.
    EffectInputs in = Neutral(800, 65535, 65535);
    // 39321 is the highest exposure `ExposureValue` gives.
    in.brightness = in.blurredBrightness = 39321;
    const auto out = Run(in);
    const int64_t dark = PowerLookup(Tables(), 800, 39321);
    const int64_t bright = PowerLookup(Tables(), 65535, 39321);
    // This checks that the inputs really push the product past 2^31, so the expectations exercise
    // the wide arithmetic. The results end at the range's ends: 65504 and 0.
    ASSERT_GT(39321 * (dark - (dark + 2 * bright) / 3), int64_t(1) << 31);
    EXPECT_EQ(out[0], 65535 & ~31);
    EXPECT_EQ(out[1], 0);
}

TEST_F(EffectPipeline, AGreyPixelStaysGreyWhateverTheMapsHold)
{
    for (int32_t level : {0, 5000, 32768, 60000, 65535})
    {
        // Every map is set away from neutral, and the channels must still agree, so each stage
        // must treat the three channels alike.
        EffectInputs in = Neutral(level, level, level);
        in.contrast = 50000;
        in.shadow = 8192 + 2000;
        in.target = 40000;
        in.brightness = 9000;
        in.blurredBrightness = 12000;
        in.structure = 1500;
        const auto out = Run(in);
        EXPECT_EQ(out[0], out[1]);
        EXPECT_EQ(out[1], out[2]);
    }
}

TEST_F(EffectPipeline, ContrastScalesAroundTheTarget)
{
    EffectInputs in = Neutral(40000, 20000, 30000);
    in.contrast = 3; // f = 0: every channel becomes the target
    in.target = 45000;
    const auto out = Run(in);
    // Red and green start 20000 apart and come out equal.
    EXPECT_EQ(out[0], 30000 & ~31);
    EXPECT_EQ(out[1], 30000 & ~31);
}

TEST_F(EffectPipeline, CountsEachChannelInTheBinOfItsContrastLevel)
{
    HistogramCounts histogram{};
    Run(Neutral(65535, 0, 32768), true, &histogram);
    // Bins 0 and 255 are the ends of the range. 32768 may fall in either middle bin, depending on
    // how the level is rounded.
    EXPECT_EQ(histogram[0][255], 1);
    EXPECT_EQ(histogram[1][0], 1);
    EXPECT_EQ(histogram[2][127] + histogram[2][128], 1);
}

TEST_F(EffectPipeline, ContrastLevelsBeyondTheCurvesAreHeldAtTheirEnds)
{
    // A contrast table reaching below 0 or beyond 2047 reads the curves' first or last entry, and
    // counts in the first or last bin.
    contrast[65535 >> 5] = 5000;
    contrast[0] = -7;
    curves[0][2047] = 60000;
    curves[1][0] = 123;
    HistogramCounts histogram{};
    const auto out = Run(Neutral(65535, 0, 0), true, &histogram);
    EXPECT_EQ(out[0], 60000);
    EXPECT_EQ(out[1], 123);
    EXPECT_EQ(histogram[0][255], 1);
    EXPECT_EQ(histogram[1][0], 1);
}

TEST_F(EffectPipeline, PixelsSideBySideAndPackedPowersGiveTheValuesOfOnePixel)
{
    // The vector members must follow the integer rule exactly: the same bytes as the scalar pipeline.
    std::array<EffectInputs, 8> inputs;
    for (size_t k = 0; k < inputs.size(); ++k)
    {
        const int32_t n = int32_t(k);
        // The modulo keeps channels within 0..65535. The shadow offsets cycle through -3000, 0 and
        // +3000, and brightness, blurred brightness and structure take both signs.
        inputs[k] = {(n * 9001) % 65536,   (n * 20011 + 500) % 65536, (n * 40009 + 70) % 65536,
                     20000 + n * 4000,     8192 + (n % 3 - 1) * 3000, 30000 + n * 1000,
                     (n * 8111) % 65536,   float(n * 7000 - 30000),   float(n * 6500 - 28000),
                     float(n * 900 - 3500)};
    }
    ComposeToneCurves(contrast, curves, tones);
    const EffectTables tables{&Tables(), &tones, true};
    HistogramCounts single{}, grouped{};
    for (size_t first = 0; first < inputs.size(); first += 4)
    {
        int32_t side[4][3];
        // Pixels go in two groups of four, each checked against the scalar call on the same
        // inputs.
        RunEffectPipelines<4, true>(tables, &inputs[first], side, &grouped);
        for (size_t k = 0; k < 4; ++k)
        {
            int32_t alone[3];
            RunEffectPipeline(tables, inputs[first + k], alone, &single);
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ(side[k][i], alone[i]) << "pixel " << first + k << ", channel " << i;
        }
    }
    // Equal histograms show the grouped path counts each pixel exactly as the scalar path does.
    EXPECT_EQ(grouped, single);

    // The loop spans `ExposureValue`'s clamp range in steps of 1237, and each packed call looks up
    // three channels that differ.
    for (int32_t exposure = -98303; exposure <= 39321; exposure += 1237)
        for (int32_t channel : {0, 1, 255, 4096, 30000, 65280, 65535})
        {
            const int32_t c[3] = {channel, 65535 - channel, channel / 3};
            int64_t packed[3];
            PowerLookupsSse2(Tables(), c, exposure, packed);
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ(packed[i], PowerLookup(Tables(), c[i], exposure)) << channel << " at " << exposure;
        }
}

// Values drawn now and then from a few that sit on the steps' edges, otherwise from the whole range.
class EdgyValues
{
public:
    // One draw in four picks an edge. `edges` must not be empty, since its size is the modulus.
    int32_t Sample(std::initializer_list<int32_t> edges)
    {
        if (random_() % 4 == 0)
            return edges.begin()[random_() % edges.size()];
        return int32_t(random_() % 65536);
    }

    float Amount(float range, std::initializer_list<float> edges)
    {
        if (random_() % 4 == 0)
            return edges.begin()[random_() % edges.size()];
        // The value is drawn uniformly between -range and range.
        return std::uniform_real_distribution<float>(-range, range)(random_);
    }

    // The test fills its tables from the same seeded sequence, so the random values repeat from
    // run to run.
    std::mt19937& Engine() { return random_; }

private:
    // A fixed seed makes each run draw the same values.
    std::mt19937 random_{38};
};

TEST_F(EffectPipeline, WidePipelinesGiveTheValuesOfOnePixelOverTheWholeInputRange)
{
    // The wide kernels need AVX2, so the test is skipped where they are unavailable.
    if (!WideKernelsAvailable())
        GTEST_SKIP() << "no AVX2 on this processor";
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    EdgyValues values;
    // Curves that are not the identity, so that every channel's own table is read.
    for (int32_t i = 0; i < 2048; ++i)
    {
        // Contrast entries stay within the curves' 2048 entries, and curve entries within 16 bits.
        contrast[size_t(i)] = int32_t(values.Engine()() % 2048);
        for (auto& curve : curves)
            curve[size_t(i)] = int32_t(values.Engine()() % 65536);
    }
    ComposeToneCurves(contrast, curves, tones);
    constexpr int32_t kPixels = 8;
    for (const bool shadowInEffect : {true, false})
    {
        const EffectTables tables{&Tables(), &tones, shadowInEffect};
        HistogramCounts single{}, wide{};
        for (int32_t group = 0; group < 40000; ++group)
        {
            // The planes are laid out as the row's own 16-bit planes. The edges of `tone[1]` sit
            // around 8192, the shadow's zero.
            uint16_t colour[3][kPixels], tone[3][kPixels], lsc[kPixels];
            float brightness[kPixels], blurred[kPixels], structure[kPixels];
            for (int32_t k = 0; k < kPixels; ++k)
            {
                for (auto& plane : colour)
                    plane[k] = uint16_t(values.Sample({0, 1, 255, 256, 32768, 65280, 65535}));
                tone[0][k] = uint16_t(values.Sample({0, 32768, 65535}));
                tone[1][k] = uint16_t(values.Sample({0, 8191, 8192, 8193, 12288, 65535}));
                tone[2][k] = uint16_t(values.Sample({0, 1, 2, 65535}));
                lsc[k] = uint16_t(values.Sample({0, 27200, 65504, 65535}));
                // NaN, both infinities and values far beyond the exposure clamp exercise the
                // float-to-integer handling.
                brightness[k] = values.Amount(150000, {0, nan, infinity, -infinity, 39321, -98303, 3e9f});
                blurred[k] = values.Amount(150000, {0, nan, -1e10f, 1e10f, -0.5f, 76800});
                // Every third group has zero structure, so the no-structure case is tested with
                // whole groups.
                structure[k] = group % 3 == 0 ? 0.0f
                                              : values.Amount(5000, {0, -0.0f, nan, 2047, 2046, -2047, -2048,
                                                                     4094, -4094, infinity, -infinity});
            }
            const EffectRowInputs row{{colour[0], colour[1], colour[2]},
                                      {tone[0], tone[1], tone[2]},
                                      lsc,
                                      brightness,
                                      blurred,
                                      structure,
                                      0};
            int32_t side[kPixels][3];
            RunEffectPipelinesWide(tables, row, side, &wide);
            for (int32_t k = 0; k < kPixels; ++k)
            {
                int32_t alone[3];
                // `row[k]` yields the single-pixel inputs of pixel k, so both paths read the same
                // values.
                RunEffectPipeline(tables, row[k], alone, &single);
                for (int32_t i = 0; i < 3; ++i)
                    ASSERT_EQ(side[k][i], alone[i])
                        << "group " << group << ", pixel " << k << ", channel " << i;
            }
        }
        // The histograms are compared once each shadow setting has run all its groups.
        EXPECT_EQ(wide, single);
    }
}

} // namespace
