/*
 * Checks the pure helpers that turn a stored control-point handle into what the preview shows.
 * They shift its position by the filter rectangle's origin, give its size as a fraction, build
 * parameter names from a filter name and handle index, decide which handle types are shown or
 * expanded, and map adjustment indices to the handle's float fields. Each test builds its own
 * PinxHandle, so no state is shared.
 */
#include <gtest/gtest.h>

#include "mainwindow/ControlPointParameters.h"

namespace
{
TEST(ControlPointParametersTest, StoredPointAndOnImagePointConvertBothWays)
{
    PinxHandle handle{};
    handle.x = 100;
    handle.y = 50;
    handle.size = 25.0f;
    const wxRect filterRect(20, 10, 640, 480);
    // Worked numbers: (100, 50) plus the rectangle's origin (20, 10) gives (120, 60), and
    // StoredPosition subtracts the origin back; size 25 maps to 0.25 and 0.25 maps back to 25.
    EXPECT_EQ(OnImagePosition(handle, filterRect), wxPoint(120, 60));
    EXPECT_EQ(StoredPosition(wxPoint(120, 60), filterRect), wxPoint(100, 50));
    EXPECT_DOUBLE_EQ(RelativeSize(handle), 0.25);
    EXPECT_FLOAT_EQ(HandleSize(0.25), 25.0f);
    EXPECT_EQ(HandleName("qor::Pinx", 3), "qor::Pinx.Handle[3]");
    EXPECT_EQ(HandlePartName("qor::Pinx", 3, "CPPos"), "qor::Pinx.Handle[3].CPPos");
}

TEST(ControlPointParametersTest, HandleTypesDecideShownAndExpanded)
{
    struct Case
    {
        std::int32_t type;
        bool shown;
        bool expanded;
    };
    // Types 1, 3 and 4 are shown and only 4 is also expanded, while 0, 5 and 8 are not shown; the
    // expanded check is tested together with shown, so IsExpandedHandleType alone is not pinned
    // for unshown types.
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{3, true, false},
                         Case{4, true, true}, Case{5, false, false}, Case{8, false, false}})
    {
        EXPECT_EQ(IsShownHandleType(c.type), c.shown) << c.type;
        EXPECT_EQ(IsShownHandleType(c.type) && IsExpandedHandleType(c.type), c.expanded) << c.type;
    }
}

TEST(ControlPointParametersTest, ValueIndicesReachTheirHandleFields)
{
    PinxHandle handle{};
    // Writes index + 1 into each field an adjustment reaches, so each expected value below names
    // its index: brightness is index 0, warmth 5, hue 9, and indices 3 and 4 reach no field.
    for (AdjustmentIndex adjustment : Adjustments)
        if (float* field = HandleValueField(handle, adjustment))
            *field = static_cast<float>(IndexOf(adjustment) + 1);
    EXPECT_EQ(handle.brightness, 1.0f);
    EXPECT_EQ(handle.contrast, 2.0f);
    EXPECT_EQ(handle.saturation, 3.0f);
    EXPECT_EQ(handle.warmth, 6.0f);
    EXPECT_EQ(handle.red, 7.0f);
    EXPECT_EQ(handle.green, 8.0f);
    EXPECT_EQ(handle.blue, 9.0f);
    EXPECT_EQ(handle.hue, 10.0f);
    // Structure, Shadow, Size, None and the index one past the end all yield null, so callers must
    // check the pointer before writing through it.
    for (AdjustmentIndex adjustment :
         {AdjustmentIndex::Structure, AdjustmentIndex::Shadow, AdjustmentIndex::Size, AdjustmentIndex::None,
          AdjustmentAt(AdjustmentCount)})
        EXPECT_EQ(HandleValueField(handle, adjustment), nullptr) << IndexOf(adjustment);
}
} // namespace
