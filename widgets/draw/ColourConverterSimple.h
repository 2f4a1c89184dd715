/*
 * Declares the converter that does its conversions with plain per-pixel loops: grey samples are
 * copied or averaged, and single RGB colours are drawn through BitmapHelperWin.
 */
#pragma once

#include "widgets/draw/ColourConverter.h"

/* It has no members, so its grey conversions keep no state between calls, as the base requires for
   the preview's worker. */
class ColourConverterSimple : public ColourConverter
{
public:
    void ConvertToDisplay(const wxSize& size, int space, int bytes, int pixelStep, int rowStep,
                          int channelStep, const void* data, uint8_t* out) override;
    void GreyToDisplay(const wxSize& size, int space, int bytes, int pixelStep, int rowStep, int channelStep,
                       const void* data, uint8_t* out) override;
    void GreyToRGB(const wxSize& size, int space, int greyBytes, int greyPixelStep, int greyRowStep,
                   int greyChannelStep, const void* grey, int copyBytes, int copyPixelStep, int copyRowStep,
                   int copyChannelStep, void* copy) override;
    void RGBToGrey(const wxSize& size, int space, int copyBytes, int copyPixelStep, int copyRowStep,
                   int copyChannelStep, const void* copy, int greyBytes, int greyPixelStep, int greyRowStep,
                   int greyChannelStep, void* grey) override;
};
