// Bitmaps written through raw access and shown: their drawing form made ahead, or kept alone.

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

// The drawing form alone shows what the buffer held, and raw access to it works on.
TEST_F(PreparedBitmap, TheDrawingFormAloneKeepsThePixels)
{
    const Rgba opaque{30, 60, 90, 255}, half{200, 100, 50, 128}, later{1, 2, 3, 255};
    for (const Rgba colour : {opaque, half})
        for (const bool prepared : {false, true})
        {
            wxBitmap bitmap = MakeRgbaBitmap(5, 3);
            Fill(bitmap, colour);
            if (prepared)
                PrepareForDrawing(bitmap);
            KeepOnlyDrawingForm(bitmap);
            const Rgba pixel = BitmapPixel(bitmap, 4, 2);
            // The drawing form is premultiplied: a translucent colour comes back within a step.
            EXPECT_NEAR(pixel.red, colour.red, 1) << prepared;
            EXPECT_NEAR(pixel.green, colour.green, 1) << prepared;
            EXPECT_NEAR(pixel.blue, colour.blue, 1) << prepared;
            EXPECT_EQ(pixel.alpha, colour.alpha) << prepared;

            KeepOnlyDrawingForm(bitmap);
            Fill(bitmap, later);
            wxBitmap shown(5, 3, 32);
            {
                wxMemoryDC dc(shown);
                dc.DrawBitmap(bitmap, 0, 0, false);
            }
            EXPECT_EQ(BitmapPixel(shown, 2, 1), later) << prepared;
        }
}

} // namespace
