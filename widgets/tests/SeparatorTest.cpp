// Separators: grooves, image and colour lines, and their fixed thickness.

#include "widgets/controls/Separator.h"

#include "widgets/tests/support/GuiTest.h"

namespace
{

using SeparatorTest = GuiTest;

// Each groove style paints two one-pixel lines across its thickness and is at most 2 thick on the
// cross axis.
TEST_F(SeparatorTest, GroovesPaintTwoLines)
{
    struct Case
    {
        int orientation, style;
        wxColour first, second;
    };
    const Case cases[] = {
        {wxHORIZONTAL, Separator::DarkGroove, wxColour(10, 10, 10), wxColour(71, 71, 71)},
        {wxVERTICAL, Separator::DarkGroove, wxColour(10, 10, 10), wxColour(71, 71, 71)},
        {wxHORIZONTAL, Separator::LightGroove, wxColour(200, 200, 200), wxColour(233, 233, 233)},
    };
    for (const Case& c : cases)
    {
        auto* separator = new Separator(frame, wxID_ANY, c.orientation, c.style);
        // 2 across and 30 along the line.
        separator->SetSize(c.orientation == wxHORIZONTAL ? wxSize(30, 2) : wxSize(2, 30));
        const wxImage painted = PaintControl(*separator);
        const bool horizontal = c.orientation == wxHORIZONTAL;
        // Sampled midway along, in the first and then the second line.
        EXPECT_EQ(PixelAt(painted, horizontal ? 15 : 0, horizontal ? 0 : 15), c.first);
        EXPECT_EQ(PixelAt(painted, horizontal ? 15 : 1, horizontal ? 1 : 15), c.second);
        EXPECT_EQ(horizontal ? separator->GetMaxSize().y : separator->GetMaxSize().x, 2);
        // Destroyed so that each case starts with only its own separator on the frame.
        separator->Destroy();
    }
}

TEST_F(SeparatorTest, ImageColumnsAndColourLines)
{
    wxImage columns(3, 1);
    columns.SetRGB(0, 0, 0x1F, 0x1F, 0x1F);
    columns.SetRGB(1, 0, 0x25, 0x25, 0x25);
    columns.SetRGB(2, 0, 0x43, 0x43, 0x43);
    auto* image =
        new Separator(frame, wxID_ANY, wxVERTICAL, wxDefaultPosition, wxDefaultSize, wxNullColour, columns);
    // An image separator takes its minimum size from the 3 by 1 image.
    EXPECT_EQ(image->GetMinSize(), wxSize(3, 1));
    image->SetSize(3, 20);
    const wxImage painted = PaintControl(*image);
    // Stretched to 20 high, each row repeats the image's columns, so row 10 shows column 2's
    // colour.
    EXPECT_EQ(PixelAt(painted, 2, 10), wxColour(0x43, 0x43, 0x43));

    auto* line =
        new Separator(frame, wxID_ANY, wxHORIZONTAL, wxDefaultPosition, wxSize(-1, 1), *wxBLACK, wxImage());
    EXPECT_EQ(line->GetMaxSize().y, 1);
    line->SetSize(40, 1);
    EXPECT_EQ(PixelAt(PaintControl(*line), 20, 0), *wxBLACK);
}

TEST_F(SeparatorTest, AGivenSizeIsTheMinimum)
{
    // The given size becomes both the minimum and the current size.
    auto* piece =
        new Separator(frame, wxID_ANY, wxHORIZONTAL, Separator::DarkGroove, wxDefaultPosition, wxSize(12, 2));
    EXPECT_EQ(piece->GetMinSize(), wxSize(12, 2));
    EXPECT_EQ(piece->GetSize(), wxSize(12, 2));
    EXPECT_FALSE(piece->AcceptsFocus());
}

} // namespace
