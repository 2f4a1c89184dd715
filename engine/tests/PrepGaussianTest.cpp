/*
 * Tests the Gaussian blur passes of the three kernel sets (portable, SSE, SSE2) on small 40 x 30
 * images. It covers the kernel weights and derived radius, copying at radius zero, uniform images
 * and 16-bit saturation, the spread of one bright pixel, border repetition and agreement between
 * the sets. Each test builds a Blur whose source covers the whole image and whose destination
 * covers only an area, fills the source from a function of position, runs one member's pass and
 * reads plane 0 back. Make and Run both choose 16-bit or float by sample size, so the image format
 * and the pass always match.
 */
#include <cmath>
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "engine/prep/Gaussian.h"
#include "engine/prep/GaussianRows.h"
#include "engine/tests/PrepTestImages.h"

using namespace preptest;

namespace
{
// One kernel set: its float and 16-bit passes, under a name that failure traces print.
struct GaussianMember
{
    const char* name;
    GaussianPass floatPass;
    GaussianPass pass16;
    bool truncates; // the 16-bit member truncates instead of rounding half up
};

// The order matters: KernelSetsAgreeAsTheirRoundingAllows indexes these as 0 portable, 1 SSE, 2
// SSE2.
const GaussianMember kMembers[] = {
    {"portable", GaussianFloatAnsiC, Gaussian16AnsiC, false},
    {"SSE", GaussianFloatSSE, Gaussian16SSE, true},
    {"SSE2", GaussianFloatSSE2, Gaussian16SSE2, true},
};

constexpr int32_t kWidth = 40;
constexpr int32_t kHeight = 30;
const qorRect kWhole = {0, 0, kWidth, kHeight};

// A blur of a one-plane 16-bit or a three-plane float image, its destination over area only.
template <typename Sample> struct Blur
{
    Blur(const qorRect& area, const std::function<Sample(int32_t x, int32_t y)>& value)
        : area(area), source(Make(kWhole)), destination(Make(area))
    {
        Fill<Sample>(source.get(), kWhole, 1, [&](int32_t, int32_t x, int32_t y) { return value(x, y); });
    }

    // A 2-byte sample gives a gray 16-bit image, and any other gives a 96-bit RGB image, three
    // 32-bit float planes.
    static ImagePtr Make(const qorRect& rect)
    {
        return sizeof(Sample) == 2 ? MakeImage(kWidth, kHeight, qorColourGray, 16, rect)
                                   : MakeImage(kWidth, kHeight, qorColourRGB, 96, rect);
    }

    // Only the area is passed on as the region to write. A radius of -1 asks for the radius
    // derived from sigma, as MakeGaussianKernel does with -1.
    void Run(const GaussianMember& member, float sigma, int32_t radius)
    {
        (sizeof(Sample) == 2 ? member.pass16 : member.floatPass)(source.get(), destination.get(), &area,
                                                                 sigma, radius);
    }

    Sample Source(int32_t x, int32_t y) const { return *SampleAt<Sample>(source.get(), 0, x, y); }
    Sample Result(int32_t x, int32_t y) const { return *SampleAt<Sample>(destination.get(), 0, x, y); }

    qorRect area;
    ImagePtr source;
    ImagePtr destination;
};

// Leaves 5 columns to the left, 4 rows above, 8 columns to the right and 7 rows below, so a
// radius-2 blur inside it never reaches a border, and the dot at 15,12 with its 3-pixel ring fits.
const qorRect kInner = {5, 4, 27, 19};
} // namespace

TEST(PrepGaussian, KernelWeightsAndDerivedRadius)
{
    const GaussianKernel kernel = MakeGaussianKernel(1.0f, 2);
    ASSERT_EQ(kernel.weights.size(), 5u);
    // The weights are exp(-k*k/2) over k = -2..2, normalised: the sum is about 2.4837, so the
    // centre is about 0.4026, the next 0.2442 and the ends 0.0545.
    const double sum = 1 + 2 * (std::exp(-0.5) + std::exp(-2.0));
    EXPECT_NEAR(kernel.weights[2], 1 / sum, 1e-7);
    EXPECT_NEAR(kernel.weights[1], std::exp(-0.5) / sum, 1e-7);
    EXPECT_NEAR(kernel.weights[0], std::exp(-2.0) / sum, 1e-7);
    EXPECT_EQ(kernel.weights[0], kernel.weights[4]);

    // The LSC blur's sigma 1.3 x scale: radius 3 at scale 1, 1 at 1/2 and 1/3, 0 from 1/4 on.
    const struct
    {
        double scale;
        int32_t radius;
    } derived[] = {{1.0, 3}, {0.5, 1}, {1.0 / 3, 1}, {0.25, 0}, {0.125, 0}};
    for (const auto& c : derived)
    {
        // The sigmas are 1.3, 0.65, 0.433, 0.325 and 0.1625, formed from the float value of 1.3.
        EXPECT_EQ(MakeGaussianKernel(static_cast<float>(c.scale * double(1.3f)), -1).radius, c.radius)
            << c.scale;
    }
}

TEST(PrepGaussian, RadiusZeroCopiesTheArea)
{
    for (const GaussianMember& member : kMembers)
    {
        SCOPED_TRACE(member.name);
        // The 16-bit values wrap past 65535 near the bottom right, which only makes them vary
        // more. Sigma 0.2 with radius -1 must derive radius 0 for the copy to hold.
        Blur<uint16_t> wide(kInner, [](int32_t x, int32_t y) { return uint16_t(x * 1637 + y * 211); });
        wide.Run(member, 0.2f, -1);
        Blur<float> floats(kInner, [](int32_t x, int32_t y) { return x * 16.37f - y * 2.11f; });
        floats.Run(member, 1.0f, 0);
        for (int32_t y = kInner.y; y < kInner.y + kInner.height; ++y)
        {
            for (int32_t x = kInner.x; x < kInner.x + kInner.width; ++x)
            {
                ASSERT_EQ(wide.Result(x, y), wide.Source(x, y));
                ASSERT_EQ(floats.Result(x, y), floats.Source(x, y));
            }
        }
    }
}

TEST(PrepGaussian, UniformStaysUniformAndSixteenBitsNeverWrap)
{
    for (const GaussianMember& member : kMembers)
    {
        SCOPED_TRACE(member.name);
        // The levels cover both ends of the 16-bit range, where a rounding or weight-sum error
        // would wrap or overshoot.
        for (const uint16_t level : {uint16_t(0), uint16_t(12345), uint16_t(65535)})
        {
            Blur<uint16_t> blur(kWhole, [&](int32_t, int32_t) { return level; });
            blur.Run(member, 1.3f, -1);
            for (int32_t y = 0; y < kHeight; ++y)
            {
                for (int32_t x = 0; x < kWidth; ++x)
                {
                    // Truncating members may land one unit below where the sum ends just under it.
                    ASSERT_LE(blur.Result(x, y), level);
                    ASSERT_GE(blur.Result(x, y) + (member.truncates ? 1 : 0), level);
                }
            }
        }
    }

    // Negative values clamp to 0, and values at or above 65535 clamp to 65535. 12.5 goes to 13 in
    // the portable set, which rounds half up, and to 12 in the SSE sets, which truncate; 12.49
    // goes to 12 in all three.
    const float values[] = {-3.2f, 70000.0f, 65535.4f, 12.5f, 12.49f};
    const uint16_t rounded[] = {0, 65535, 65535, 13, 12};
    const uint16_t truncated[] = {0, 65535, 65535, 12, 12};
    for (const GaussianRowOps* ops : {&kGaussianRowsAnsiC, &kGaussianRowsSSE, &kGaussianRowsSSE2})
    {
        uint16_t out[5] = {};
        ops->toSamples16(values, out, 5);
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ(out[i], ops == &kGaussianRowsAnsiC ? rounded[i] : truncated[i]) << i;
        }
    }
}

TEST(PrepGaussian, BrightPixelSpreadsByProductWeightsAndBordersRepeat)
{
    const GaussianKernel kernel = MakeGaussianKernel(1.0f, 2);
    // Maps an offset -2..2 to weight index 0..4.
    const auto w = [&](int32_t k) { return double(kernel.weights[k + 2]); };
    for (const GaussianMember& member : kMembers)
    {
        SCOPED_TRACE(member.name);
        Blur<float> dot(kInner, [](int32_t x, int32_t y) { return x == 15 && y == 12 ? 1000.0f : 0.0f; });
        dot.Run(member, 1.0f, 2);
        for (int32_t ky = -3; ky <= 3; ++ky)
        {
            for (int32_t kx = -3; kx <= 3; ++kx)
            {
                const bool inside = std::abs(kx) <= 2 && std::abs(ky) <= 2;
                // The blur is separable, so the centre gets about 1000 x 0.4026 x 0.4026 = 162.1.
                // Offsets of 3 lie outside radius 2 and must stay 0.
                EXPECT_NEAR(dot.Result(15 + kx, 12 + ky), inside ? 1000 * w(kx) * w(ky) : 0.0, 1e-3)
                    << kx << "," << ky;
            }
        }

        // A vertical line on column 0: the missing columns left of it repeat it.
        Blur<float> line(kWhole, [](int32_t x, int32_t) { return x == 0 ? 500.0f : 0.0f; });
        line.Run(member, 1.0f, 2);
        // Columns -1 and -2 repeat column 0, so x = 0 sums three weights, about 500 x 0.7013 =
        // 350.7. x = 1 sees column 0 at offset -1 and its repeat at offset -2.
        EXPECT_NEAR(line.Result(0, 10), 500 * (w(0) + w(-1) + w(-2)), 1e-3);
        EXPECT_NEAR(line.Result(1, 10), 500 * (w(-1) + w(-2)), 1e-3);
    }
}

TEST(PrepGaussian, KernelSetsAgreeAsTheirRoundingAllows)
{
    // A fixed seed makes the noise the same on each run. The cast keeps the low 16 bits of each
    // draw.
    std::mt19937 random(17);
    std::vector<uint16_t> noise(kWidth * kHeight);
    for (uint16_t& value : noise)
    {
        value = uint16_t(random());
    }
    const auto sample = [&](int32_t x, int32_t y) { return noise[y * kWidth + x]; };
    Blur<uint16_t> portable(kInner, sample), sse(kInner, sample), sse2(kInner, sample);
    // The float blurs take the same noise, converted from uint16_t.
    Blur<float> portableFloat(kInner, sample), sseFloat(kInner, sample), sse2Float(kInner, sample);
    portable.Run(kMembers[0], 1.3f, -1);
    sse.Run(kMembers[1], 1.3f, -1);
    sse2.Run(kMembers[2], 1.3f, -1);
    portableFloat.Run(kMembers[0], 1.0f, 2);
    sseFloat.Run(kMembers[1], 1.0f, 2);
    sse2Float.Run(kMembers[2], 1.0f, 2);
    for (int32_t y = kInner.y; y < kInner.y + kInner.height; ++y)
    {
        for (int32_t x = kInner.x; x < kInner.x + kInner.width; ++x)
        {
            // The two SSE sets must agree exactly. The portable 16-bit result may differ by one
            // unit from rounding versus truncation, and the float results by 0.02.
            EXPECT_EQ(sse.Result(x, y), sse2.Result(x, y));
            EXPECT_LE(std::abs(int32_t(sse.Result(x, y)) - int32_t(portable.Result(x, y))), 1);
            EXPECT_EQ(sseFloat.Result(x, y), sse2Float.Result(x, y));
            EXPECT_NEAR(sseFloat.Result(x, y), portableFloat.Result(x, y), 0.02f);
        }
    }
}
