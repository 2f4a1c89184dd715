/*
 * Runs one pixel through the effect pipeline, reading only the shared OrreryTables. Shadow lift
 * comes first, because the structure change and the lift row are taken from the lifted channels.
 * Exposure is the smaller of the brightness and its blurred value, plus the structure change. One
 * PowerRow per pixel then serves all three channels. Contrast, shadow deepening, the global
 * contrast table and the curves follow, with an optional histogram count.
 */
#include "engine/passes/EffectPipeline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/passes/SampleConversion.h"

namespace
{
// in.shadow minus this value gives the shadow amount: positive amounts lift, negative ones deepen.
constexpr int32_t kNeutralShadow = 8192;
// A shadow of 4096 replaces the channel fully by its lifted value; 2048 mixes the two half and
// half.
constexpr int32_t kFullShadow = 4096;
// At the lowest exposure the power gain 76800 + e is -21503, so PowerLookup returns 0.
constexpr int32_t kLowestExposure = -98303;
constexpr int32_t kHighestExposure = 39321;
// The structure tables cover amounts from -4094 to 4094.
constexpr int32_t kLargestStructure = 4094;

// The single-precision constants of the power-table positions, widened.
const double kExposurePerRow = double(1.0f / 30720.0f);
const double kRowStep = double(4.48f / 255.0f);
const double kGainPerExposure = double(1.0f / (76800.0f * 65535.0f));
const double kColumnStep = double(1.512f / 127.0f);

int32_t Clamp16(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, 65535));
}

int64_t Luma(int32_t red, int32_t green, int32_t blue)
{
    return 612 * int64_t(red) + 1202 * int64_t(green) + 234 * int64_t(blue);
}

} // namespace

// Bilinear read of liftTable, with the row from channel's high byte and the column from
// liftColumn's high byte, each weighted by its low byte in 256ths. row + 1 and column + 1 reach
// index 256.
int32_t LiftChannel(const OrreryTables& tables, int32_t channel, int32_t liftColumn, int32_t shadow)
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
    return Clamp16((lifted * shadow + int64_t(channel) * (kFullShadow - shadow)) >> 12);
}

// Returns the change of an 11-bit luminance, times 32 to bring it to 16-bit units; zero structure
// short-circuits.
int32_t StructureLuminanceChange(const OrreryTables& tables, int32_t red, int32_t green, int32_t blue,
                                 int32_t localLuminance, float structure)
{
    if (structure == 0)
        return 0;
    const int64_t luminance = std::clamp<int64_t>(Luma(red, green, blue) >> 16, 0, 2047);
    // Example: localLuminance 32000 gives 1000 after >> 5, then (150 * 1090) >> 10 = 159, so the
    // pivot is 1009.
    const int64_t pivot =
        std::clamp<int64_t>(850 + ((((localLuminance >> 5) - 850) * int64_t(1090)) >> 10), 0, 2047);
    const int32_t amount = TruncateClamped(structure, -kLargestStructure, kLargestStructure);

    // A pivot of 0 takes the second branch, and 2048 - pivot is at least 1, so neither division is
    // by zero.
    int64_t u =
        luminance < pivot ? (luminance * 2047) / pivot : 2047 + ((pivot - luminance) * 2047) / (2048 - pivot);
    u = std::clamp<int64_t>(u, 0, 2047);

    using S = OrreryTables;
    int32_t j;
    S::Structure p0, m0, p1, m1;
    // The amount falls in one of four 2047-wide bands; for 3000, j = 1094 with tables C0/D0 and
    // C1/D1.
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
    // Maps v back below the pivot by pivot / 2048, or mirrored into pivot..2047 above it.
    int64_t result = luminance < pivot ? (v * pivot) >> 11 : (((2047 - v) * (2047 - pivot)) >> 11) + pivot;
    result = std::clamp<int64_t>(result, 0, 2047);
    return static_cast<int32_t>((result - luminance) * 32);
}

// Called with a negative shadow. Example: -1000 gives slope 4845, and channel 30000 becomes 35485
// - 2000 = 33485.
int32_t DeepenChannel(int32_t channel, int32_t shadow)
{
    const int64_t slope = (65535 - 2 * int64_t(shadow)) >> 4;
    return Clamp16(((slope * channel) >> 12) + 2 * int64_t(shadow));
}

int32_t ExposureValue(float brightness, float blurredBrightness, int32_t structureChange)
{
    // A 64-bit sum, so adding structureChange to a truncated value near 2^30 cannot overflow
    // before the clamp.
    const float smaller = brightness > blurredBrightness ? blurredBrightness : brightness;
    const int64_t exposure = int64_t(TruncateClamped(smaller, -(1 << 30), 1 << 30)) + structureChange;
    return static_cast<int32_t>(std::clamp<int64_t>(exposure, kLowestExposure, kHighestExposure));
}

PowerRow PowerRowOf(int32_t exposure)
{
    PowerRow row;
    row.gain = 76800 + exposure;
    const double position = std::clamp((1.28 - exposure * kExposurePerRow) / kRowStep, 0.0, 255.0);
    // The index is capped at 254 so that index + 1 stays in the table. Example: exposure 0 gives
    // position 72.857, index 72 and fraction about 0.857.
    row.index = std::min(static_cast<int32_t>(position), 254);
    row.fraction = position - row.index;
    return row;
}

int64_t PowerLookup(const OrreryTables& tables, int32_t channel, const PowerRow& row)
{
    // At or below a gain of 0 the channel has nothing left to scale.
    if (row.gain <= 0)
        return 0;
    const double column = std::clamp(channel * double(row.gain) * kGainPerExposure / kColumnStep, 0.0, 127.0);
    // Capped at 126 for the same reason; a column of 127 reads k0 = 126 with fk = 1.
    const int32_t k0 = std::min(static_cast<int32_t>(column), 126);
    const double fk = column - k0;
    const double fr = row.fraction;
    const auto& upper = tables.powerTable[size_t(row.index)];
    const auto& lower = tables.powerTable[size_t(row.index) + 1];
    const double value = (1 - fr) * ((1 - fk) * upper[size_t(k0)] + fk * upper[size_t(k0) + 1]) +
                         fr * ((1 - fk) * lower[size_t(k0)] + fk * lower[size_t(k0) + 1]);
    // std::nearbyint rounds in the current rounding mode.
    return static_cast<int64_t>(std::nearbyint(value));
}

int64_t PowerLookup(const OrreryTables& tables, int32_t channel, int32_t exposure)
{
    return PowerLookup(tables, channel, PowerRowOf(exposure));
}

void RunEffectPipeline(const EffectTables& tables, const EffectInputs& in, int32_t out[3],
                       HistogramCounts* histogram)
{
    const OrreryTables& constants = *tables.constants;
    int32_t c[3] = {in.red, in.green, in.blue};
    const int32_t shadow = in.shadow - kNeutralShadow;

    if (tables.shadowInEffect && shadow >= 1)
    {
        // The lift row comes from the luma of the unlifted channels.
        const int32_t liftRow =
            static_cast<int32_t>(std::clamp<int64_t>(Luma(c[0], c[1], c[2]) >> 20, 0, 127));
        const int32_t liftColumn =
            constants.liftIndexTable[liftRow][std::clamp(in.localLuminance >> 9, 0, 127)];
        for (int32_t& channel : c)
            channel = LiftChannel(constants, channel, liftColumn, shadow);
    }

    const int32_t structureChange =
        StructureLuminanceChange(constants, c[0], c[1], c[2], in.localLuminance, in.structure);
    const int32_t exposure = ExposureValue(in.brightness, in.blurredBrightness, structureChange);
    const PowerRow row = PowerRowOf(exposure);
    int64_t v[3];
    for (int32_t i = 0; i < 3; ++i)
        v[i] = PowerLookup(constants, c[i], row);
    // The channels' spread around their mean grows by |e| / 32768, brightening and darkening alike.
    const int64_t mean = (v[0] + v[1] + v[2]) / 3;
    const int64_t spread = std::abs(exposure);
    for (int32_t i = 0; i < 3; ++i)
        c[i] = Clamp16(v[i] + ((spread * (v[i] - mean)) >> 15));

    // Contrast scales each channel about two thirds of the target, in units of 1/8192 after >> 2:
    // a contrast of 32768 leaves the channels unchanged.
    const int64_t pivot = (2 * int64_t(in.target)) / 3;
    const int64_t factor = in.contrast >> 2;
    for (int32_t& channel : c)
        channel = Clamp16(pivot + (((channel - pivot) * factor) >> 13));

    if (tables.shadowInEffect && shadow < 0)
        for (int32_t& channel : c)
            channel = DeepenChannel(channel, shadow);

    for (int32_t i = 0; i < 3; ++i)
    {
        // The table is indexed by the channel's top 11 bits; the histogram counts level >> 3 in
        // 256 bins per channel.
        const int32_t level = std::clamp((*tables.globalContrast)[c[i] >> 5], 0, 2047);
        if (histogram)
            ++(*histogram)[i][level >> 3];
        out[i] = (*tables.curves)[i][level];
    }
}
