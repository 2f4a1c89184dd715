/*
 * Checks the helpers that map a stored setting to a position in its choice list and back. Each
 * Position function turns a stored value into the index that is shown, and its Stored partner
 * turns an index into the value OK writes. The round trip can therefore change the value:
 * PreviewModeDefault 6 shows at 3 and comes back as 4. Values outside a list fall to a fixed
 * position, so ZoomDefault 5 shows at 0 and -1 at 3.
 */
#include "mainwindow/SettingsChoices.h"

#include <gtest/gtest.h>

namespace
{
// A stored value shown and written back unchanged by OK.
TEST(SettingsChoicesTest, StoredValuesComeBackThroughTheirPositions)
{
    // Each row holds a key and its pair of mapping functions, then a stored value, the position it
    // should show at and the value OK then writes.
    const struct
    {
        const char* key;
        int (*position)(long);
        long (*stored)(int);
        long value, shownAt, written;
    } cases[] = {
        {"ZoomDefault", ZoomPosition, ZoomStored, -1, 3, -1},
        {"ZoomDefault", ZoomPosition, ZoomStored, 1, 1, 1},
        {"ZoomDefault", ZoomPosition, ZoomStored, 5, 0, 0},
        {"PreviewModeDefault", PreviewPosition, PreviewStored, 6, 3, 4},
        {"PreviewModeDefault", PreviewPosition, PreviewStored, 4, 3, 4},
        {"PreviewModeDefault", PreviewPosition, PreviewStored, 7, 2, 8},
        {"PreviewModeDefault", PreviewPosition, PreviewStored, 3, 0, 1},
        {"PreviewModeDefault", PreviewPosition, PreviewStored, -1, 5, -1},
        {"AppearanceDefault", AppearancePosition, AppearanceStored, -1, 4, -1},
        {"AppearanceDefault", AppearancePosition, AppearanceStored, 2, 2, 2},
        {"AppearanceDefault", AppearancePosition, AppearanceStored, 9, 0, 0},
        {"UpdateInterval", UpdateIntervalPosition, UpdateIntervalStored, 3, 3, 3},
        {"UpdateInterval", UpdateIntervalPosition, UpdateIntervalStored, 7, 3, 3},
        {"UpdateInterval", UpdateIntervalPosition, UpdateIntervalStored, -5, 3, 3},
        {"UpdateInterval", UpdateIntervalPosition, UpdateIntervalStored, 4, 4, 4},
        {"UpdateInterval", UpdateIntervalPosition, UpdateIntervalStored, 0, 0, 0},
    };
    // Each value goes through Position and the result through Stored, as showing the value and
    // then pressing OK would.
    for (const auto& c : cases)
    {
        const int position = c.position(c.value);
        EXPECT_EQ(position, c.shownAt) << c.key << " " << c.value;
        EXPECT_EQ(c.stored(position), c.written) << c.key << " " << c.value;
    }
}

TEST(SettingsChoicesTest, ControlPointSizeOutsideTheListShowsSmall)
{
    // Sizes 0 to 2 are positions of their own; any other value, below or above, shows at position
    // 0.
    for (long stored : {0L, 1L, 2L})
        EXPECT_EQ(ControlPointSizePosition(stored), stored);
    for (long stored : {-1L, 3L, 9L})
        EXPECT_EQ(ControlPointSizePosition(stored), 0) << stored;
}
} // namespace
