#pragma once

#include <cstdint>

#include "engine/interface/RirInterface.h"

// The host's processing suite, one forwarder per entry: images the host makes, measures, copies
// and frees for the engine. Its entries take no host record; the suite is looked up at each call,
// as the rest of the proxy does.
class HostImageProcessing
{
public:
    explicit HostImageProcessing(RIRHostRecord* record) : record_(record) {}

    _qorImage* CreateImage(int32_t width, int32_t height, int32_t colourType, int32_t bitsPerPixel,
                           const qorRect* area) const;
    int32_t ProcessingEntry2() const;
    int32_t ProcessingEntry3() const;
    int32_t HighPass() const;
    int32_t Median() const;
    _qorImage* CreateImageLike(const _qorImage* model, const qorRect* area) const;
    int32_t MeanColor(const _qorImage* image, const int32_t* centre, double radius, double* colour) const;
    int32_t Mixer() const;
    HistogramValue* Histogram(const _qorImage* image) const;
    int32_t Rotate() const;
    int32_t Scale() const;
    int32_t Flip() const;
    int32_t RotationFilterBounds() const;
    int32_t ScalingFilterBounds() const;
    int32_t FlippingFilterBounds() const;
    int32_t CopyRect(const _qorImage* source, _qorImage* destination, const qorRect* area, const int32_t* at,
                     int32_t channelMask) const;
    // The destination point is the rectangle's own corner.
    int32_t CopyRectInPlace(const _qorImage* source, _qorImage* destination, const qorRect* area,
                            int32_t channelMask) const;
    void FreeImage(_qorImage* image) const;
    int32_t LchHistogram() const;

private:
    RIRHostRecord* record_;
};
