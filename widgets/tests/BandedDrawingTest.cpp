// A bitmap drawn band by band: each band stages under 1 MiB, and together they draw exactly the part
// shown.

#include "widgets/draw/BandedDrawing.h"

#include "widgets/tests/support/GuiTest.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

namespace
{

using BandedDrawing = GuiTest;

TEST_F(BandedDrawing, BandsStageUnderOneMebibyte)
{
    // BandRows gives the largest row count whose 4-byte pixels stay under 1 MiB. For width 1000
    // that is 262 rows: 262 × 4000 = 1,048,000 is below 1,048,576, while 263 rows would reach
    // 1,052,000.
    for (const int width : {1, 857, 1000, 6000})
    {
        const int rows = BandRows(width);
        EXPECT_LT(rows * width * 4, 1 << 20) << width;
        EXPECT_GE((rows + 1) * width * 4, 1 << 20) << width;
    }
    // Even when one row alone is 4 MiB, a band still holds one row.
    EXPECT_EQ(BandRows(1 << 20), 1) << "a row wider than a band is a band";
}

TEST_F(BandedDrawing, DrawsExactlyThePartShown)
{
    // Red and green are the low bytes of x and y, and blue encodes x/256 and y/256. Together they
    // make every pixel of the 1000×700 image a distinct colour, so any shifted or repeated band
    // shows up.
    wxImage pattern(1000, 700, false);
    for (int y = 0; y < pattern.GetHeight(); ++y)
        for (int x = 0; x < pattern.GetWidth(); ++x)
            pattern.SetRGB(x, y, uint8_t(x), uint8_t(y), uint8_t(x / 256 + y / 256 * 4));
    const wxBitmap bitmap(pattern);
    const wxPoint origin(3, 2);
    const wxRect shown(10, 5, 990, 690);
    // Width 990 gives 264 rows per band, since 264 × 3960 = 1,045,440 bytes. The 690 rows then
    // split into bands of 264, 264 and 162.
    ASSERT_GT(shown.height, 2 * BandRows(shown.width)) << "three bands, the last one short";

    wxBitmap target(1010, 710, 24);
    {
        wxMemoryDC dc(target);
        // This background colour marks the pixels outside shown, which must stay untouched.
        dc.SetBackground(wxBrush(wxColour(1, 2, 250)));
        dc.Clear();
        DrawBitmapInBands(dc, bitmap, origin, shown);
    }
    const wxImage drawn = target.ConvertToImage();
    int wrong = 0;
    for (int y = 0; y < drawn.GetHeight(); ++y)
        for (int x = 0; x < drawn.GetWidth(); ++x)
        {
            const bool inside = shown.Contains(x, y);
            // The bitmap's top-left lands at origin, so target pixel (x, y) must show pattern
            // pixel (x − 3, y − 2).
            const int px = x - origin.x, py = y - origin.y;
            const wxColour expected =
                inside ? wxColour(pattern.GetRed(px, py), pattern.GetGreen(px, py), pattern.GetBlue(px, py))
                       : wxColour(1, 2, 250);
            const wxColour actual(drawn.GetRed(x, y), drawn.GetGreen(x, y), drawn.GetBlue(x, y));
            // Every mismatch is counted, but only the first five are reported.
            if (actual != expected && ++wrong <= 5)
                ADD_FAILURE() << "at " << x << "," << y << (inside ? " inside" : " outside");
        }
    EXPECT_EQ(wrong, 0);
}

} // namespace
