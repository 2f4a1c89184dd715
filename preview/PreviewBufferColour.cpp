// The block's display cache and working copy, converted by the widget library's converter.
#include "image/ImageMode.h"
#include "preview/PreviewBuffer.h"
#include "widgets/draw/ColourConverter.h"

// A block already in RGB needs no cache. Otherwise three bytes are allocated per scaled pixel, so
// 256 by 128 gives 98,304 bytes. The nothrow allocation leaves rgbCache_ empty on failure, and
// UpdateRGBCache then does nothing.
void PreviewBuffer::EnableRGBCache(ColourConverter* converter)
{
    if (colourSpace_ == ColourSpace::RGB)
        return;
    rgbCache_.reset(new (std::nothrow) uint8_t[size_t(3) * scaledRect_.width * scaledRect_.height]);
    rgbConverter_ = converter;
}

void PreviewBuffer::UpdateRGBCache()
{
    if (rgbConverter_ == nullptr || !rgbCache_ || pixels_ == nullptr)
        return;
    rgbConverter_->GreyToDisplay(scaledRect_.GetSize(), colourSpace_, bytesPerChannel_, pixelStride_,
                                 rowStride_, planeStride_, pixels_, rgbCache_.get());
}

void PreviewBuffer::UpdateWorkingCopy()
{
    // Comparing generation_ with workingGeneration_ limits the conversion to once per change of
    // the pixels.
    if (workingPixels_ == nullptr || workingGeneration_ == generation_)
        return;
    if (workingColourSpace_ == ColourSpace::RGB && workingConverter_ != nullptr && pixels_ != nullptr)
        workingConverter_->GreyToRGB(scaledRect_.GetSize(), colourSpace_, bytesPerChannel_, pixelStride_,
                                     rowStride_, planeStride_, pixels_, workingBytesPerChannel_,
                                     workingPixelStride_, workingRowStride_, workingPlaneStride_,
                                     workingPixels_);
    // The generation is recorded even when nothing was converted, so a non-RGB working copy is not
    // retried until the generation moves.
    workingGeneration_ = generation_;
}

void PreviewBuffer::UpdateFromWorkingCopy()
{
    // This reverses UpdateWorkingCopy: the RGB working copy is converted back into the block's own
    // layout and sample width.
    if (workingPixels_ == nullptr || workingColourSpace_ != ColourSpace::RGB ||
        workingConverter_ == nullptr || pixels_ == nullptr)
        return;
    workingConverter_->RGBToGrey(scaledRect_.GetSize(), colourSpace_, workingBytesPerChannel_,
                                 workingPixelStride_, workingRowStride_, workingPlaneStride_, workingPixels_,
                                 bytesPerChannel_, pixelStride_, rowStride_, planeStride_, pixels_);
}
