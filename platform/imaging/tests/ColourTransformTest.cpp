// Display transforms between colour contexts, and the monitor profile without a display.

#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/MonitorProfile.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace imaging
{
namespace
{

// Same profile at both ends, so only the channel order changes, within one step of rounding.
TEST(ColourTransform, SrgbToSrgbKeepsColoursAndReordersChannels)
{
    const auto transform = ColourTransform::Create(ColourContext::SRGB(), ColourContext::SRGB(),
                                                   PixelFormat::Format24bppRGB, PixelFormat::Format24bppBGR);
    ASSERT_NE(transform, nullptr);
    const uint8_t rgb[6] = {10, 128, 250, 255, 0, 0};
    uint8_t bgr[6] = {};
    transform->Apply(rgb, bgr, 2);
    // Each pixel's three bytes come out reversed, e.g. 10, 128, 250 becomes 250, 128, 10.
    const uint8_t expected[6] = {250, 128, 10, 0, 0, 255};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(bgr[i], expected[i], 1) << i;
}

TEST(ColourTransform, GrayImageProfileDrawsNeutralColours)
{
    // MakeProfile(true) gives a grey profile, as the next check shows.
    const ColourContext gray(testing::MakeProfile(true));
    EXPECT_EQ(gray.ColourSpace(), ProfileColourSpace::Gray);
    const auto transform = ColourTransform::Create(gray, ColourContext::SRGB(), PixelFormat::Format8bppGray,
                                                   PixelFormat::Format24bppBGR);
    ASSERT_NE(transform, nullptr);
    const uint8_t value = 100;
    uint8_t bgr[3] = {};
    transform->Apply(&value, bgr, 1);
    // Equal channels, within one, make the grey value a neutral colour.
    EXPECT_NEAR(bgr[0], bgr[1], 1);
    EXPECT_NEAR(bgr[1], bgr[2], 1);
}

TEST(ColourTransform, CreationFailsForMismatchedOrBrokenProfiles)
{
    const ColourContext rgb(testing::MakeProfile(false));
    // An RGB profile does not match grey input pixels, so creation gives null.
    EXPECT_EQ(ColourTransform::Create(rgb, ColourContext::SRGB(), PixelFormat::Format8bppGray,
                                      PixelFormat::Format24bppBGR),
              nullptr);
    std::vector<uint8_t> broken = testing::MakeProfile(false);
    // A profile cut to a third of its bytes.
    broken.resize(broken.size() / 3);
    EXPECT_EQ(ColourTransform::Create(ColourContext(broken), ColourContext::SRGB(),
                                      PixelFormat::Format24bppRGB, PixelFormat::Format24bppBGR),
              nullptr);
    EXPECT_EQ(ColourTransform::Create(ColourContext({}), ColourContext::SRGB(), PixelFormat::Format24bppRGB,
                                      PixelFormat::Format24bppBGR),
              nullptr);
}

TEST(ColourTransform, CacheHandsOutOneTransformPerPair)
{
    const ImagingFactory factory;
    const ColourContext first(testing::MakeProfile(false));
    // A second context built from identical bytes: the cache must match pairs by content, not by
    // object, to give the same transform.
    const ColourContext sameBytes(testing::MakeProfile(false));
    const auto a = factory.Transforms().Get(first, ColourContext::SRGB(), PixelFormat::Format24bppRGB,
                                            PixelFormat::Format24bppBGR);
    const auto b = factory.Transforms().Get(sameBytes, ColourContext::SRGB(), PixelFormat::Format24bppRGB,
                                            PixelFormat::Format24bppBGR);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // Only the output format differs, which must give a transform of its own.
    const auto other = factory.Transforms().Get(first, ColourContext::SRGB(), PixelFormat::Format24bppRGB,
                                                PixelFormat::Format32bppBGRA);
    EXPECT_NE(other, a);
}

TEST(MonitorProfile, WithoutADisplayItIsSrgb)
{
    // Copied before unsetenv, since the pointer getenv returned may not stay valid once the
    // environment changes.
    const char* saved = std::getenv("DISPLAY");
    const std::string previous = saved != nullptr ? saved : "";
    unsetenv("DISPLAY");
    EXPECT_EQ(ReadMonitorProfile(), ColourContext::SRGB());
    EXPECT_EQ(ReadMonitorProfile(2), ColourContext::SRGB());
    // Restored only if DISPLAY was set; one that was unset stays unset.
    if (saved != nullptr)
        setenv("DISPLAY", previous.c_str(), 1);
}

} // namespace
} // namespace imaging
