/*
 * Checks the curves widget's two histogram helpers against hand-traced numbers.
 * HistogramBarHeights turns per-channel bin counts into one bar height per graph column for the
 * edited channel. HistogramVectorsOf copies a HistogramValue's double bins into int32 vectors. The
 * bar test runs a table of cases through one call each and compares the column count and a few
 * chosen columns.
 */
#include "widgets/curves/CurvesHistogram.h"

#include "image/HistogramValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Builds one vector of equal counts, 256 bins unless another length is asked for, as in the
// short-vector case.
std::vector<int32_t> Flat(int32_t count, size_t bins = 256)
{
    return std::vector<int32_t>(bins, count);
}

// Takes the vector by value, so each case gets its own copy with a single raised bin.
std::vector<int32_t> WithPeak(std::vector<int32_t> bins, size_t at, int32_t count)
{
    bins[at] = count;
    return bins;
}

struct BarCase
{
    std::string name;
    CurvesHistograms histograms;
    // Channel 0 draws the sum of all vectors, and channels 1 to 3 draw vectors 0 to 2 alone, as
    // the peak columns below show.
    int channel;
    CurvesGeometry geometry;
    size_t columns;                        // 0: no bars at all
    std::vector<std::pair<int, int>> bars; // column, height
};

// With a 208-wide graph column 81 shows bin 100, column 206 bin 255.
const CurvesGeometry kPanel{5, 5, 208, 208};

TEST(CurvesHistogramTest, BarHeightsFollowTheEditedChannelAndItsClippedScale)
{
    // Each channel holds 1.2e9 in all, so the three together make 3.6e9, past the int32 range. The
    // sum case therefore checks that the total does not wrap.
    const int32_t big = 1'200'000'000 / 256;
    const std::vector<BarCase> cases = {
        {"all zeros, as after construction", {Flat(0), Flat(0), Flat(0)}, 0, kPanel, 0, {}},
        {"all zeros in one channel", {Flat(0), Flat(5), Flat(5)}, 1, kPanel, 0, {}},
        {"flat sum", {Flat(1), Flat(2), Flat(3)}, 0, kPanel, 207, {{0, 208}, {206, 208}}},
        // 1000 of 1255 counts: the scale is cut to 62, so the peak runs up to the control's top.
        {"dominant bin",
         {WithPeak(Flat(1), 100, 1000), Flat(0), Flat(0)},
         1,
         kPanel,
         207,
         {{80, 3}, {81, 213}, {82, 3}}},
        {"blue scaled by vector 2 alone",
         {WithPeak(Flat(0), 7, 1 << 30), Flat(0), Flat(10)},
         3,
         kPanel,
         207,
         {{0, 208}, {103, 208}}},
        {"blue's own dominant bin",
         {Flat(0), Flat(0), WithPeak(Flat(0), 255, 40)},
         3,
         kPanel,
         207,
         {{0, 0}, {206, 213}}},
        {"short vector", {Flat(4, 128), Flat(0), Flat(0)}, 1, kPanel, 207, {{0, 208}, {102, 208}, {104, 0}}},
        {"empty vector", {Flat(4), {}, Flat(4)}, 2, kPanel, 0, {}},
        {"no vector for the channel", {Flat(4)}, 3, kPanel, 0, {}},
        {"missing vectors in the sum", {Flat(4)}, 0, kPanel, 207, {{0, 208}}},
        {"three channels past 2^31 in all",
         {Flat(big), Flat(big), Flat(big)},
         0,
         kPanel,
         207,
         {{0, 208}, {206, 208}}},
        {"small graph", {Flat(2), Flat(0), Flat(0)}, 1, {2, 3, 10, 20}, 9, {{0, 20}, {8, 20}}},
        {"graph too narrow for bars", {Flat(2), Flat(0), Flat(0)}, 1, {5, 5, 2, 20}, 0, {}},
    };
    for (const BarCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<int> heights = HistogramBarHeights(c.histograms, c.channel, c.geometry);
        // There is one column fewer than the graph width (208 gives 207, 10 gives 9), and 0 when
        // nothing is drawn. The ASSERT stops the test before any chosen column could be read past
        // the end.
        ASSERT_EQ(heights.size(), c.columns);
        for (const auto& [column, height] : c.bars)
            EXPECT_EQ(heights[size_t(column)], height) << "column " << column;
    }
}

TEST(CurvesHistogramTest, RecordIsCutToFourChannelsOf256BinsWithSaturatedCounts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> odd = {1.9, -3, nan, 3e9, 1e300, -std::numeric_limits<double>::infinity(), 7};
    std::vector<double> wide(300, 2.0);
    std::vector<double> plain(7, 5.0);
    // The record asks for 6 channels of 7 bins but offers four pointers, one of them null. The
    // result still has four vectors, and the null one stays empty.
    HistogramValue value{6, 7, {odd.data(), nullptr, plain.data(), plain.data()}, nullptr};

    CurvesHistograms vectors = HistogramVectorsOf(value);
    const int32_t top = std::numeric_limits<int32_t>::max();
    ASSERT_EQ(vectors.size(), 4u);
    // Each double is truncated toward zero and kept in 0..INT32_MAX. So 1.9 gives 1; -3, NaN and
    // minus infinity give 0; and 3e9 and 1e300 both stop at the maximum.
    EXPECT_EQ(vectors[0], (std::vector<int32_t>{1, 0, 0, top, top, 0, 7}));
    EXPECT_TRUE(vectors[1].empty());

    value = {1, 300, {wide.data()}, nullptr};
    vectors = HistogramVectorsOf(value);
    // The 300 bins are cut to the first 256.
    EXPECT_EQ(vectors[0], std::vector<int32_t>(256, 2));
    EXPECT_TRUE(vectors[3].empty());

    value = {-1, -5, {}, nullptr};
    // Negative counts give four empty vectors, not an empty list.
    EXPECT_EQ(HistogramVectorsOf(value), CurvesHistograms(4));
}

} // namespace
