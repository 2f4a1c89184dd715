#pragma once

#include <array>
#include <cstdint>

// The constant tables the kernels read on every pixel, computed once per filter object: every
// power, logarithm and curve of the per-pixel arithmetic becomes a lookup here.
struct OrreryTables
{
    OrreryTables();

    // Structure tables: 2047 * x^(4^m) (C) and its derivative in m (D) at the knots m = -2..2, and
    // the cubic Hermite basis, so kernels interpolate any m in [-2, 2].
    enum Structure
    {
        C0,
        C1,
        C2,
        C3,
        C4,
        D0,
        D1,
        D2,
        D3,
        D4,
        H00,
        H10,
        H01,
        H11,
        StructureTableCount
    };
    static constexpr int kStructureEntries = 2048;

    // A triangle of height 1024 and half-width 120 degrees around every multiple of 360; readers
    // index it at h + 240, h + 360 and h + 480 for a hue shift h in -180..179.
    std::array<float, 720> hueWeights;
    // Single-precision values, held widened so that the kernels load neighbouring pairs as doubles.
    std::array<std::array<double, 128>, 256> powerTable;
    std::array<std::array<int32_t, 257>, 257> liftTable;
    std::array<std::array<int32_t, 128>, 128> liftIndexTable;
    std::array<std::array<int32_t, kStructureEntries>, StructureTableCount> structureTables;
};
