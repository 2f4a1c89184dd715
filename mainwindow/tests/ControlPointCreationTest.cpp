/*
 * Checks the helpers that make a new control point: the default size from the size choice, whether
 * a new point should ink, the fields of a new handle, what a paste takes from the clipboard and
 * where a duplicate lands. Each test works on its own store, so no state carries between them.
 */
#include <gtest/gtest.h>

#include "mainwindow/ControlPointCreation.h"
#include "mainwindow/ControlPointParameters.h"

namespace
{
const wxString Filter = "qor::Pinx";

TEST(ControlPointCreation, TheSizeChoiceGivesAQuarterHalfOrThreeQuarters)
{
    const struct
    {
        std::int32_t choice;
        float size;
    } cases[] = {{0, 25.0f}, {1, 50.0f}, {2, 75.0f}, {7, 25.0f}, {-1, 25.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(DefaultControlPointSize(c.choice), c.size) << c.choice;
}

TEST(ControlPointCreation, ANewPointInksWhenAnyPointOfTheFilterDoes)
{
    DynamicParameters store;
    // The last argument is how many points count, so 0 looks at none; with 2 only point 0 (not
    // inking) and the missing point 1 are looked at.
    EXPECT_FALSE(AnyControlPointInking(store, Filter, 0));
    store.SetHandle(HandleName(Filter, 0), NewControlPointHandle(false, {0, 0}, 25.0f, false));
    store.SetHandle(HandleName(Filter, 2), NewControlPointHandle(false, {0, 0}, 25.0f, true));
    EXPECT_FALSE(AnyControlPointInking(store, Filter, 2)); // only the points the list holds count
    EXPECT_TRUE(AnyControlPointInking(store, Filter, 3));  // a missing handle is passed over

    // A true first argument gives type 4, a false one type 3 as the paste test shows; the effect
    // is on and contrast starts at zero.
    const PinxHandle handle = NewControlPointHandle(true, {12, 34}, 75.0f, true);
    EXPECT_EQ(handle.type, 4);
    EXPECT_EQ(handle.effectActive, 1);
    EXPECT_EQ(handle.inking, 1);
    EXPECT_EQ(wxPoint(handle.x, handle.y), wxPoint(12, 34));
    EXPECT_EQ(handle.contrast, 0.0f);
}

TEST(ControlPointCreation, APasteTakesTheCopiedSizeAndValuesOnly)
{
    ControlPointClipboard clipboard;
    clipboard.size = 60.0f;
    clipboard.contrast = 20.0f;
    clipboard.hue = -15.0f;
    clipboard.blue = 5.0f;
    // The new handle's position, inking and type stay; size, contrast, hue and blue come from the
    // clipboard.
    const PinxHandle pasted = PastedHandle(NewControlPointHandle(false, {7, 8}, 25.0f, true), clipboard);
    EXPECT_EQ(pasted.size, 60.0f);
    EXPECT_EQ(pasted.contrast, 20.0f);
    EXPECT_EQ(pasted.hue, -15.0f);
    EXPECT_EQ(pasted.blue, 5.0f);
    EXPECT_EQ(wxPoint(pasted.x, pasted.y), wxPoint(7, 8));
    EXPECT_EQ(pasted.inking, 1);
    EXPECT_EQ(pasted.type, 3);
}

TEST(ControlPointCreation, ADuplicateMovesThirtyPixelsButStaysInsideTheRightAndBottomEdges)
{
    const wxRect rect(100, 50, 400, 300); // right edge 499, bottom edge 349
    const struct
    {
        wxPoint position, duplicate;
    } cases[] = {
        {{200, 100}, {230, 130}},
        {{489, 100}, {499, 130}}, // 10 pixels from the right edge: on the edge
        {{200, 330}, {230, 349}},
        {{80, 20}, {110, 50}}, // no clamp at the left or top
    };
    // Each axis moves by 30 and is then capped at the rect's right and bottom, which for a wxRect
    // are x + width - 1 and y + height - 1.
    for (const auto& c : cases)
        EXPECT_EQ(DuplicatePosition(c.position, rect), c.duplicate);
}
} // namespace
