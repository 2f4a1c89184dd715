#pragma once

#include "image/ImageRecord.h"

#include <cstdint>

struct HistogramValue;

// The one-entry table through which the holder of a histogram value releases it.
struct HistogramValueFunctions
{
    void (*release)(HistogramValue* value);
};

// A histogram as it crosses the flat interface: channels arrays of bins doubles each. As computed
// from an image, channel 0 counts the three colour planes together and channels 1 to 3 one plane each,
// every channel normalised to a sum of 1.
struct HistogramValue
{
    int32_t channels;
    int32_t bins;
    double* counts[4];
    const HistogramValueFunctions* functions;
};

// Four channels of 256 fractions of planes 0, 1 and 2; only 24-bit and 48-bit images are counted
// (16-bit samples by their high byte), any other depth gives all-zero channels.
HistogramValue* ComputeHistogram(const _qorImage* image);

// Frees every counts array that is set, then the record; null is ignored.
void ReleaseHistogramValue(HistogramValue* value);

// A new record with four channels, the source's bin count and copies of its arrays; null for null.
HistogramValue* CopyHistogramValue(const HistogramValue* source);
