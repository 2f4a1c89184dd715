#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <emmintrin.h>

#include "engine/OrreryTables.h"
#include "engine/passes/SampleConversion.h"
#include "engine/passes/ToneCurves.h"

// The per-pixel tone arithmetic of the effect pass: shadow lift, structure, brightness with
// saturation keeping, contrast, shadow deepening, then the global contrast and the curves. Integer
// steps work on 16-bit values in 64-bit products (several leave the 32-bit range near the ends of
// the sliders) with arithmetic right shifts, clamped after each step.
// Everything is inline so that the effect pass's pixel loop holds the whole pipeline: as calls
// between translation units it cost about a third of the pass.

struct EffectTables
{
    const OrreryTables* constants; // lift, lift index, structure and power tables
    const ToneCurves* tones;
    bool shadowInEffect; // the shadow steps run only while the shadow adjustment is not muted
};

// The maps of one pixel.
struct EffectInputs
{
    int32_t red, green, blue; // colour after the matrices
    int32_t contrast;         // 32768 neutral
    int32_t shadow;           // 8192 neutral
    int32_t target;           // 3/2 of the contrast step's target lightness
    int32_t localLuminance;
    float brightness;
    float blurredBrightness;
    float structure;
};

// Three channel counts of 256 bins each.
using HistogramCounts = std::array<std::array<int32_t, 256>, 3>;

// The power table's row position of an exposure value, shared by the three channels of a pixel.
struct PowerRow
{
    int32_t gain; // 76800 + e: the gain times 76800
    int32_t index;
    double fraction;
};

namespace effect
{
inline constexpr int32_t kNeutralShadow = 8192;
inline constexpr int32_t kFullShadow = 4096;
inline constexpr int32_t kLowestExposure = -98303;
inline constexpr int32_t kHighestExposure = 39321;
// The structure tables cover amounts from -4094 to 4094.
inline constexpr int32_t kLargestStructure = 4094;

// The single-precision constants of the power-table positions, widened.
inline constexpr double kExposurePerRow = double(1.0f / 30720.0f);
inline constexpr double kRowStep = double(4.48f / 255.0f);
inline constexpr double kGainPerExposure = double(1.0f / (76800.0f * 65535.0f));
inline constexpr double kColumnStep = double(1.512f / 127.0f);

inline int32_t Clamp16(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, 65535));
}

inline int64_t Luma(int32_t red, int32_t green, int32_t blue)
{
    return 612 * int64_t(red) + 1202 * int64_t(green) + 234 * int64_t(blue);
}

// Round to nearest, ties to even, as nearbyint does in the default rounding mode, without the call.
inline int64_t RoundToNearestEven(double value)
{
    return _mm_cvtsd_si64(_mm_set_sd(value));
}
} // namespace effect

// The steps on their own, shared by the pipeline and its tests.

// The shadow lift of one channel at the lift table's column position (8.8 fixed point).
inline int32_t LiftChannel(const OrreryTables& tables, int32_t channel, int32_t liftColumn, int32_t shadow)
{
    const auto& lift = tables.liftTable;
    const int32_t column = std::clamp(liftColumn >> 8, 0, 255);
    const int32_t z = liftColumn & 255;
    const int32_t row = std::clamp(channel >> 8, 0, 255);
    const int32_t f = channel & 255;
    const int64_t x0 = (int64_t(lift[row + 1][column]) * f + int64_t(lift[row][column]) * (256 - f)) >> 8;
    const int64_t x1 =
        (int64_t(lift[row + 1][column + 1]) * f + int64_t(lift[row][column + 1]) * (256 - f)) >> 8;
    const int64_t lifted = (x1 * z + x0 * (256 - z)) >> 8;
    return effect::Clamp16((lifted * shadow + int64_t(channel) * (effect::kFullShadow - shadow)) >> 12);
}

// The structure step's luminance change D, in 16-bit units.
[[gnu::always_inline]] inline int32_t StructureLuminanceChange(const OrreryTables& tables, int32_t red,
                                                               int32_t green, int32_t blue,
                                                               int32_t localLuminance, float structure)
{
    if (structure == 0)
        return 0;
    const int64_t luminance = std::clamp<int64_t>(effect::Luma(red, green, blue) >> 16, 0, 2047);
    const int64_t pivot =
        std::clamp<int64_t>(850 + ((((localLuminance >> 5) - 850) * int64_t(1090)) >> 10), 0, 2047);
    const int32_t amount = TruncateClamped(structure, -effect::kLargestStructure, effect::kLargestStructure);

    // Both quotients fit 32 bits (luminance and pivot lie in 0 .. 2047), whose division is the
    // cheaper one.
    const int32_t l32 = static_cast<int32_t>(luminance), p32 = static_cast<int32_t>(pivot);
    int64_t u = l32 < p32 ? (l32 * 2047) / p32 : 2047 + ((p32 - l32) * 2047) / (2048 - p32);
    u = std::clamp<int64_t>(u, 0, 2047);

    using S = OrreryTables;
    int32_t j;
    S::Structure p0, m0, p1, m1;
    if (amount >= 2047)
    {
        j = 4094 - amount;
        p0 = S::C0, m0 = S::D0, p1 = S::C1, m1 = S::D1;
    }
    else if (amount >= 0)
    {
        j = 2047 - amount;
        p0 = S::C1, m0 = S::D1, p1 = S::C2, m1 = S::D2;
    }
    else if (amount >= -2047)
    {
        j = -amount;
        p0 = S::C2, m0 = S::D2, p1 = S::C3, m1 = S::D3;
    }
    else
    {
        j = -2047 - amount;
        p0 = S::C3, m0 = S::D3, p1 = S::C4, m1 = S::D4;
    }
    const auto& t = tables.structureTables;
    const int64_t v = (int64_t(t[S::H00][j]) * t[p0][u] + int64_t(t[S::H10][j]) * t[m0][u] +
                       int64_t(t[S::H01][j]) * t[p1][u] + int64_t(t[S::H11][j]) * t[m1][u]) >>
                      11;
    int64_t result = luminance < pivot ? (v * pivot) >> 11 : (((2047 - v) * (2047 - pivot)) >> 11) + pivot;
    result = std::clamp<int64_t>(result, 0, 2047);
    return static_cast<int32_t>((result - luminance) * 32);
}

// The shadow deepening of one channel for a shadow amount below 0: 0 goes to 2 S, the top stays near 65535.
inline int32_t DeepenChannel(int32_t channel, int32_t shadow)
{
    const int64_t slope = (65535 - 2 * int64_t(shadow)) >> 4;
    return effect::Clamp16(((slope * channel) >> 12) + 2 * int64_t(shadow));
}

// The exposure value from the two brightness amounts and the structure change, clamped.
inline int32_t ExposureValue(float brightness, float blurredBrightness, int32_t structureChange)
{
    const float smaller = brightness > blurredBrightness ? blurredBrightness : brightness;
    const int64_t exposure = int64_t(TruncateClamped(smaller, -(1 << 30), 1 << 30)) + structureChange;
    return static_cast<int32_t>(
        std::clamp<int64_t>(exposure, effect::kLowestExposure, effect::kHighestExposure));
}

// The power table's row position of an exposure value.
inline PowerRow PowerRowOf(int32_t exposure)
{
    PowerRow row;
    row.gain = 76800 + exposure;
    const double position =
        std::clamp((1.28 - exposure * effect::kExposurePerRow) / effect::kRowStep, 0.0, 255.0);
    row.index = std::min(static_cast<int32_t>(position), 254);
    row.fraction = position - row.index;
    return row;
}

// The channel through the power table at exposure e, before the saturation keeping (may pass 65535).
inline int64_t PowerLookup(const OrreryTables& tables, int32_t channel, const PowerRow& row)
{
    // At or below a gain of 0 the channel has nothing left to scale.
    if (row.gain <= 0)
        return 0;
    const double column =
        std::clamp(channel * double(row.gain) * effect::kGainPerExposure / effect::kColumnStep, 0.0, 127.0);
    const int32_t k0 = std::min(static_cast<int32_t>(column), 126);
    const double fk = column - k0;
    const double fr = row.fraction;
    const auto& upper = tables.powerTable[size_t(row.index)];
    const auto& lower = tables.powerTable[size_t(row.index) + 1];
    const double value = (1 - fr) * ((1 - fk) * upper[size_t(k0)] + fk * upper[size_t(k0) + 1]) +
                         fr * ((1 - fk) * lower[size_t(k0)] + fk * lower[size_t(k0) + 1]);
    return static_cast<int64_t>(effect::RoundToNearestEven(value));
}

inline int64_t PowerLookup(const OrreryTables& tables, int32_t channel, int32_t exposure)
{
    return PowerLookup(tables, channel, PowerRowOf(exposure));
}

// PowerRowOf and PowerLookup of the three channels of a pixel, with the same IEEE operations lane
// by lane in packed doubles and so the same values: the four divisions become two. Lanes are
// (red, green) and (blue, row position), kept in registers throughout: storing lanes apart and
// loading them together stalled on every pixel.
[[gnu::always_inline]] inline void PowerLookupsSse2(const OrreryTables& tables, const int32_t c[3],
                                                    int32_t exposure, int64_t v[3])
{
    const int32_t gain = 76800 + exposure;
    if (gain <= 0)
    {
        v[0] = v[1] = v[2] = 0;
        return;
    }
    const double row = 1.28 - exposure * effect::kExposurePerRow;
    const double blue = c[2] * double(gain) * effect::kGainPerExposure;
    const __m128d redGreen =
        _mm_mul_pd(_mm_mul_pd(_mm_set_pd(double(c[1]), double(c[0])), _mm_set1_pd(double(gain))),
                   _mm_set1_pd(effect::kGainPerExposure));
    const __m128d zero = _mm_setzero_pd();
    // Clamped as std::clamp does: no lane is ever NaN.
    const __m128d columns = _mm_min_pd(
        _mm_max_pd(_mm_div_pd(redGreen, _mm_set1_pd(effect::kColumnStep)), zero), _mm_set1_pd(127.0));
    const __m128d blueAndRow = _mm_min_pd(
        _mm_max_pd(_mm_div_pd(_mm_set_pd(row, blue), _mm_set_pd(effect::kRowStep, effect::kColumnStep)),
                   zero),
        _mm_set_pd(255.0, 127.0));
    // Whole parts held to the last cell that has a neighbour (126 and 254), and the fractions.
    const auto wholeParts = [](__m128d value, __m128i last)
    {
        const __m128i whole = _mm_cvttpd_epi32(value);
        return _mm_add_epi32(whole, _mm_cmpgt_epi32(whole, last)); // beyond the last: one less
    };
    const __m128i redGreenCells = wholeParts(columns, _mm_set1_epi32(126));
    const __m128i blueAndRowCells = wholeParts(blueAndRow, _mm_set_epi32(0, 0, 254, 126));
    const __m128d redGreenFractions = _mm_sub_pd(columns, _mm_cvtepi32_pd(redGreenCells));
    const __m128d blueAndRowFractions = _mm_sub_pd(blueAndRow, _mm_cvtepi32_pd(blueAndRowCells));

    const int32_t red0 = _mm_cvtsi128_si32(redGreenCells);
    const int32_t green0 = _mm_cvtsi128_si32(_mm_shuffle_epi32(redGreenCells, 1));
    const int32_t blue0 = _mm_cvtsi128_si32(blueAndRowCells);
    const int32_t index = _mm_cvtsi128_si32(_mm_shuffle_epi32(blueAndRowCells, 1));
    const double* upper = tables.powerTable[size_t(index)].data();
    const double* lower = tables.powerTable[size_t(index) + 1].data();
    const __m128d one = _mm_set1_pd(1.0);
    // Weights (1 - f, f) of the two cells a channel reads in each row, and (1 - fr, fr) of the rows.
    const __m128d redGreenRests = _mm_sub_pd(one, redGreenFractions);
    const __m128d blueAndRowRests = _mm_sub_pd(one, blueAndRowFractions);
    const __m128d rows = _mm_unpackhi_pd(blueAndRowRests, blueAndRowFractions);
    // The channel's (1 - fr) top and fr bottom: each row's two cells loaded as one pair, so that the
    // products are the scalar lookup's, lane by lane, and so are their sums.
    const auto rowTerms = [&](__m128d weights, int32_t cell)
    {
        const __m128d top = _mm_mul_pd(_mm_loadu_pd(upper + cell), weights);
        const __m128d bottom = _mm_mul_pd(_mm_loadu_pd(lower + cell), weights);
        return _mm_mul_pd(_mm_add_pd(_mm_unpacklo_pd(top, bottom), _mm_unpackhi_pd(top, bottom)), rows);
    };
    const __m128d redTerms = rowTerms(_mm_unpacklo_pd(redGreenRests, redGreenFractions), red0);
    const __m128d greenTerms = rowTerms(_mm_unpackhi_pd(redGreenRests, redGreenFractions), green0);
    const __m128d blueTerms = rowTerms(_mm_unpacklo_pd(blueAndRowRests, blueAndRowFractions), blue0);
    // Rounded to nearest, ties to even, in the default rounding mode.
    const __m128i redGreenValues = _mm_cvtpd_epi32(
        _mm_add_pd(_mm_unpacklo_pd(redTerms, greenTerms), _mm_unpackhi_pd(redTerms, greenTerms)));
    v[0] = _mm_cvtsi128_si32(redGreenValues);
    v[1] = _mm_cvtsi128_si32(_mm_shuffle_epi32(redGreenValues, 1));
    v[2] = _mm_cvtsd_si32(_mm_add_sd(blueTerms, _mm_unpackhi_pd(blueTerms, blueTerms)));
}

// The pipeline of count pixels side by side: each step runs for all of them before the next, so
// that their long chains of dependent steps overlap instead of following one another. Every pixel
// goes through exactly the operations of a pixel on its own. Packed chooses PowerLookupsSse2 for
// the power step; the values are the same. in[k] gives pixel k's EffectInputs (the pass reads them
// from the maps' rows in place). Outputs are 0 .. 65535; histogram, when given, counts each pixel
// per channel. The three-channel loops are unrolled by pragma: GCC 12 keeps them rolled, with the
// channels in memory, at a tenth more instructions.
template <int32_t count, bool Packed, typename Inputs>
inline void RunEffectPipelines(const EffectTables& tables, const Inputs& in, int32_t (*out)[3],
                               HistogramCounts* histogram)
{
    const OrreryTables& constants = *tables.constants;
    int32_t c[count][3];
    int32_t shadow[count];
    for (int32_t k = 0; k < count; ++k)
    {
        c[k][0] = in[k].red;
        c[k][1] = in[k].green;
        c[k][2] = in[k].blue;
        shadow[k] = in[k].shadow - effect::kNeutralShadow;
    }

    for (int32_t k = 0; k < count; ++k)
        if (tables.shadowInEffect && shadow[k] >= 1)
        {
            const int32_t liftRow = static_cast<int32_t>(
                std::clamp<int64_t>(effect::Luma(c[k][0], c[k][1], c[k][2]) >> 20, 0, 127));
            const int32_t liftColumn =
                constants.liftIndexTable[liftRow][std::clamp(in[k].localLuminance >> 9, 0, 127)];
#pragma GCC unroll 3
            for (int32_t& channel : c[k])
                channel = LiftChannel(constants, channel, liftColumn, shadow[k]);
        }

    int32_t exposure[count];
    for (int32_t k = 0; k < count; ++k)
    {
        const int32_t structureChange = StructureLuminanceChange(constants, c[k][0], c[k][1], c[k][2],
                                                                 in[k].localLuminance, in[k].structure);
        exposure[k] = ExposureValue(in[k].brightness, in[k].blurredBrightness, structureChange);
    }

    int64_t v[count][3];
    for (int32_t k = 0; k < count; ++k)
        if constexpr (Packed)
            PowerLookupsSse2(constants, c[k], exposure[k], v[k]);
        else
        {
            const PowerRow row = PowerRowOf(exposure[k]);
#pragma GCC unroll 3
            for (int32_t i = 0; i < 3; ++i)
                v[k][i] = PowerLookup(constants, c[k][i], row);
        }

    for (int32_t k = 0; k < count; ++k)
    {
        // The channels' spread around their mean grows by |e| / 32768, brightening and darkening alike.
        const int64_t mean = (v[k][0] + v[k][1] + v[k][2]) / 3;
        const int64_t spread = std::abs(exposure[k]);
#pragma GCC unroll 3
        for (int32_t i = 0; i < 3; ++i)
            c[k][i] = effect::Clamp16(v[k][i] + ((spread * (v[k][i] - mean)) >> 15));

        const int64_t pivot = (2 * int64_t(in[k].target)) / 3;
        const int64_t factor = in[k].contrast >> 2;
#pragma GCC unroll 3
        for (int32_t& channel : c[k])
            channel = effect::Clamp16(pivot + (((channel - pivot) * factor) >> 13));

        if (tables.shadowInEffect && shadow[k] < 0)
        {
#pragma GCC unroll 3
            for (int32_t& channel : c[k])
                channel = DeepenChannel(channel, shadow[k]);
        }

#pragma GCC unroll 3
        for (int32_t i = 0; i < 3; ++i)
        {
            const int32_t entry = c[k][i] >> 5;
            out[k][i] = tables.tones->output[size_t(i)][size_t(entry)];
            if (histogram)
                ++(*histogram)[size_t(i)][tables.tones->bin[size_t(entry)]];
        }
    }
}

// The three output values 0 .. 65535 of one pixel; histogram, when given, counts the pixel per channel.
inline void RunEffectPipeline(const EffectTables& tables, const EffectInputs& in, int32_t out[3],
                              HistogramCounts* histogram)
{
    int32_t values[1][3];
    RunEffectPipelines<1, false>(tables, &in, values, histogram);
    for (int32_t i = 0; i < 3; ++i)
        out[i] = values[0][i];
}
