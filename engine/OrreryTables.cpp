/*
 * Builds every lookup table of OrreryTables once, in the constructor, by sweeping each builder
 * over a fixed index grid. Builders write only their own array and read no other, so their call
 * order changes no value. Integer entries are truncated toward zero through Trunc.
 */
#include "engine/OrreryTables.h"

#include <algorithm>
#include <cmath>

// The tables are part of the engine's exact results: every step runs in extended precision unless
// a value is rounded to single precision on purpose, as the casts to float mark.

namespace
{

int32_t Trunc(long double value)
{
    return static_cast<int32_t>(value);
}

void BuildHueWeights(std::array<float, 720>& w)
{
    const float c = 1.0f / 120.0f;
    for (int i = 0; i < 720; ++i)
    {
        const long double distance = std::abs(i - 360);
        // Example: i = 300, 60 from the centre, gets about 0.5 × 1024 = 512; from 120 away the max
        // with 0 gives about 0.
        w[i] = static_cast<float>(std::max(0.0L, 1.0L - distance * c) * 1024.0L);
    }
    // Fold the ends in so that the table is periodic: triangles around 0, 360 and 720.
    for (int k = 0; k < 360; ++k)
    {
        // After both passes w[k] equals w[k + 360] for every k; w[0], for instance, becomes max(0,
        // 1024) = 1024, the same as w[360].
        w[k] = std::max(w[k], w[k + 360]);
    }
    for (int k = 0; k < 360; ++k)
    {
        w[k + 360] = std::max(w[k], w[k + 360]);
    }
}

void BuildPowerTable(std::array<std::array<double, 128>, 256>& table)
{
    const float a = static_cast<float>(1.512 / 127.0);
    const float b = static_cast<float>(4.48 / 255.0);
    for (int j = 0; j < 256; ++j)
    {
        // Exponents run from −0.28 at j = 0 to 4.2 at j = 255; the bases below run from 0 to 1.512
        // at k = 127.
        const float exponent = static_cast<float>(j * static_cast<long double>(b) - 0.28L);
        for (int k = 0; k < 128; ++k)
        {
            const long double base = k * static_cast<long double>(a);
            // Base 0 is stored as 0 without calling pow, which would give infinity for the
            // negative exponents of the low rows.
            table[j][k] =
                base == 0.0L ? 0.0 : static_cast<float>(65535.0L * std::pow(base, (long double)exponent));
        }
    }
}

void BuildLiftTable(std::array<std::array<int32_t, 257>, 257>& table)
{
    const float c = 1.0f / 257.0f;
    for (int j = 0; j < 257; ++j)
    {
        const float u = static_cast<float>(j * static_cast<long double>(c));
        for (int k = 0; k < 257; ++k)
        {
            // u stays below 1 and the exponent is never negative, so entries lie in 0..65535; row
            // 0 holds 65535 at k = 0, as pow(0, 0) is 1, and 0 elsewhere.
            table[j][k] =
                Trunc(65535.0L * std::pow(static_cast<long double>(u), k * static_cast<long double>(c)));
        }
    }
}

void BuildLiftIndexTable(std::array<std::array<int32_t, 128>, 128>& table)
{
    const float inverse8191 = 0.00012208521f;
    for (int r = 0; r < 128; ++r)
    {
        const long double f = 64.0L * r;
        const long double h = f * inverse8191 + 0.00001;
        const long double offset = f - 1228.65;
        const long double t = std::exp(-offset * offset * std::ldexp(1.0L, -23));
        for (int q = 0; q < 128; ++q)
        {
            const long double v = 64.0L * q;
            const long double entry = 65535.0L * std::log(h + 0.2L * t * f / (v + 163.82)) / std::log(h);
            // The inner clamp keeps the value within int32 before Trunc; the outer one then limits
            // the entry to 0..65535.
            table[r][q] = std::clamp(Trunc(std::clamp(entry, -1.0L, 65536.0L)), 0, 65535);
        }
    }
}

void BuildStructureTables(std::array<std::array<int32_t, OrreryTables::kStructureEntries>,
                                     OrreryTables::StructureTableCount>& tables)
{
    static const long double exponents[5] = {0.0625L, 0.25L, 1.0L, 4.0L, 16.0L};
    const long double ln4 = std::log(4.0L);
    for (int k = 0; k < OrreryTables::kStructureEntries; ++k)
    {
        const long double x = static_cast<float>(k / 2047.0L);
        for (int m = 0; m < 5; ++m)
        {
            const long double power = std::pow(x, exponents[m]);
            // C2, whose exponent is 1, stores k itself rather than 2047 times the float-rounded x;
            // D is 0 at k = 0, where log x has no finite value.
            tables[OrreryTables::C0 + m][k] = m == 2 ? k : Trunc(2047.0L * power);
            // d/dm of 2047 x^(4^m) = 2047 * 4^m * ln 4 * ln x * x^(4^m).
            tables[OrreryTables::D0 + m][k] =
                k == 0 ? 0 : Trunc(2047.0L * exponents[m] * ln4 * std::log(x) * power);
        }
        const long double x2 = x * x;
        const long double x3 = x2 * x;
        // Hermite basis scaled by 2047: at k = 0 only H00 is nonzero (2047), and at k = 2047 only
        // H01 is.
        tables[OrreryTables::H00][k] = Trunc(2047.0L * (2 * x3 - 3 * x2 + 1));
        tables[OrreryTables::H10][k] = Trunc(2047.0L * (x3 - 2 * x2 + x));
        tables[OrreryTables::H01][k] = Trunc(2047.0L * (3 * x2 - 2 * x3));
        tables[OrreryTables::H11][k] = Trunc(2047.0L * (x3 - x2));
    }
}

} // namespace

OrreryTables::OrreryTables()
{
    BuildHueWeights(hueWeights);
    BuildPowerTable(powerTable);
    BuildLiftIndexTable(liftIndexTable);
    BuildLiftTable(liftTable);
    BuildStructureTables(structureTables);
}
