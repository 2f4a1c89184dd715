// Bitmaps written through raw access and shown, their drawing form made ahead.

#include "widgets/draw/PreparedBitmap.h"

#include "widgets/draw/RgbaPixels.h"
#include "widgets/draw/SkinBitmaps.h"
#include "widgets/tests/support/GuiTest.h"

#include <wx/dcmemory.h>

namespace
{

using PreparedBitmap = GuiTest;

void Fill(wxBitmap& bitmap, Rgba colour)
{
    AccessRgbaPixels(bitmap,
                     [&](const RgbaPixels& pixels)
                     {
                         for (int y = 0; y < pixels.height; ++y)
                             for (int x = 0; x < pixels.width; ++x)
                             {
                                 uint8_t* p = pixels.At(x, y);
                                 p[0] = colour.red, p[1] = colour.green, p[2] = colour.blue,
                                 p[3] = colour.alpha;
                             }
                     });
}

// A bitmap's drawing form made ahead shows its pixels, and raw writes after it show too.
TEST_F(PreparedBitmap, TheDrawingFormMadeAheadShowsThePixelsAndLaterWrites)
{
    const Rgba opaque{30, 60, 90, 255}, half{200, 100, 50, 128}, later{1, 2, 3, 255};
    const auto shown = [](const wxBitmap& bitmap)
    {
        wxBitmap target(5, 3, 32);
        {
            wxMemoryDC dc(target);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            dc.DrawBitmap(bitmap, 0, 0, false);
        }
        return BitmapPixel(target, 4, 2);
    };
    for (const Rgba colour : {opaque, half})
    {
        wxBitmap bitmap = MakeRgbaBitmap(5, 3);
        Fill(bitmap, colour);
        PrepareForDrawing(bitmap);
        // Drawn over black: a translucent colour shows scaled by its alpha, within a step.
        const Rgba pixel = shown(bitmap);
        EXPECT_NEAR(pixel.red, colour.red * colour.alpha / 255, 1) << int(colour.alpha);
        EXPECT_NEAR(pixel.green, colour.green * colour.alpha / 255, 1) << int(colour.alpha);
        EXPECT_NEAR(pixel.blue, colour.blue * colour.alpha / 255, 1) << int(colour.alpha);

        Fill(bitmap, later);
        EXPECT_EQ(shown(bitmap), later) << int(colour.alpha);
    }
}

} // namespace
