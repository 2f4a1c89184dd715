/*
 * Forwards each engine request for host image work to the matching entry of the processing suite,
 * which is fetched from the host record at every call, and returns that entry's answer unchanged.
 * None of these entries receives the record itself. CopyRectInPlace is the only method that does
 * more than forward: it derives the destination point and then goes through CopyRect.
 */
#include "engine/HostImageProcessing.h"

_qorImage* HostImageProcessing::CreateImage(int32_t width, int32_t height, int32_t colourType,
                                            int32_t bitsPerPixel, const qorRect* area) const
{
    // Width, height, colour type, bit depth and area go to the suite untouched, with no checks on
    // their values here. The returned pointer, null included, comes back as is.
    return record_->processingSuite->createimage(width, height, colourType, bitsPerPixel, area);
}

int32_t HostImageProcessing::ProcessingEntry2() const
{
    return record_->processingSuite->entry2();
}

int32_t HostImageProcessing::ProcessingEntry3() const
{
    return record_->processingSuite->entry3();
}

int32_t HostImageProcessing::HighPass() const
{
    return record_->processingSuite->highpass();
}

int32_t HostImageProcessing::Median() const
{
    return record_->processingSuite->median();
}

_qorImage* HostImageProcessing::CreateImageLike(const _qorImage* model, const qorRect* area) const
{
    return record_->processingSuite->createimagelike(model, area);
}

int32_t HostImageProcessing::MeanColor(const _qorImage* image, const int32_t* centre, double radius,
                                       double* colour) const
{
    return record_->processingSuite->meancolor(image, centre, radius, colour);
}

int32_t HostImageProcessing::Mixer() const
{
    return record_->processingSuite->mixer();
}

HistogramValue* HostImageProcessing::Histogram(const _qorImage* image) const
{
    return record_->processingSuite->histogram(image);
}

int32_t HostImageProcessing::Rotate() const
{
    return record_->processingSuite->rotate();
}

int32_t HostImageProcessing::Scale() const
{
    return record_->processingSuite->scale();
}

int32_t HostImageProcessing::Flip() const
{
    return record_->processingSuite->flip();
}

int32_t HostImageProcessing::RotationFilterBounds() const
{
    return record_->processingSuite->rotationfilterbnds();
}

int32_t HostImageProcessing::ScalingFilterBounds() const
{
    return record_->processingSuite->scalingfilterbnds();
}

int32_t HostImageProcessing::FlippingFilterBounds() const
{
    return record_->processingSuite->flippingfilterbnds();
}

int32_t HostImageProcessing::CopyRect(const _qorImage* source, _qorImage* destination, const qorRect* area,
                                      const int32_t* at, int32_t channelMask) const
{
    return record_->processingSuite->copyrect(source, destination, area, at, channelMask);
}

int32_t HostImageProcessing::CopyRectInPlace(const _qorImage* source, _qorImage* destination,
                                             const qorRect* area, int32_t channelMask) const
{
    // The corner is copied from the area into a local pair, so a rectangle at (10, 20) lands at
    // (10, 20) in the destination. The pair lives only for the CopyRect call.
    const int32_t corner[2] = {area->x, area->y};
    return CopyRect(source, destination, area, corner, channelMask);
}

void HostImageProcessing::FreeImage(_qorImage* image) const
{
    // This is the only forwarder with no result, so the engine cannot learn from it whether the
    // host freed the image.
    record_->processingSuite->freeimage(image);
}

int32_t HostImageProcessing::LchHistogram() const
{
    return record_->processingSuite->lchhistogram();
}
