// Progress bar, size grip, position marker and top panel in a real frame.

#include "widgets/controls/ProgressBar.h"
#include "widgets/controls/SizeButton.h"
#include "widgets/controls/SizerPosition.h"
#include "widgets/controls/TopPanel.h"

#include <cmath>

#include <wx/sizer.h>

#include "widgets/tests/support/GuiTest.h"

namespace
{

using SmallControlsTest = GuiTest;

TEST_F(SmallControlsTest, ProgressBarFillsByItsValue)
{
    // The bar keeps a fixed height of 19 as both its minimum and its maximum.
    auto* bar = new ProgressBar(frame, wxID_ANY, wxDefaultPosition, wxSize(100, 19));
    EXPECT_EQ(bar->GetMinSize().y, 19);
    EXPECT_EQ(bar->GetMaxSize().y, 19);
    const wxColour empty(34, 34, 34), fillTop(0x5d, 0x5d, 0x5d);
    struct Case
    {
        double value;
        int fill; // columns of the fill, then the 7-pixel cap
    };
    // Values are clamped to 0..1, and NaN fills nothing. The fill spans value * 100 columns, so
    // 0.5 fills 50.
    const Case cases[] = {{-1, 0}, {0, 0}, {0.5, 50}, {1, 100}, {2, 100}, {std::nan(""), 0}, {1e300, 100}};
    for (const Case& c : cases)
    {
        bar->SetValue(c.value);
        const wxImage painted = PaintControl(*bar);
        // Row 0 keeps the same colour at every value.
        EXPECT_EQ(PixelAt(painted, 50, 0), wxColour(10, 10, 10)) << c.value;
        if (c.fill > 0)
        {
            EXPECT_EQ(PixelAt(painted, c.fill - 1, 1), fillTop) << c.value;
        }
        // The right end is checked as empty only when the fill and its 7-pixel cap leave room.
        if (c.fill + 7 < 100)
        {
            EXPECT_EQ(PixelAt(painted, 99, 10), empty) << c.value;
        }
        if (c.fill == 0)
        {
            EXPECT_EQ(PixelAt(painted, 0, 10), empty) << c.value;
        }
    }
}

TEST_F(SmallControlsTest, ProgressLabelIsDrawnInBlack)
{
    auto* bar = new ProgressBar(frame, wxID_ANY, wxDefaultPosition, wxSize(200, 19));
    bar->SetLabel("Saving");
    const wxImage painted = PaintControl(*bar);
    int black = 0;
    for (int x = 11; x < 60; ++x)
        for (int y = 1; y < 19; ++y)
            black += PixelAt(painted, x, y) == *wxBLACK;
    EXPECT_GT(black, 5);
    // The best size stays 50 by 19 even with a label set.
    EXPECT_EQ(bar->GetBestSize(), wxSize(50, 19));
}

TEST_F(SmallControlsTest, SizeGripResizesItsTarget)
{
    frame->SetMinSize(wxSize(200, 150));
    frame->SetSize(400, 300);
    // Style 0 makes a 20 by 20 grip that resizes the frame it is given.
    auto* grip = new SizeButton(frame, wxID_ANY, frame, 0);
    EXPECT_EQ(grip->GetSize(), wxSize(20, 20));
    EXPECT_EQ(grip->GetMinSize(), wxSize(20, 20));
    const wxSize before = frame->GetSize();
    SendMouse(grip, wxEVT_LEFT_DOWN, wxPoint(5, 5));
    SendMouse(grip, wxEVT_MOTION, wxPoint(15, 10), true);
    // The frame grows by the pointer's travel since the press, 10 by 5 here.
    EXPECT_EQ(frame->GetSize(), before + wxSize(10, 5));
    // A far drag shrinks the frame only down to its minimum size.
    SendMouse(grip, wxEVT_MOTION, wxPoint(-1000, -1000), true);
    EXPECT_EQ(frame->GetSize(), wxSize(200, 150)) << "the frame keeps its minimum size";
    SendMouse(grip, wxEVT_LEFT_UP, wxPoint(-1000, -1000));
    EXPECT_FALSE(grip->HasCapture());
    // After the release, motion no longer resizes anything.
    SendMouse(grip, wxEVT_MOTION, wxPoint(50, 50));
    EXPECT_EQ(frame->GetSize(), wxSize(200, 150)) << "no drag after the release";

    auto* light = new SizeButton(frame, wxID_ANY, frame, 1);
    // Style 1 is 14 by 13, and its top-left pixel has equal red and blue.
    EXPECT_EQ(light->GetSize(), wxSize(14, 13));
    EXPECT_EQ(PixelAt(PaintControl(*light), 0, 0).Red(), PixelAt(PaintControl(*light), 0, 0).Blue());
}

TEST_F(SmallControlsTest, SizerPositionTakesNoRoomAlongItsDirection)
{
    auto* marker = new SizerPosition(frame, wxSize(30, 20), true);
    EXPECT_EQ(marker->GetStoredSize(), wxSize(30, 20));
    // The marker stores 30 by 20, but as a horizontal marker it takes width 0.
    EXPECT_EQ(marker->GetSize(), wxSize(0, 20));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(40, 10);
    row->Add(marker, 0, wxRIGHT, 34);
    frame->SetSizer(row);
    frame->Layout();
    // After the 40-pixel spacer it sits at x = 40, adding no width of its own.
    EXPECT_EQ(marker->GetPosition().x, 40);
}

TEST_F(SmallControlsTest, TopPanelIsAFixedHeightGradient)
{
    auto* panel = new TopPanel(frame, wxID_ANY);
    // The height is fixed at 24 and the panel never takes focus.
    EXPECT_EQ(panel->GetMinSize().y, 24);
    EXPECT_EQ(panel->GetMaxSize().y, 24);
    EXPECT_EQ(panel->GetBackgroundColour(), wxColour(53, 53, 53));
    EXPECT_FALSE(panel->AcceptsFocus());
    panel->SetSize(60, 24);
    const wxImage painted = PaintControl(*panel);
    // The three samples read the top row, the right end and the bottom row of the gradient.
    EXPECT_EQ(PixelAt(painted, 10, 0), wxColour(0x1D, 0x1D, 0x1D));
    EXPECT_EQ(PixelAt(painted, 59, 1), wxColour(0x40, 0x40, 0x40));
    EXPECT_EQ(PixelAt(painted, 30, 23), wxColour(0x2E, 0x2E, 0x2E));
}

} // namespace
