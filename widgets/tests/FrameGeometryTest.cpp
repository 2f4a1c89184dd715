// Restoring a frame's saved rectangle over a given display layout, and reading the stored keys.

#include "widgets/windows/FrameGeometry.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/sstream.h>

namespace
{

// One 1600 × 1200 monitor whose task bar takes the bottom 40 pixels.
DisplayLayout Single(int width = 1600, int height = 1200)
{
    // With the default size this gives a 1600 × 1200 display, a work area of 1600 × 1160 from the
    // origin, and one monitor covering the whole display, so only the work area loses the task
    // bar.
    return {wxSize(width, height), wxRect(0, 0, width, height - 40), {wxRect(0, 0, width, height)}};
}

// All six values are present. sw and sh are the display width and height recorded with the
// rectangle, which the restore compares with the current display to choose a scale.
StoredGeometry Saved(long long x, long long y, long long width, long long height, std::optional<long long> sw,
                     std::optional<long long> sh)
{
    return {x, y, width, height, sw, sh};
}

// One table row: the stored values, the layout to restore over, the minimum frame size and the
// rectangle RestoreGeometryRect must return, with the name printed on failure.
struct Case
{
    const char* name;
    StoredGeometry stored;
    DisplayLayout layout;
    wxSize minimum;
    wxRect expected;
};

TEST(FrameGeometry, RestoresRescalesAndKeepsTheFrameOnTheDisplays)
{
    // Scaled values are truncated. Shrinking to 1280 × 1024 gives factors 0.8 and about 0.853, and
    // the larger is used, so 1000 becomes 853 and 50 becomes 42. Growing from 1280 × 1024 to 1600
    // × 1200 gives 1.25 and about 1.172, and the smaller is used, so 600 becomes 703. The task-bar
    // case ends at 560 + 600 = 1160, the work area's bottom. The default is 1280 × 960, centred in
    // the display at (1600 − 1280) / 2 = 160 and (1200 − 960) / 2 = 120.
    const Case cases[] = {
        {"same display", Saved(100, 50, 1000, 800, 1600, 1200), Single(), {400, 300}, {100, 50, 1000, 800}},
        {"display shrank: the larger factor",
         Saved(100, 50, 1000, 800, 1600, 1200),
         Single(1280, 1024),
         {10, 10},
         {85, 42, 853, 682}},
        {"display grew: the smaller factor",
         Saved(100, 50, 800, 600, 1280, 1024),
         Single(1600, 1200),
         {10, 10},
         {117, 58, 937, 703}},
        {"grew one way, shrank the other: unscaled",
         Saved(100, 50, 800, 600, 1600, 1000),
         Single(1280, 1200),
         {10, 10},
         {100, 50, 800, 600}},
        {"stored display size zero: unscaled",
         Saved(100, 50, 800, 600, 0, 0),
         Single(),
         {10, 10},
         {100, 50, 800, 600}},
        {"stored display size negative: unscaled",
         Saved(100, 50, 800, 600, -1600, 1200),
         Single(),
         {10, 10},
         {100, 50, 800, 600}},
        {"one display key missing: unscaled",
         Saved(100, 50, 800, 600, 800, std::nullopt),
         Single(),
         {10, 10},
         {100, 50, 800, 600}},
        {"raised to the minimum",
         Saved(100, 50, 200, 100, 1600, 1200),
         Single(),
         {400, 300},
         {100, 50, 400, 300}},
        {"overlapping the task bar: pushed up",
         Saved(100, 700, 800, 600, 1600, 1200),
         Single(),
         {10, 10},
         {100, 560, 800, 600}},
        {"wider than the display: cut first",
         Saved(-50, 10, 2000, 600, 1600, 1200),
         Single(),
         {10, 10},
         {0, 10, 1600, 600}},
        {"left of the work area",
         Saved(-300, 10, 800, 600, 1600, 1200),
         Single(),
         {10, 10},
         {0, 10, 800, 600}},
        {"no width or height stored: the default",
         {100, 50, std::nullopt, 600, 1600, 1200},
         Single(),
         {10, 10},
         {160, 120, 1280, 960}},
        {"a negative stored size counts as at least one pixel",
         Saved(100, 50, -5, -5, 1600, 1200),
         Single(),
         {0, 0},
         {100, 50, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RestoreGeometryRect(c.stored, c.layout, c.minimum, 0.8, 0.8), c.expected) << c.name;
}

TEST(FrameGeometry, DefaultsAreFractionsOfTheDisplayOrPixels)
{
    const StoredGeometry nothing;
    EXPECT_EQ(RestoreGeometryRect(nothing, Single(), {10, 10}, 0.8, 0.8), wxRect(160, 120, 1280, 960));
    // Here 800 × 600 are pixels, centred at (1600 − 800) / 2 = 400 and (1200 − 600) / 2 = 300. A
    // width of 5000 is cut to the display's 1600 and moved to x 0.
    EXPECT_EQ(RestoreGeometryRect(nothing, Single(), {10, 10}, 800, 600), wxRect(400, 300, 800, 600));
    EXPECT_EQ(RestoreGeometryRect(nothing, Single(), {10, 10}, 5000, 600), wxRect(0, 300, 1600, 600));
    // Half the display is 800 × 600. The minimum width of 900 raises it, and the centring uses the
    // raised width: (1600 − 900) / 2 = 350.
    EXPECT_EQ(RestoreGeometryRect(nothing, Single(), {900, 10}, 0.5, 0.5), wxRect(350, 300, 900, 600));
    // Not a fraction pair: half a pixel high, then the minimum; NaN counts as nothing.
    EXPECT_EQ(RestoreGeometryRect(nothing, Single(), {10, 10}, std::nan(""), 0.5), wxRect(795, 595, 10, 10));
}

TEST(FrameGeometry, MonitorGapsMoveOrShortenTheFrame)
{
    // The primary monitor and, right of it, a shorter one from y 200 to 1000; the work area spans both.
    const DisplayLayout layout{wxSize(1600, 1200),
                               wxRect(0, 0, 2880, 1200),
                               {wxRect(0, 0, 1600, 1200), wxRect(1600, 200, 1280, 800)}};
    // A frame at x 1700 must fit the second monitor's rows 200 to 1000. It is moved when it fits.
    // It is shortened to 800 and placed at the monitor's top when it is too tall but starts inside
    // it. It becomes the default when shortening falls under the 900 minimum, or when it starts
    // above the monitor and also ends below it.
    const Case cases[] = {
        {"reaching into the gap above: moved down",
         Saved(1700, 100, 600, 400, 1600, 1200),
         layout,
         {10, 10},
         {1700, 200, 600, 400}},
        {"off the bottom: moved up",
         Saved(1700, 700, 600, 400, 1600, 1200),
         layout,
         {10, 10},
         {1700, 600, 600, 400}},
        {"taller than the monitor: shortened",
         Saved(1700, 300, 600, 1000, 1600, 1200),
         layout,
         {10, 10},
         {1700, 200, 600, 800}},
        {"shortening below the minimum: the default",
         Saved(1700, 300, 600, 1000, 1600, 1200),
         layout,
         {10, 900},
         {160, 120, 1280, 960}},
        {"off both ends: the default",
         Saved(1700, 100, 600, 1000, 1600, 1200),
         layout,
         {10, 10},
         {160, 120, 1280, 960}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RestoreGeometryRect(c.stored, c.layout, c.minimum, 0.8, 0.8), c.expected) << c.name;
}

// Parses the text as an INI-style configuration and reads the geometry whose keys begin with
// "Main".
StoredGeometry Read(const char* text)
{
    wxStringInputStream stream(text);
    wxFileConfig config(stream);
    return ReadStoredGeometry(config, "Main");
}

// Values beyond the signed 32-bit range, text with trailing characters and empty values read as
// missing, while the 32-bit limits themselves are kept. With the width missing, the restore gives
// the default rectangle.
TEST(FrameGeometry, StoredKeysOutside32BitsOrUnparsableAreMissing)
{
    const StoredGeometry plain =
        Read("MainDialogX=100\nMainDialogY=-20\nMainDialogWidth=800\nMainDialogHeight=600\n"
             "MainDisplayWidth=1600\nMainDisplayHeight=1200\n");
    EXPECT_EQ(plain.x, 100);
    EXPECT_EQ(plain.y, -20);
    EXPECT_EQ(plain.width, 800);
    EXPECT_EQ(plain.displayHeight, 1200);

    const StoredGeometry odd = Read("MainDialogX=1099511627776\nMainDialogY=12px\nMainDialogWidth=\n"
                                    "MainDialogHeight=2147483647\nMainDisplayWidth=-2147483648\n");
    EXPECT_FALSE(odd.x) << "2^40";
    EXPECT_FALSE(odd.y);
    EXPECT_FALSE(odd.width);
    EXPECT_EQ(odd.height, 2147483647);
    EXPECT_EQ(odd.displayWidth, -2147483648LL);
    EXPECT_FALSE(odd.displayHeight);
    EXPECT_EQ(RestoreGeometryRect(odd, Single(), {10, 10}, 0.8, 0.8), wxRect(160, 120, 1280, 960));
}

// A State of 1 makes the read width and height come from the OWidth and OHeight keys, and a State
// of 0 keeps the plain Width and Height.
TEST(FrameGeometry, MaximisedStateTakesTheOtherSize)
{
    const char* keys = "MainDialogX=10\nMainDialogY=20\nMainDialogWidth=800\nMainDialogHeight=600\n"
                       "MainDialogOWidth=1000\nMainDialogOHeight=700\nMainDialogState=%d\n";
    const StoredGeometry maximised = Read(wxString::Format(keys, 1).utf8_str());
    EXPECT_EQ(maximised.width, 1000);
    EXPECT_EQ(maximised.height, 700);
    const StoredGeometry normal = Read(wxString::Format(keys, 0).utf8_str());
    EXPECT_EQ(normal.width, 800);
}

} // namespace
