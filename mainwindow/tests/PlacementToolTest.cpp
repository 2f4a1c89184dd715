/*
 * Tests PlacementTool. Arm sets the bool parameter of the tool's button in the store. A press
 * reports which placement to make and clears that button, but the tool stays armed until the
 * release. WithLastPart replaces the text after a name's last dot, or the whole name when it has
 * no dot.
 */
#include <gtest/gtest.h>

#include "mainwindow/PlacementTool.h"

namespace
{
const wxString Add = "qor::Pinx.BtnAddOrreryCP";
const wxString Paste = "qor::Pinx.PasteOrreryCP";

class PlacementToolTest : public ::testing::Test
{
protected:
    bool Pressed(const wxString& parameter)
    {
        bool value = false;
        store.GetBool(parameter, &value);
        return value;
    }

    DynamicParameters store;
    PlacementTool tool{store};
};

TEST_F(PlacementToolTest, APressPlacesOnceAndPopsTheButtonOut)
{
    // Before anything is armed, a press places nothing.
    EXPECT_EQ(tool.Press(), PlacementTool::Placement::None);
    tool.Arm(Add);
    EXPECT_TRUE(Pressed(Add));
    tool.Arm(Add); // a second click on the add button re-arms it
    EXPECT_TRUE(Pressed(Add));
    EXPECT_EQ(tool.Press(), PlacementTool::Placement::Add);
    EXPECT_FALSE(Pressed(Add));
    EXPECT_TRUE(tool.IsArmed()); // until the release
    tool.Release();
    EXPECT_FALSE(tool.IsArmed());
    EXPECT_EQ(tool.Press(), PlacementTool::Placement::None);
}

TEST_F(PlacementToolTest, PasteWhileTheAddToolIsArmedPopsTheAddButtonOut)
{
    tool.Arm(Add);
    // Arming paste clears the add button, so only one tool shows as pressed.
    tool.Arm(Paste);
    EXPECT_FALSE(Pressed(Add));
    EXPECT_TRUE(Pressed(Paste));
    EXPECT_EQ(tool.Press(), PlacementTool::Placement::Paste);
    tool.Release();
    EXPECT_FALSE(Pressed(Paste));
}

TEST(WithLastPart, ReplacesTheLastDottedPart)
{
    EXPECT_EQ(WithLastPart("qor::Pinx.Detailsdisplay.eyedropper", "viewColor"),
              "qor::Pinx.Detailsdisplay.viewColor");
    EXPECT_EQ(WithLastPart("qor::Pinx.BtnAddOrreryCP", "controlpoint"), "qor::Pinx.controlpoint");
    EXPECT_EQ(WithLastPart("eyedropper", "viewColor"), "viewColor");
}
} // namespace
