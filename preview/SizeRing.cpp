/*
 * Draws a soft ring around a control point. MakeSizeRingTables builds the shade and opacity of
 * each of 64 steps across the ring's width. SizeRingBounds gives the screen square the ring can
 * touch, so a picture of that size can be made. FillSizeRing then fills that picture from its
 * origin.
 */
#include "preview/SizeRing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "widgets/draw/RgbaPixels.h"

SizeRingTables MakeSizeRingTables()
{
    SizeRingTables tables{};
    for (int k = 0; k < 64; ++k)
    {
        // The shade stays at 40 up to step 20, rises linearly to 204 at step 41, then holds; step
        // 31 gives (400 + 2040) / 20 = 122.
        tables.shade[k] = k < 21 ? 40 : k < 41 ? (40 * (41 - k) + 204 * (k - 21)) / 20 : 204;
        // Opacity fades in over steps 0 to 14 (step 14 is 238), stays full through step 48, then
        // fades out to 17 at step 63.
        tables.opacity[k] = k < 15 ? k * 255 / 15 : k < 49 ? 255 : (64 - k) * 255 / 15;
    }
    return tables;
}

namespace
{

double RingWidth(const SizeRingView& view)
{
    // Three screen pixels expressed in image pixels; at zoom 1/2 that is 6.
    return 3.0 * view.zoomDen / view.zoomNum;
}

} // namespace

wxRect SizeRingBounds(const SizeRingView& view)
{
    if (view.zoomNum <= 0 || view.zoomDen <= 0)
        return wxRect();
    const wxRect screen(0, 0, view.visible.width / view.zoomDen * view.zoomNum,
                        view.visible.height / view.zoomDen * view.zoomNum);
    const double reach = view.size + RingWidth(view);
    const double scale = static_cast<double>(view.zoomNum) / view.zoomDen;
    // Screen pixel j shows image x visible.x + j * den / num.
    const int left = static_cast<int>(std::floor((view.position.x - reach - view.visible.x) * scale));
    const int right = static_cast<int>(std::ceil((view.position.x + reach - view.visible.x) * scale));
    const int top = static_cast<int>(std::floor((view.position.y - reach - view.visible.y) * scale));
    const int bottom = static_cast<int>(std::ceil((view.position.y + reach - view.visible.y) * scale));
    const wxRect square(wxPoint(left, top), wxPoint(right, bottom));
    return square.Intersect(screen);
}

void FillSizeRing(const RgbaPixels& target, const wxPoint& origin, const SizeRingView& view,
                  const SizeRingTables& tables)
{
    const double step = static_cast<double>(view.zoomDen) / view.zoomNum;
    const double width = RingWidth(view);
    for (int i = 0; i < target.height; ++i)
    {
        uint8_t* pixel = target.At(0, i);
        // The image y of screen row origin.y + i.
        const double dy = view.visible.y + (origin.y + i) * step - view.position.y;
        for (int j = 0; j < target.width; ++j, pixel += 4)
        {
            const double dx = view.visible.x + (origin.x + j) * step - view.position.x;
            const double distance = std::sqrt(dx * dx + dy * dy);
            // Pixels inside the radius or beyond the outer edge stay transparent.
            if (distance <= view.size || distance >= view.size + width)
            {
                std::memset(pixel, 0, 4);
                continue;
            }
            // k measures how far across the ring the pixel lies; halfway gives 31, and the strict
            // bounds above keep k within 0 to 62.
            const int k = static_cast<int>((distance - view.size) / width * 63);
            // Stored straight: the premultiplied shade * opacity / 255 blends the same.
            const int opacity = tables.opacity[k];
            pixel[0] = pixel[1] = pixel[2] = static_cast<uint8_t>(opacity ? tables.shade[k] : 0);
            pixel[3] = static_cast<uint8_t>(opacity);
        }
    }
}
