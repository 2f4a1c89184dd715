#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class wxBitmap;

// 32-bit pixels as the toolkit keeps them on GTK: R, G, B, A bytes with straight (not premultiplied)
// colour. Skins and text bitmaps describe premultiplied values; they are stored straight so that the
// screen shows the same blend.
struct RgbaPixels
{
    uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    ptrdiff_t stride = 0; // bytes from one row to the next

    uint8_t* At(int x, int y) const { return data + y * stride + x * 4; }
};

// Three bytes R, G, B per pixel, as in a toolkit image or an XPM read into one.
struct RgbPixels
{
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    ptrdiff_t stride = 0;

    const uint8_t* At(int x, int y) const { return data + y * stride + x * 3; }
};

// The straight colour of a premultiplied one: what shows the premultiplied value when blended.
inline uint8_t Unpremultiply(int premultiplied, int alpha)
{
    if (alpha <= 0)
        return 0;
    const int value = premultiplied * 255 / alpha;
    return static_cast<uint8_t>(value > 255 ? 255 : value);
}

// Hands the bitmap's pixels to `use`; false (and `use` not called) when the toolkit gives no raw
// access to them.
bool AccessRgbaPixels(wxBitmap& bitmap, const std::function<void(const RgbaPixels&)>& use);
