/*
 * Checks the precomputed lookup tables in one OrreryTables object: hue weights, the power table,
 * the lift and lift-index tables, and the structure tables. Tables() builds the object on the heap
 * the first time it is called and hands every later test the same instance. Each test samples
 * ends, middles and repeats of one table against closed-form values.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/OrreryTables.h"

namespace
{

const OrreryTables& Tables()
{
    static const auto tables = std::make_unique<OrreryTables>();
    return *tables;
}

TEST(OrreryTables, HueWeightsAreAPeriodicTriangle)
{
    const auto& w = Tables().hueWeights;
    // Weights peak at 1024 at indices 0 and 360 and reach 0 at 240 and 480, 120 steps from the
    // peak. The first 360 entries repeat in the next 360.
    EXPECT_EQ(w[360], 1024.0f);
    EXPECT_EQ(w[0], 1024.0f);
    EXPECT_EQ(w[480], 0.0f);
    EXPECT_EQ(w[240], 0.0f);
    // 60 degrees away; 1/120 is rounded to single precision.
    EXPECT_EQ(w[420], 511.99997f);
    for (int i = 0; i < 360; ++i)
    {
        EXPECT_EQ(w[i], w[i + 360]) << i;
    }
}

TEST(OrreryTables, PowerTableRowZeroFollowsTheNegativeExponent)
{
    const auto& row = Tables().powerTable[0];
    EXPECT_EQ(row[0], 0.0f);
    // Entry k of row 0 is 65535 * (k * a)^-0.28, with a rounded through float first. Entry 0 is 0
    // instead of the infinite power of zero.
    const double a = static_cast<float>(1.512 / 127.0);
    for (int k : {1, 2, 64, 127})
    {
        const double expected = 65535.0 * std::pow(k * a, static_cast<double>(-0.28f));
        EXPECT_NEAR(row[k], expected, expected * 1e-6) << k;
    }
    // The last row: exponent 4.48 - 0.28.
    EXPECT_NEAR(Tables().powerTable[255][127], 65535.0 * std::pow(127 * a, 4.2), 1.0);
}

TEST(OrreryTables, LiftTableEdges)
{
    const auto& lift = Tables().liftTable;
    // Row 0 is 65535 in column 0 and 0 elsewhere; column 0 is 65535 in every row checked.
    EXPECT_EQ(lift[0][0], 65535);
    for (int k : {1, 100, 256})
    {
        EXPECT_EQ(lift[0][k], 0) << k;
    }
    for (int j : {0, 1, 128, 256})
    {
        EXPECT_EQ(lift[j][0], 65535) << j;
    }
    // 256/257 to the power 256/257, just below 1.
    EXPECT_NEAR(lift[256][256], 65535.0 * std::pow(256.0 / 257, 256.0 / 257), 1.0);
}

TEST(OrreryTables, LiftIndexTableRowZeroIsFullScale)
{
    const auto& index = Tables().liftIndexTable;
    // Row 0 holds full scale in all 128 columns, and every entry of every row lies within
    // 0..65535.
    for (int q = 0; q < 128; ++q)
    {
        EXPECT_EQ(index[0][q], 65535) << q;
    }
    for (const auto& row : index)
    {
        for (int32_t entry : row)
        {
            EXPECT_GE(entry, 0);
            EXPECT_LE(entry, 65535);
        }
    }
}

TEST(OrreryTables, StructureTablesAtTheEndsAndInTheMiddle)
{
    const auto& s = Tables().structureTables;
    // For each of the five pairs, C maps 0 to 0 and 2047 to 2047. D is 0 at both ends and negative
    // at 1800.
    for (int m = 0; m < 5; ++m)
    {
        EXPECT_EQ(s[OrreryTables::C0 + m][0], 0) << m;
        EXPECT_EQ(s[OrreryTables::D0 + m][0], 0) << m;
        EXPECT_EQ(s[OrreryTables::C0 + m][2047], 2047) << m;
        EXPECT_EQ(s[OrreryTables::D0 + m][2047], 0) << m;
        EXPECT_LT(s[OrreryTables::D0 + m][1800], 0) << m;
    }
    // H00 falls from 2047 to 0 and H01 rises from 0 to 2047 across the range, while H10 and H11
    // start at 0.
    EXPECT_EQ(s[OrreryTables::H00][0], 2047);
    EXPECT_EQ(s[OrreryTables::H10][0], 0);
    EXPECT_EQ(s[OrreryTables::H01][0], 0);
    EXPECT_EQ(s[OrreryTables::H11][0], 0);
    EXPECT_EQ(s[OrreryTables::H00][2047], 0);
    EXPECT_EQ(s[OrreryTables::H01][2047], 2047);
    EXPECT_EQ(s[OrreryTables::C2][1000], 1000);

    // At x = 1024 / 2047, about 0.5, C1 follows x^0.25, C3 follows x^4 and D2 follows ln 4 * ln x
    // * x. Each is scaled by 2047 and checked to within 1.
    const double x = static_cast<float>(1024 / 2047.0);
    EXPECT_NEAR(s[OrreryTables::C1][1024], 2047 * std::pow(x, 0.25), 1.0);
    EXPECT_NEAR(s[OrreryTables::C3][1024], 2047 * std::pow(x, 4.0), 1.0);
    EXPECT_NEAR(s[OrreryTables::D2][1024], 2047 * std::log(4.0) * std::log(x) * x, 1.0);
}

} // namespace
