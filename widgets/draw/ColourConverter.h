#pragma once

#include <cstdint>

#include <wx/gdicmn.h>

// Conversions between a grey image's storage and the three-channel form in which the filter and
// the display work, and of single colours to the display's colours. A layout is given by its size,
// colour-space code (0 RGB, 2 grey; others are not handled and the call does nothing), bytes per
// channel (1, or 2 for native 16-bit words), and the byte steps from pixel to pixel, from row to
// row and from channel to channel.
namespace ColourSpaceCode
{
inline constexpr int Rgb = 0;
inline constexpr int Grey = 2;
} // namespace ColourSpaceCode

class ColourConverter
{
public:
    virtual ~ColourConverter() = default;

    // One colour (the pixel at `data`) to the display's red, green and blue in out[0..2]; grey data
    // with adjacent samples converts as GreyToDisplay.
    virtual void ConvertToDisplay(const wxSize& size, int space, int bytes, int pixelStep, int rowStep,
                                  int channelStep, const void* data, uint8_t* out) = 0;
    // GreyToDisplay, GreyToRGB and RGBToGrey also run on the preview's worker, beside the GUI
    // thread: they must keep no state between calls.
    // Grey samples to packed 8-bit RGB triples.
    virtual void GreyToDisplay(const wxSize& size, int space, int bytes, int pixelStep, int rowStep,
                               int channelStep, const void* data, uint8_t* out) = 0;
    // Grey storage to its three-channel copy.
    virtual void GreyToRGB(const wxSize& size, int space, int greyBytes, int greyPixelStep, int greyRowStep,
                           int greyChannelStep, const void* grey, int copyBytes, int copyPixelStep,
                           int copyRowStep, int copyChannelStep, void* copy) = 0;
    // A three-channel copy back into grey storage: the mean of the three channels.
    virtual void RGBToGrey(const wxSize& size, int space, int copyBytes, int copyPixelStep, int copyRowStep,
                           int copyChannelStep, const void* copy, int greyBytes, int greyPixelStep,
                           int greyRowStep, int greyChannelStep, void* grey) = 0;
};
