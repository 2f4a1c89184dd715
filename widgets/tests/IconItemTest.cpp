// Text rendered into label bitmaps, and the static label that shows one.

#include "widgets/draw/IconItem.h"

#include "widgets/controls/StaticLayoutText.h"
#include "widgets/tests/support/GuiTest.h"

namespace
{

// Labels use the frame's font, so sizes depend only on the text and the block factors under test.
class IconItemTest : public GuiTest
{
protected:
    // fx and fy default to 5 and 6 and the colour to 53, 53, 53; the other constructor arguments
    // are the same for every label here.
    IconItem Label(const wxString& text, int fx = 5, int fy = 6,
                   const wxColour& colour = wxColour(53, 53, 53))
    {
        return IconItem(text, colour, frame->GetFont(), false, 10.5, 4, fx, fy, false);
    }

    // Two bitmaps count as equal only when they have the same size and every pixel compares equal
    // as BitmapPixel reads it.
    static bool SamePixels(const wxBitmap& a, const wxBitmap& b)
    {
        if (a.GetSize() != b.GetSize())
            return false;
        for (int y = 0; y < a.GetHeight(); ++y)
            for (int x = 0; x < a.GetWidth(); ++x)
                if (!(BitmapPixel(a, x, y) == BitmapPixel(b, x, y)))
                    return false;
        return true;
    }
};

// Empty and all-space text both give a 1 × 1 bitmap whose only pixel is fully transparent.
TEST_F(IconItemTest, TextWithoutInkIsOneTransparentPixel)
{
    for (const wxString text : {"", "   "})
    {
        const wxBitmap bitmap = Label(text).GetBitmap();
        ASSERT_EQ(bitmap.GetSize(), wxSize(1, 1)) << "'" << text << "'";
        EXPECT_EQ(BitmapPixel(bitmap, 0, 0).alpha, 0);
    }
}

TEST_F(IconItemTest, TextIsInkedInItsColourWithCoverageAsAlpha)
{
    const wxBitmap bitmap = Label("Cancel").GetBitmap();
    // 63-pixel text averaged by 6 rows: a little over 10 pixels with the ink cropped.
    EXPECT_GT(bitmap.GetWidth(), 20);
    EXPECT_GE(bitmap.GetHeight(), 7);
    EXPECT_LE(bitmap.GetHeight(), 12);
    // Every pixel with any coverage must carry the label colour exactly, with only alpha varying,
    // and both fully and partly covered pixels must occur.
    int opaque = 0, partial = 0;
    for (int y = 0; y < bitmap.GetHeight(); ++y)
        for (int x = 0; x < bitmap.GetWidth(); ++x)
        {
            const Rgba pixel = BitmapPixel(bitmap, x, y);
            if (pixel.alpha == 0)
                continue;
            EXPECT_EQ(pixel, (Rgba{53, 53, 53, pixel.alpha}));
            (pixel.alpha == 255 ? opaque : partial) += 1;
        }
    EXPECT_GT(opaque, 0);
    EXPECT_GT(partial, 0) << "edges are smooth";
}

// A bitmap taken before SetColour keeps the old colour. Recolouring twice matches recolouring
// once, which matches a label built in the final colour.
TEST_F(IconItemTest, RecolouringKeepsOnlyTheCoverage)
{
    IconItem twice = Label("Yes");
    const wxBitmap handedOut = twice.GetBitmap();
    twice.SetColour(*wxRED);
    EXPECT_TRUE(SamePixels(handedOut, Label("Yes").GetBitmap())) << "a copy handed out keeps its colour";
    twice.SetColour(wxColour(0, 128, 255));
    IconItem once = Label("Yes");
    once.SetColour(wxColour(0, 128, 255));
    EXPECT_TRUE(SamePixels(twice.GetBitmap(), once.GetBitmap()));
    EXPECT_TRUE(SamePixels(once.GetBitmap(), Label("Yes", 5, 6, wxColour(0, 128, 255)).GetBitmap()));
}

TEST_F(IconItemTest, FiveBySixBlocksWidenTheShapeByOnePointTwo)
{
    // With fx equal to fy the shape keeps its proportions. An fx of 5 widens it by 6 / 5 = 1.2,
    // checked to within one pixel, at an unchanged height.
    const wxSize natural = Label("HHHHHHHH", 6, 6).GetBitmap().GetSize();
    const wxSize widened = Label("HHHHHHHH", 5, 6).GetBitmap().GetSize();
    EXPECT_EQ(widened.y, natural.y);
    EXPECT_NEAR(widened.x, natural.x * 1.2, 1.0);
}

TEST_F(IconItemTest, NewTextRendersAgain)
{
    IconItem item = Label("No");
    const int shortWidth = item.GetBitmap().GetWidth();
    item.SetText("Not again");
    EXPECT_GT(item.GetBitmap().GetWidth(), shortWidth);
}

// The label's best size is the bitmap's. Widened by 10 pixels, the extra area shows the frame's
// background, the middle row holds dark text pixels, and the label takes no focus.
TEST_F(IconItemTest, StaticLabelTakesTheBitmapsSizeAndPaintsOnThePanelColour)
{
    frame->SetBackgroundColour(wxColour(233, 233, 233));
    auto* label = new StaticLayoutText(frame, wxID_ANY, "Settings", wxColour(1, 1, 1));
    const IconItem same("Settings", wxColour(1, 1, 1), label->GetFont(), false, 10.5, 4, 5, 6, false);
    EXPECT_EQ(label->GetBestSize(), same.GetBitmap().GetSize());
    label->SetSize(label->GetBestSize() + wxSize(10, 0));
    const wxImage painted = PaintControl(*label);
    EXPECT_EQ(PixelAt(painted, painted.GetWidth() - 1, 0), wxColour(233, 233, 233));
    int dark = 0;
    for (int x = 0; x < painted.GetWidth(); ++x)
        dark += painted.GetRed(x, painted.GetHeight() / 2) < 100;
    EXPECT_GT(dark, 0);
    EXPECT_FALSE(label->AcceptsFocus());
}

} // namespace
