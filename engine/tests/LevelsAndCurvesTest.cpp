/*
 * Checks the levels-and-curves model and the reader that turns host parameters into tone-curve
 * tables. The model tests evaluate one channel's curve at the x of each query pair, with the
 * result written into its y. They also check levels flattening, gamma conversion to and from unit
 * space, and the limit on point counts. The reader tests fill a TestHost with named parameters and
 * call ReadLevelsAndCurves on a proxy of the host record. They then inspect the per-channel
 * tables, where index 2047 holds full scale 65535, and the host's log of parameter calls.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/LevelsAndCurvesReading.h"
#include "engine/tests/support/TestHost.h"
#include "image/LevelsAndCurvesModel.h"

namespace
{

using Pair = LevelsAndCurvesModel::Pair;

// Builds query pairs with y set to 0; EvaluateCurve overwrites y with the curve value at each x.
std::vector<Pair> Queries(std::initializer_list<float> xs)
{
    std::vector<Pair> queries;
    for (float x : xs)
    {
        queries.push_back({x, 0});
    }
    return queries;
}

// Spreads count x values evenly over 0 to 1 inclusive, so count 5 gives 0, 0.25, 0.5, 0.75, 1.
// count must be at least 2 so that count - 1 is not zero.
std::vector<Pair> Ramp(int count)
{
    std::vector<Pair> queries;
    for (int k = 0; k < count; ++k)
    {
        queries.push_back({static_cast<float>(k) / (count - 1), 0});
    }
    return queries;
}

TEST(LevelsAndCurves, DefaultsGiveTheIdentity)
{
    LevelsAndCurvesModel model;
    auto queries = Queries({0, 0.25f, 0.5f, 1});
    model.EvaluateCurve(0, queries);
    for (const Pair& q : queries)
    {
        EXPECT_FLOAT_EQ(q.y, q.x);
    }
    // Identity tables map index i to about i * 65535 / 2047, so index 1024 is near 32784; the
    // check allows 64 units of slack.
    CurveTables tables{};
    SetIdentityCurveTables(tables);
    for (const auto& table : tables)
    {
        EXPECT_EQ(table[0], 0);
        EXPECT_EQ(table[2047], 65535);
        EXPECT_NEAR(table[1024], 1024 * 65535.0 / 2047, 64);
    }
}

TEST(LevelsAndCurves, OneMasterPointIsMetBySpline)
{
    LevelsAndCurvesModel model;
    // One master point at (0.5, 0.75) between the curve's start and end knots; the spline must
    // pass through it exactly.
    model.SetCount(0, 1);
    model.Point(0, 0) = {0.5f, 0.75f};
    auto queries = Queries({0.25f, 0.5f, 0.75f});
    model.EvaluateCurve(0, queries);
    EXPECT_NEAR(queries[1].y, 0.75, 1e-6);
    // On the first segment b = 1.75, c = 0 and d = -1 (M1 = -3): 1.75 / 4 - 1 / 64.
    EXPECT_NEAR(queries[0].y, 0.421875, 1e-6);
    // Past the point the curve keeps rising toward the end knot, so at 0.75 it lies above 0.75.
    EXPECT_GT(queries[2].y, 0.75f);
}

TEST(LevelsAndCurves, LevelsFlattenTheCurveOutsideTheirRange)
{
    LevelsAndCurvesModel model;
    // Channel 1's levels run from x 0.2 to 0.8. Inputs below 0.2 come out 0 and inputs above 0.8
    // come out 1, while 0.5 lies halfway and maps to 0.5.
    model.Low(1) = {0.2f, 0};
    model.High(1) = {0.8f, 1};
    auto queries = Queries({0.0f, 0.1f, 0.2f, 0.5f, 0.8f, 0.9f, 1.0f});
    model.EvaluateCurve(1, queries);
    EXPECT_EQ(queries[0].y, 0);
    EXPECT_EQ(queries[1].y, 0);
    EXPECT_FLOAT_EQ(queries[3].y, 0.5f);
    EXPECT_EQ(queries[5].y, 1);
    EXPECT_EQ(queries[6].y, 1);
}

TEST(LevelsAndCurves, GammaOneRaisesToTheTenthAndBack)
{
    LevelsAndCurvesModel model;
    // With gamma 1 on channel 2, ToUnit raises x to the tenth power, so 0.5 becomes 0.5^10 (about
    // 0.000977) and y passes through. FromUnit brings x back to 0.5 within 1e-6.
    model.Gamma(2) = 1;
    float t = 0, v = 0;
    model.ToUnit(2, 0.5f, 0.5f, &t, &v);
    EXPECT_FLOAT_EQ(t, std::pow(0.5f, 10.0f));
    float x = 0, y = 0;
    model.FromUnit(2, t, v, &x, &y);
    EXPECT_NEAR(x, 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST(LevelsAndCurves, ValuesOutsideTheUnitRangeAreClamped)
{
    LevelsAndCurvesModel model;
    model.SetCount(0, 2);
    // A steep drop from 0.95 to 0.05 is meant to push the spline past both ends of the unit range.
    // The 200 samples must be clamped into [0, 1] and reach both bounds.
    model.Point(0, 0) = {0.2f, 0.95f};
    model.Point(0, 1) = {0.4f, 0.05f};
    auto queries = Ramp(200);
    model.EvaluateCurve(0, queries);
    float low = 1, high = 0;
    for (const Pair& q : queries)
    {
        low = std::min(low, q.y);
        high = std::max(high, q.y);
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 1);
}

TEST(LevelsAndCurves, KnotsWithEqualXGiveAFiniteCurve)
{
    struct Case
    {
        const char* what;
        std::vector<Pair> points;
    };
    // Each case puts two knots on one x, and the last also lists its points out of order. Every
    // one of the 64 samples must still be finite and lie within [0, 1].
    const Case cases[] = {
        {"two points at one x", {{0.5f, 0.2f}, {0.5f, 0.8f}}},
        {"a point on the start knot's x", {{0.0f, 0.3f}}},
        {"a point on the end knot's x", {{1.0f, 0.6f}, {0.5f, 0.5f}}},
    };
    for (const Case& c : cases)
    {
        LevelsAndCurvesModel model;
        model.SetCount(0, static_cast<int32_t>(c.points.size()));
        for (size_t i = 0; i < c.points.size(); ++i)
        {
            model.Point(0, static_cast<int>(i)) = c.points[i];
        }
        auto queries = Ramp(64);
        model.EvaluateCurve(0, queries);
        for (const Pair& q : queries)
        {
            ASSERT_TRUE(std::isfinite(q.y)) << c.what << " at " << q.x;
            ASSERT_GE(q.y, 0) << c.what;
            ASSERT_LE(q.y, 1) << c.what;
        }
    }
}

TEST(LevelsAndCurves, CountsStayWithinTheTenSlots)
{
    LevelsAndCurvesModel model;
    // Counts clamp to the range 0..10, so 50 becomes 10 and -4 becomes 0.
    model.SetCount(0, 50);
    EXPECT_EQ(model.Count(0), 10);
    model.SetCount(3, -4);
    EXPECT_EQ(model.Count(3), 0);

    enginetest::TestHost host;
    // The reader clamps the same way: a master count of 50 reads indices 0 to 9 only, and blue's
    // count of 11 also stops before index 10.
    host.SetInt("LevelsAndCurves.Number_CP_RGB", 50);
    host.SetInt("LevelsAndCurves.Number_CP_B", 11);
    CurveTables tables{};
    EXPECT_TRUE(ReadLevelsAndCurves(rirHostProxy(host.Record()), tables));
    EXPECT_EQ(host.Calls("getdoublepar", "LevelsAndCurves.CP_RGB[9]_y"), 1);
    EXPECT_EQ(host.Calls("getdoublepar", "LevelsAndCurves.CP_RGB[10]_x"), 0);
    EXPECT_EQ(host.Calls("getdoublepar", "LevelsAndCurves.CP_B[10]_x"), 0);
}

TEST(LevelsAndCurves, ReadingBuildsEachChannelThenTheMaster)
{
    enginetest::TestHost host;
    // The master curve has one point, red has none and green's high level y is 0.5; every other
    // value keeps its default.
    host.SetInt("LevelsAndCurves.Number_CP_RGB", 1);
    host.SetDouble("LevelsAndCurves.CP_RGB[0]_x", 0.5);
    host.SetDouble("LevelsAndCurves.CP_RGB[0]_y", 0.75);
    host.SetInt("LevelsAndCurves.Number_CP_R", 0);
    host.SetDouble("LevelsAndCurves.CP_HI_G_y", 0.5);
    CurveTables tables{};
    ASSERT_TRUE(ReadLevelsAndCurves(rirHostProxy(host.Record()), tables));
    // Red: the identity followed by the master curve through (0.5, 0.75).
    EXPECT_NEAR(tables[0][1023], 0.75 * 65535, 100);
    EXPECT_EQ(tables[0][2047], 65535);
    // Green's levels end at half height before the master curve.
    EXPECT_NEAR(tables[1][2047], 0.75 * 65535, 100);
    // Blue keeps only the master curve, which starts at 0.
    EXPECT_EQ(tables[2][0], 0);

    // Without the master count the read returns false and must leave the tables it was given
    // untouched.
    host.Remove("LevelsAndCurves.Number_CP_RGB");
    CurveTables unchanged = tables;
    EXPECT_FALSE(ReadLevelsAndCurves(rirHostProxy(host.Record()), unchanged));
    EXPECT_EQ(unchanged, tables);
}

} // namespace

namespace
{

TEST(LevelsAndCurves, AMissingValueKeepsItsOwnDefaultNotThePreviousRead)
{
    enginetest::TestHost host;
    host.SetInt("LevelsAndCurves.Number_CP_RGB", 0);
    // Only the master's low x is set, to 0.25; every other level keeps its own default rather than
    // a value left from an earlier read.
    host.SetDouble("LevelsAndCurves.CP_LO_RGB_x", 0.25);
    CurveTables tables{};
    ASSERT_TRUE(ReadLevelsAndCurves(rirHostProxy(host.Record()), tables));
    // The high points stay at (1, 1): full scale at the top, black up to the master's low x.
    EXPECT_EQ(tables[0][2047], 65535);
    // Index 400 is about 0.195 of full range, below the low x of 0.25, so green is black there.
    EXPECT_EQ(tables[1][400], 0);
    // Index 1024 is about 0.5, above the low x, so blue is above black there.
    EXPECT_GT(tables[2][1024], 0);
}

} // namespace
