/*
 * Exercises the skinned button types on a 200×40 panel of one dark colour. Sizes come from skins
 * and icons. Painted images are compared pixel by pixel with an expected image or with the pixels
 * of a known icon. Looks are driven by highlight, toggle, enable and hover. The colour button's
 * tooltip read-out is checked for each colour model. Wherever a button leaves a pixel transparent,
 * the panel colour must show through.
 */
#include <gtest/gtest.h>

#include <set>

#include <wx/panel.h>
#include <wx/sizer.h>

#include "widgets/controls/BigIconicButton.h"
#include "widgets/controls/IconicButton.h"
#include "widgets/controls/IconicColourButton.h"
#include "widgets/controls/TextualButton.h"
#include "widgets/controls/ToolBarButton.h"
#include "widgets/tests/support/GuiTest.h"

namespace
{
// A white square on pure blue, which the skin builder makes transparent.
const char* const whiteSquare[] = {
    "6 6 2 1", "  c #0000FF", "# c #FFFFFF", "      ", " #### ", " #### ", " #### ", " #### ", "      ",
};
// The same square in grey, used as the disabled icon so that its centre differs from the white
// one.
const char* const greySquare[] = {
    "6 6 2 1", "  c #0000FF", "# c #505050", "      ", " #### ", " #### ", " #### ", " #### ", "      ",
};
// A picture with a transparent margin for the icon buttons.
const char* const picture[] = {
    "5 4 3 1", "  c None", "r c #C00000", "g c #00C000", "rrrrr", "rgggr", "rgggr", "rrrrr",
};

// No icon in these tests uses this colour, so reading it means the panel shows through.
const wxColour panelColour(10, 20, 30);

// An 8×8 opaque bitmap of one colour. The toolbar test tells which icon was drawn from its centre
// pixel alone.
wxBitmap Filled(const wxColour& colour)
{
    wxImage image(8, 8);
    image.SetRGB(wxRect(0, 0, 8, 8), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

class ButtonsTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 40));
        panel->SetBackgroundColour(panelColour);
    }

    wxPanel* panel = nullptr;
};

TEST_F(ButtonsTest, TextualButtonKeepsTheSkinHeightInATallSizer)
{
    // Kinds 0 and 2 are both checked. With proportion 1 and wxEXPAND, the button takes the panel's
    // full 200 width, but its height stays 18 instead of 40. Removing the sizer before destroying
    // the button lets the next kind start on a panel with no sizer.
    for (const int kind : {0, 2})
    {
        TextualButton* button = new TextualButton(panel, wxID_ANY, "Apply", "tip", kind);
        wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(button, 1, wxEXPAND);
        panel->SetSizer(sizer);
        panel->Layout();
        EXPECT_EQ(button->GetSize(), wxSize(200, 18)) << kind;
        EXPECT_EQ(button->GetBestSize().y, 18);
        EXPECT_EQ(button->GetToolTipText(), "tip");
        panel->SetSizer(nullptr);
        button->Destroy();
    }
}

TEST_F(ButtonsTest, TextualButtonDrawsCapsAndTheStretchedMiddle)
{
    TextualButton* button = new TextualButton(panel, wxID_ANY, "", "", 0);
    // Index 0 is the skin's first state, the one an idle enabled button paints.
    const ButtonSkin& skin = TextualButtonSkin(0);
    // Narrower than its caps: both caps, overlapping, and nothing of the middle.
    for (const int width : {6, 30})
    {
        button->SetSize(width, 18);
        const int rightX = width - skin.right[0].GetWidth();
        const wxImage expected =
            PaintToImage(wxSize(width, 18),
                         [&](wxDC& dc)
                         {
                             dc.SetBackground(wxBrush(panelColour));
                             dc.Clear();
                             dc.DrawBitmap(skin.left[0], 0, 0, true);
                             dc.DrawBitmap(skin.right[0], rightX, 0, true);
                             // The middle is stretched by repeating the middle image's column 0
                             // across the gap, row by row.
                             for (int x = skin.left[0].GetWidth(); x < rightX; ++x)
                                 for (int y = 0; y < 18; ++y)
                                 {
                                     const wxImage& middle = skin.middle[0];
                                     dc.SetPen(wxPen(wxColour(middle.GetRed(0, y), middle.GetGreen(0, y),
                                                              middle.GetBlue(0, y))));
                                     dc.DrawPoint(x, y);
                                 }
                         });
        // ASSERT stops at the first wrong pixel, so one faulty width does not flood the output.
        const wxImage painted = PaintControl(*button);
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(PixelAt(painted, x, y), PixelAt(expected, x, y)) << width << ": " << x << "," << y;
    }
}

TEST_F(ButtonsTest, TextualButtonTakesANewTextColourOnce)
{
    TextualButton* button = new TextualButton(panel, wxID_ANY, "Apply", "", 0);
    // The setter reports true only when the colour actually changes; setting the same red again
    // gives false.
    EXPECT_TRUE(button->SetForegroundColour(*wxRED));
    EXPECT_FALSE(button->SetForegroundColour(*wxRED));
    EXPECT_EQ(button->GetForegroundColour(), *wxRED);
}

TEST_F(ButtonsTest, IconicButtonWithOnePictureShowsItInEveryLook)
{
    // Only the normal picture is given; the other three pictures are null.
    IconicButton* button = new IconicButton(panel, wxID_ANY, picture, nullptr, nullptr, nullptr, "tip");
    EXPECT_EQ(button->GetSize(), wxSize(5, 4));
    const wxImage normal = PaintControl(*button);
    EXPECT_EQ(PixelAt(normal, 0, 0), panelColour) << "corners blend with the panel";
    EXPECT_EQ(PixelAt(normal, 1, 0), wxColour(0xC0, 0, 0));
    std::set<ButtonVisualState> seen;
    // The loops run all 16 combinations of highlight, toggle, enable and hover. Every one must
    // paint exactly the normal picture. Together they must reach ten distinct visual states.
    for (const bool highlighted : {false, true})
        for (const bool toggled : {false, true})
            for (const bool enabled : {true, false})
                for (const bool hover : {false, true})
                {
                    // The button is re-enabled first, so the pointer event reaches an enabled
                    // button whatever the previous pass left.
                    button->Enable();
                    SendMouse(button, hover ? wxEVT_MOTION : wxEVT_LEAVE_WINDOW, wxPoint(2, 2));
                    button->SetValue(toggled);
                    button->SetHighlighted(highlighted);
                    button->Enable(enabled);
                    seen.insert(button->GetVisualState());
                    const wxImage painted = PaintControl(*button);
                    for (int y = 0; y < 4; ++y)
                        for (int x = 0; x < 5; ++x)
                            ASSERT_EQ(PixelAt(painted, x, y), PixelAt(normal, x, y))
                                << int(button->GetVisualState()) << ": " << x << "," << y;
                }
    EXPECT_EQ(seen.size(), 10u);
}

TEST_F(ButtonsTest, ToolBarButtonShowsTheHighlightedIconOnlyWhileEnabled)
{
    ToolBarButton* button = new ToolBarButton(panel, wxID_ANY, Filled(*wxRED), Filled(*wxGREEN), "tip");
    // The button is 24×18 whatever its 8×8 icons; centre (12, 9) lies inside the drawn icon.
    EXPECT_EQ(button->GetSize(), wxSize(24, 18));
    const wxPoint centre(12, 9);
    EXPECT_EQ(PixelAt(PaintControl(*button), centre.x, centre.y), *wxRED);
    button->SetHighlighted(true);
    EXPECT_EQ(button->GetVisualState(), ButtonVisualState::HighlightedNormal);
    EXPECT_EQ(PixelAt(PaintControl(*button), centre.x, centre.y), *wxGREEN);
    // Once disabled, the highlighted button goes back to the normal red icon. Its corner still
    // shows the panel.
    button->Disable();
    EXPECT_EQ(button->GetVisualState(), ButtonVisualState::HighlightedDisabled);
    const wxImage disabled = PaintControl(*button);
    EXPECT_EQ(PixelAt(disabled, centre.x, centre.y), *wxRED);
    EXPECT_EQ(PixelAt(disabled, 0, 0), panelColour);
}

TEST_F(ButtonsTest, BigIconicButtonFallsBackToItsIconWhenDisabled)
{
    struct Case
    {
        const char* const* disabledIcon;
        wxColour disabledCentre;
    };
    // Without a disabled icon, the disabled button shows its white normal icon. With greySquare it
    // shows grey.
    const Case cases[] = {{nullptr, *wxWHITE}, {greySquare, wxColour(0x50, 0x50, 0x50)}};
    for (const Case& c : cases)
    {
        BigIconicButton* button = new BigIconicButton(panel, wxID_ANY, whiteSquare, c.disabledIcon, "tip", 0);
        // Kind 0 is fixed at 8×27 through its maximum size as well. Kind 1, further down, is 8×39.
        EXPECT_EQ(button->GetSize(), wxSize(8, 27));
        EXPECT_EQ(button->GetMaxSize(), wxSize(8, 27));
        const wxPoint centre(4, 13);
        const wxImage enabled = PaintControl(*button);
        EXPECT_EQ(PixelAt(enabled, centre.x, centre.y), *wxWHITE);
        button->Disable();
        const wxImage disabled = PaintControl(*button);
        EXPECT_EQ(PixelAt(disabled, centre.x, centre.y), c.disabledCentre);
        // The bottom-right pixel lies outside the icon and shows the panel.
        EXPECT_EQ(PixelAt(disabled, 7, 26), panelColour);
        button->Destroy();
    }
    BigIconicButton* tall = new BigIconicButton(panel, wxID_ANY, whiteSquare, nullptr, "", 1);
    EXPECT_EQ(tall->GetSize(), wxSize(8, 39));
}

TEST_F(ButtonsTest, ColourButtonReadsOutItsColour)
{
    IconicColourButton* button = new IconicColourButton(panel, wxID_ANY, wxColour(1, 2, 3));
    // The first read-out comes from the constructor's colour.
    EXPECT_EQ(button->GetToolTipText(), "R1 G2 B3");
    EXPECT_EQ(button->GetSize(), wxSize(36, 17));

    struct Case
    {
        ColourValue value;
        const char* readOut;
    };
    // Each record holds RGB, the model's components and the model. CMYK percentages count down
    // from 255: 0 → 100%, 255 → 0%, 128 → 50% and 64 → 75%. Gray counts up: 128 → 50% and 255 →
    // 100%. A Lab component of −5 reads 65531, that is 65536 − 5. Model 7 is unknown and gives an
    // empty read-out.
    const Case cases[] = {
        {{{10, 20, 30, 0}, {0, 255, 128, 64}, ColourModel::Cmyk}, "C100% M0% Y50% K75% \r\nR10 G20 B30"},
        {{{128, 128, 128, 0}, {128, 0, 0, 0}, ColourModel::Grey}, "Gray 50%"},
        {{{128, 128, 128, 0}, {255, 0, 0, 0}, ColourModel::Grey}, "Gray 100%"},
        {{{1, 2, 3, 0}, {50, -5, 7, 0}, ColourModel::Lab}, "L50 A65531 B7\r\nR1 G2 B3"},
        {{{1, 2, 3, 0}, {4, 5, 6, 0}, ColourModel::Rgb}, "R4 G5 B6"},
        {{{1, 2, 3, 0}, {4, 5, 6, 0}, 7}, ""},
    };
    // With the pointer over the button the tooltip follows each value.
    SendMouse(button, wxEVT_ENTER_WINDOW, wxPoint(5, 5));
    for (const Case& c : cases)
    {
        button->SetValue("", ControlValueType::ColourRecord, &c.value);
        EXPECT_EQ(button->GetToolTipText(), c.readOut);
    }
    // The swatch still shows rgb under an unknown model.
    const wxPoint swatch(18, 8);
    // Model 7 left an empty read-out, but the swatch at (18, 8) still shows the record's RGB.
    EXPECT_EQ(PixelAt(PaintControl(*button), swatch.x, swatch.y), wxColour(1, 2, 3));

    const wxColour red(255, 0, 0);
    button->SetValue("", ControlValueType::Colour, &red);
    EXPECT_EQ(button->GetToolTipText(), "R255 G0 B0");
    EXPECT_EQ(PixelAt(PaintControl(*button), swatch.x, swatch.y), red);
    const int ignored = 4;
    // An Int value is ignored, and the read-out stays as it was.
    button->SetValue("", ControlValueType::Int, &ignored);
    EXPECT_EQ(button->GetToolTipText(), "R255 G0 B0");

    // Away from the button the read-out waits for the pointer to come back.
    SendMouse(button, wxEVT_LEAVE_WINDOW, wxPoint(-1, -1));
    const wxColour blue(0, 0, 255);
    button->SetValue("", ControlValueType::Colour, &blue);
    // Away from the button, the new colour is not read out yet; entering shows it.
    EXPECT_EQ(button->GetToolTipText(), "R255 G0 B0");
    SendMouse(button, wxEVT_ENTER_WINDOW, wxPoint(5, 5));
    EXPECT_EQ(button->GetToolTipText(), "R0 G0 B255");
    // A disabled button takes it at once.
    SendMouse(button, wxEVT_LEAVE_WINDOW, wxPoint(-1, -1));
    button->Disable();
    button->SetValue("", ControlValueType::Colour, &red);
    EXPECT_EQ(button->GetToolTipText(), "R255 G0 B0");
    button->Enable();

    wxColour colour;
    ColourValue record{};
    DynamicControlInterface& control = *button;
    // Through the value interface the colour button only accepts values: reading back fails for
    // both Colour and ColourRecord.
    EXPECT_FALSE(control.GetValue("", ControlValueType::Colour, &colour));
    EXPECT_FALSE(control.GetValue("", ControlValueType::ColourRecord, &record));
}

TEST_F(ButtonsTest, ColourButtonShowsTheNoColourPictureForTheNullColour)
{
    // The null colour shows the no-colour picture, whose light field at (7, 8) is 0xC8 grey.
    // Setting a colour replaces it with that colour.
    IconicColourButton* button = new IconicColourButton(panel, wxID_ANY, wxNullColour);
    // The picture's light field inside the frame.
    EXPECT_EQ(PixelAt(PaintControl(*button), 7, 8), wxColour(0xC8, 0xC8, 0xC8));
    const wxColour blue(0, 0, 255);
    button->SetValue("", ControlValueType::Colour, &blue);
    EXPECT_EQ(PixelAt(PaintControl(*button), 7, 8), blue);
}
} // namespace
