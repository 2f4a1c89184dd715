/*
 * Converts pixels by walking buffers with explicit byte steps, reading and writing 1-byte or
 * native 2-byte samples. The grey conversions are plain loops that keep nothing between calls.
 * ConvertToDisplay of an RGB colour draws a one-pixel image through BitmapHelperWin, so it reads
 * the colour contexts that BitmapHelper.cpp keeps for the GUI thread.
 */
#include "widgets/draw/ColourConverterSimple.h"

#include <cstring>

#include "widgets/draw/BitmapHelper.h"
#include "widgets/draw/RgbaPixels.h"
#include "widgets/draw/SkinBitmaps.h"

namespace
{

// memcpy reads a 16-bit word at any alignment. Any byte count other than 2 reads one byte.
unsigned ReadSample(const uint8_t* at, int bytes)
{
    if (bytes == 2)
    {
        uint16_t word;
        std::memcpy(&word, at, 2);
        return word;
    }
    return *at;
}

// The value is cut to 16 or 8 bits, so callers scale it first.
void WriteSample(uint8_t* at, int bytes, unsigned value)
{
    if (bytes == 2)
    {
        const uint16_t word = static_cast<uint16_t>(value);
        std::memcpy(at, &word, 2);
    }
    else
        *at = static_cast<uint8_t>(value);
}

// The most significant byte of a sample.
unsigned ReadByte(const uint8_t* at, int bytes)
{
    // A 16-bit sample 0x1234 gives 0x12.
    return bytes == 2 ? ReadSample(at, 2) >> 8 : *at;
}

// Each row starts at first + y × rowStep and each pixel is pixelStep further. x and y are passed
// on so that callers can address a second buffer laid out differently. The ptrdiff_t product keeps
// large offsets from overflowing int.
template <class PerPixel>
void ForEachPixel(const wxSize& size, const uint8_t* first, int pixelStep, int rowStep, PerPixel perPixel)
{
    for (int y = 0; y < size.y; ++y)
    {
        const uint8_t* pixel = first + static_cast<ptrdiff_t>(y) * rowStep;
        for (int x = 0; x < size.x; ++x, pixel += pixelStep)
            perPixel(x, y, pixel);
    }
}

} // namespace

void ColourConverterSimple::ConvertToDisplay(const wxSize& size, int space, int bytes, int pixelStep,
                                             int rowStep, int channelStep, const void* data, uint8_t* out)
{
    // Grey with adjacent samples is written as packed triples, like GreyToDisplay.
    if (space == ColourSpaceCode::Grey && pixelStep == bytes)
    {
        GreyToDisplay(size, space, bytes, pixelStep, rowStep, channelStep, data, out);
        return;
    }
    // Only RGB with adjacent channels is converted; anything else leaves out unchanged.
    if (space != ColourSpaceCode::Rgb || channelStep != bytes)
        return;
    const auto* pixel = static_cast<const uint8_t*>(data);
    wxImage image(1, 1);
    // 16-bit channels are reduced to their high byte before the colour managed draw.
    image.SetRGB(0, 0, ReadByte(pixel, bytes), ReadByte(pixel + channelStep, bytes),
                 ReadByte(pixel + 2 * channelStep, bytes));
    wxBitmap bitmap = MakeRgbaBitmap(1, 1);
    BitmapHelperWin().Draw(bitmap, image, wxRect(0, 0, 1, 1));
    // The converted pixel's R, G and B bytes are its first three in the toolkit's order.
    AccessRgbaPixels(bitmap, [out](const RgbaPixels& pixels) { std::memcpy(out, pixels.At(0, 0), 3); });
}

void ColourConverterSimple::GreyToDisplay(const wxSize& size, int space, int bytes, int pixelStep,
                                          int rowStep, int, const void* data, uint8_t* out)
{
    if (space != ColourSpaceCode::Grey)
        return;
    ForEachPixel(size, static_cast<const uint8_t*>(data), pixelStep, rowStep,
                 [&](int, int, const uint8_t* pixel)
                 {
                     // out advances 3 bytes per pixel in visiting order, so rows are packed with
                     // no padding.
                     out[0] = out[1] = out[2] = static_cast<uint8_t>(ReadByte(pixel, bytes));
                     out += 3;
                 });
}

void ColourConverterSimple::GreyToRGB(const wxSize& size, int space, int greyBytes, int greyPixelStep,
                                      int greyRowStep, int, const void* grey, int copyBytes,
                                      int copyPixelStep, int copyRowStep, int copyChannelStep, void* copy)
{
    if (space != ColourSpaceCode::Grey)
        return;
    auto* copyData = static_cast<uint8_t*>(copy);
    ForEachPixel(size, static_cast<const uint8_t*>(grey), greyPixelStep, greyRowStep,
                 [&](int x, int y, const uint8_t* pixel)
                 {
                     unsigned value = ReadSample(pixel, greyBytes);
                     // 16 to 8 bits keeps the high byte (0xABCD gives 0xAB), and 8 to 16 bits
                     // shifts it up (0xAB gives 0xAB00). Equal widths copy the value as it is.
                     if (copyBytes == 1 && greyBytes == 2)
                         value >>= 8;
                     else if (copyBytes == 2 && greyBytes == 1)
                         value <<= 8;
                     uint8_t* target = copyData + static_cast<ptrdiff_t>(y) * copyRowStep +
                                       static_cast<ptrdiff_t>(x) * copyPixelStep;
                     for (int c = 0; c < 3; ++c)
                         WriteSample(target + c * copyChannelStep, copyBytes, value);
                 });
}

void ColourConverterSimple::RGBToGrey(const wxSize& size, int space, int copyBytes, int copyPixelStep,
                                      int copyRowStep, int copyChannelStep, const void* copy, int greyBytes,
                                      int greyPixelStep, int greyRowStep, int, void* grey)
{
    if (space != ColourSpaceCode::Grey)
        return;
    auto* greyData = static_cast<uint8_t*>(grey);
    ForEachPixel(size, static_cast<const uint8_t*>(copy), copyPixelStep, copyRowStep,
                 [&](int x, int y, const uint8_t* pixel)
                 {
                     // Sums in unsigned: three 16-bit samples would overflow a word.
                     const bool bytesOut = greyBytes == 1;
                     // The largest sum is 3 × 65535 = 196605.
                     unsigned sum = 0;
                     for (int c = 0; c < 3; ++c)
                         sum += bytesOut ? ReadByte(pixel + c * copyChannelStep, copyBytes)
                                         : ReadSample(pixel + c * copyChannelStep, copyBytes);
                     // An 8-bit copy into 16-bit grey scales the mean up: 10, 20 and 30 sum to 60,
                     // and 60 × 256 / 3 = 5120 = 20 << 8. For 8-bit grey from 16-bit channels the
                     // high bytes are summed: 0x1000, 0x2000 and 0x3000 give 0x60 / 3 = 0x20.
                     const unsigned value = !bytesOut && copyBytes == 1 ? sum * 256 / 3 : sum / 3;
                     WriteSample(greyData + static_cast<ptrdiff_t>(y) * greyRowStep +
                                     static_cast<ptrdiff_t>(x) * greyPixelStep,
                                 greyBytes, value);
                 });
}
