/*
 * Tests rirHostProxy against TestHost. The parameter setters and getters store under a key built
 * from the name. Failed reads pass the host's code through and leave the output unchanged. Closing
 * handle -1 is answered without calling the host. Images, measurements and histograms go through
 * the host's suites.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "engine/HostProxy.h"
#include "engine/tests/support/TestHost.h"
#include "engine/tests/support/TestImages.h"
#include "image/HistogramValue.h"

namespace
{

using enginetest::TestHost;

TEST(HostProxy, ParameterForwardersReachTheStoreUnderTheEntryName)
{
    TestHost host;
    const rirHostProxy proxy(host.Record());

    EXPECT_EQ(proxy.SetInt("HandleCount", 3), 0);
    int32_t count = 0;
    EXPECT_EQ(proxy.GetInt("HandleCount", &count), 0);
    EXPECT_EQ(count, 3);
    // The host sees the name with the entry's prefix in front of it.
    EXPECT_EQ(host.Key("HandleCount"), "qor::Pinx.HandleCount");

    EXPECT_EQ(proxy.SetDouble("GlobalHue", 12.5), 0);
    double hue = 0;
    EXPECT_EQ(proxy.GetDouble("GlobalHue", &hue), 0);
    EXPECT_EQ(hue, 12.5);

    EXPECT_EQ(proxy.SetBool("Flag", true), 0);
    bool flag = false;
    EXPECT_EQ(proxy.GetBool("Flag", &flag), 0);
    EXPECT_TRUE(flag);

    const double colour[3] = {1.0, 0.5, 0.0};
    EXPECT_EQ(proxy.SetColor("UserColor[0]", colour), 0);
    // Colour components from 0 to 1 become bytes: 1.0 gives 255, 0.5 gives 127 because the
    // fraction is dropped, and 0.0 gives 0.
    EXPECT_EQ(host.Colour("UserColor[0]"), (std::array<uint8_t, 3>{255, 127, 0}));

    PinxHandle point{};
    point.x = 17;
    point.blue = -4.5f;
    point.inking = 1;
    EXPECT_EQ(proxy.SetHandle("Handle[0]", &point), 0);
    PinxHandle back{};
    EXPECT_EQ(proxy.GetHandle("Handle[0]", &back), 0);
    // The handle must come back byte for byte, including its float and flag fields.
    EXPECT_EQ(std::memcmp(&point, &back, sizeof point), 0);
}

TEST(HostProxy, FailedReadsPassTheHostCodeAndLeaveTheOutputAlone)
{
    TestHost host;
    const rirHostProxy proxy(host.Record());
    host.SetInt("Count", 4);

    double value = 7.0;
    // Count is stored as an int, so reading it as a double fails with RIR_PARAMETER_NOT_FOUND and
    // value keeps 7.0.
    EXPECT_EQ(proxy.GetDouble("Count", &value), RIR_PARAMETER_NOT_FOUND);
    EXPECT_EQ(value, 7.0);
    bool flag = true;
    EXPECT_EQ(proxy.GetBool("Missing", &flag), RIR_PARAMETER_NOT_FOUND);
    EXPECT_TRUE(flag);

    // With the store switched off, every read fails with RIR_NO_PARAMETER_STORE instead.
    host.SetStoreAvailable(false);
    int32_t count = -1;
    EXPECT_EQ(proxy.GetInt("Count", &count), RIR_NO_PARAMETER_STORE);
    EXPECT_EQ(count, -1);
}

// Counts the calls that reach the replaced close. The test resets it before use.
int closeCalls = 0;

int32_t CountingClose(RIRHostRecord*, int32_t)
{
    ++closeCalls;
    return 0;
}

TEST(HostProxy, ClosingHandleMinusOneNeverReachesTheHost)
{
    TestHost host;
    // A copy of the host record with its own copy of the file suite, so only this proxy sees the
    // counting close.
    RIRHostRecord record = *host.Record();
    FileSuite files = *record.fileSuite;
    files.close = CountingClose;
    record.fileSuite = &files;
    const rirHostProxy proxy(&record);

    closeCalls = 0;
    // -1 returns -1 without calling close, while 3 reaches the host once.
    EXPECT_EQ(proxy.FileClose(-1), -1);
    EXPECT_EQ(closeCalls, 0);
    EXPECT_EQ(proxy.FileClose(3), 0);
    EXPECT_EQ(closeCalls, 1);
}

TEST(HostProxy, ImagesAreMadeAndFreedThroughTheProcessingSuite)
{
    TestHost host;
    const rirHostProxy proxy(host.Record());
    // LiveImages counts images the host still holds, so the test compares against the count taken
    // here. Freeing null changes nothing, and no image may be freed by a suite that did not make
    // it.
    const int before = TestHost::LiveImages();
    const qorRect area{0, 0, 8, 4};
    _qorImage* image = proxy.Images().CreateImage(8, 4, 1, 96, &area);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->bitsPerPixel, 96);
    EXPECT_EQ(TestHost::LiveImages(), before + 1);
    proxy.Images().FreeImage(image);
    proxy.Images().FreeImage(nullptr);
    EXPECT_EQ(TestHost::LiveImages(), before);
    EXPECT_EQ(TestHost::ForeignFrees(), 0);
}

} // namespace

namespace
{

TEST(HostProxy, MeasurementsAndHistogramsGoThroughTheImageRecords)
{
    TestHost host;
    const rirHostProxy proxy(host.Record());
    const auto image = enginetest::MakeUniformImage(9, 7, 1, 10, 20, 30);
    const int32_t centre[2] = {0, 0};
    double colour[3] = {};
    // For a uniform 10, 20, 30 image, the mean colour is each 8-bit level divided by 255.
    EXPECT_EQ(proxy.Images().MeanColor(image.get(), centre, 3.0, colour), 0);
    EXPECT_DOUBLE_EQ(colour[0], 10 / 255.0);
    EXPECT_DOUBLE_EQ(colour[2], 30 / 255.0);

    HistogramValue* histogram = proxy.Images().Histogram(image.get());
    ASSERT_NE(histogram, nullptr);
    EXPECT_EQ(proxy.SetHistogram("LevelsAndCurves.histogram", histogram), 0);
    // The histogram is released right after SetHistogram, so the checks read the host's own stored
    // copy.
    ReleaseHistogramValue(histogram);
    const auto stored = host.Histogram("LevelsAndCurves.histogram");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->bins, 256);
    EXPECT_DOUBLE_EQ(stored->counts[1][10], 1.0);
}

} // namespace
