/*
 * Checks the histogram and mean-colour samplers on small images filled by the fixtures. Histograms
 * are checked through their counts, stored as fractions: entry 0 pools all planes and entries 1 to
 * 3 follow the planes. The mean-colour cases cover radii that are fractional, huge, NaN and
 * negative, and centres at the int32 limits. Every image is freed on scope exit, and every
 * histogram through its own release function.
 */
#include "image/HistogramValue.h"
#include "image/MeanColour.h"

#include "image/tests/ImageFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{

struct HistogramDeleter
{
    // The value is released through its own function table, the same way that CopyHistogramValue's
    // result is expected to carry.
    void operator()(HistogramValue* value) const { value->functions->release(value); }
};
using HistogramPtr = std::unique_ptr<HistogramValue, HistogramDeleter>;

TEST(Histogram, FractionsOfAUniformImage)
{
    ImagePtr image = MakeImage(5, 3, qorColourRGB, 1);
    FillImage<uint8_t>(image.get(), [](int32_t, int32_t, int32_t plane) { return 10 * (plane + 1); });
    HistogramPtr histogram(ComputeHistogram(image.get()));
    ASSERT_EQ(histogram->channels, 4);
    ASSERT_EQ(histogram->bins, 256);
    // Every pixel of plane 0 is 10, so the whole fraction lands in bin 10.
    EXPECT_DOUBLE_EQ(histogram->counts[1][10], 1.0);
    EXPECT_DOUBLE_EQ(histogram->counts[2][20], 1.0);
    EXPECT_DOUBLE_EQ(histogram->counts[3][30], 1.0);
    for (int32_t bin : {10, 20, 30})
        EXPECT_DOUBLE_EQ(histogram->counts[0][bin], 1.0 / 3.0);
    EXPECT_EQ(histogram->counts[1][11], 0.0);
}

TEST(Histogram, SixteenBitSamplesFallIntoTheirHighByte)
{
    ImagePtr image = MakeImage(2, 2, qorColourRGB, 2);
    // Three quarters of plane 0 in bin 0x12, one quarter in bin 0xFF.
    FillImage<uint16_t>(image.get(),
                        [](int32_t x, int32_t y, int32_t) { return x + y == 2 ? 0xFFFF : 0x12FF; });
    HistogramPtr histogram(ComputeHistogram(image.get()));
    // Only (1, 1) has x + y == 2, so one pixel of four falls in bin 0xFF.
    EXPECT_DOUBLE_EQ(histogram->counts[1][0x12], 0.75);
    EXPECT_DOUBLE_EQ(histogram->counts[1][0xFF], 0.25);
    // All three planes hold equal values, so the pooled entry matches the per-plane one.
    EXPECT_DOUBLE_EQ(histogram->counts[0][0x12], 0.75);
}

TEST(Histogram, OtherDepthsCountNothingAndCopiesAreDeep)
{
    ImagePtr gray = MakeImage(4, 4, qorColourGray, 1);
    // A gray image still gets a histogram, and every count in it is zero.
    HistogramPtr empty(ComputeHistogram(gray.get()));
    for (int32_t bin = 0; bin < 256; ++bin)
        ASSERT_EQ(empty->counts[0][bin], 0.0);

    ImagePtr image = MakeImage(1, 1, qorColourRGB, 1);
    FillImage<uint8_t>(image.get(), [](int32_t, int32_t, int32_t plane) { return plane; });
    HistogramPtr single(ComputeHistogram(image.get()));
    HistogramPtr copy(CopyHistogramValue(single.get()));
    // Changing the original after the copy must leave the copy's counts alone.
    single->counts[1][0] = 5.0;
    EXPECT_DOUBLE_EQ(copy->counts[1][0], 1.0);
    // Plane values 0, 1 and 2 put 1/3 of the pooled entry in bin 2.
    EXPECT_DOUBLE_EQ(copy->counts[0][2], 1.0 / 3.0);
    EXPECT_EQ(copy->functions->release, ReleaseHistogramValue);
    EXPECT_EQ(CopyHistogramValue(nullptr), nullptr);
}

TEST(MeanColour, AveragesTheSquareWithEdgesRepeated)
{
    // Plane 0 holds x, plane 1 holds y, plane 2 holds 255 on a 6 x 6 image.
    ImagePtr image = MakeImage(6, 6, qorColourRGB, 1);
    FillImage<uint8_t>(image.get(), [](int32_t x, int32_t y, int32_t plane)
                       { return plane == 0 ? x : (plane == 1 ? y : 255); });
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    constexpr int32_t kLeast = std::numeric_limits<int32_t>::min();
    struct Case
    {
        qorPoint centre;
        double radius;
        double mean0; // times 255
        double mean1;
    };
    const Case cases[] = {
        {{2, 3}, 0.0, 2.0, 3.0},
        {{2, 3}, 1.9, 2.0, 3.0},             // a 3 x 3 square
        {{0, 0}, 1.0, 3.0 / 9.0, 3.0 / 9.0}, // columns -1, 0, 1 read 0, 0, 1
        {{5, 5}, 2.0, (5 * 3 + 4 + 3) / 5.0, (5 * 3 + 4 + 3) / 5.0},
        // Radii and centres from outside stay bounded.
        {{2, 2}, 1073741824.0, 15.0 / 7, 15.0 / 7}, // held to the largest radius: the 7 x 7 square
        {{2, 2}, 1e300, 15.0 / 7, 15.0 / 7},
        {{2, 3}, std::nan(""), 2.0, 3.0}, // the pixel itself
        {{2, 3}, -5.0, 2.0, 3.0},
        {{kMost, kLeast}, 3.0, 5.0, 0.0}, // the corner pixel, not an overflowed square
        {{kLeast, kMost}, 1.0, 0.0, 5.0},
    };
    for (const Case& c : cases)
    {
        double out[3] = {-1, -1, -1};
        EXPECT_EQ(SampleMeanColour(image.get(), &c.centre, c.radius, out), 0);
        EXPECT_NEAR(out[0] * 255.0, c.mean0, 1e-9) << c.centre.x << "," << c.radius;
        EXPECT_NEAR(out[1] * 255.0, c.mean1, 1e-9) << c.centre.x << "," << c.radius;
        // Plane 2 holds 255 everywhere, so it averages to exactly 1.
        EXPECT_DOUBLE_EQ(out[2], 1.0);
    }
}

TEST(MeanColour, FullScaleIsExactlyOneAtAnyRadius)
{
    ImagePtr wide = MakeImage(3, 3, qorColourRGB, 2);
    FillImage<uint16_t>(wide.get(), [](int32_t, int32_t, int32_t) { return 65535; });
    ImagePtr gray = MakeImage(3, 3, qorColourGray, 1);
    FillImage<uint8_t>(gray.get(), [](int32_t, int32_t, int32_t) { return 255; });
    const qorPoint centre{1, 1};
    for (double radius : {0.0, 1.0, 120.0})
    {
        double out[3];
        SampleMeanColour(wide.get(), &centre, radius, out);
        // Exact equality is required, not a nearness check.
        EXPECT_EQ(out[0], 1.0) << radius;
        EXPECT_EQ(out[2], 1.0);
        SampleMeanColour(gray.get(), &centre, radius, out);
        // For a gray image the test reads output 1.
        EXPECT_EQ(out[1], 1.0) << radius;
    }
}

} // namespace
