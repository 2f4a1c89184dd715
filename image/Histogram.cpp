/*
 * Builds a four-channel, 256-bin histogram of an image's first three planes and hands it across
 * the flat interface with its release function; it can also make a deep copy. ComputeHistogram
 * allocates zeroed arrays and counts samples with a cursor chosen by depth. It then normalises
 * each channel so that its bins sum to 1.
 */
#include "image/HistogramValue.h"

#include "image/ImageRecord.h"
#include "image/PixelCursors.h"

#include <algorithm>

namespace
{

constexpr int32_t histogramChannels = 4;
constexpr int32_t histogramBins = 256;

const HistogramValueFunctions histogramFunctions{ReleaseHistogramValue};

HistogramValue* NewHistogramValue(int32_t bins)
{
    auto* value = new HistogramValue{histogramChannels, bins, {}, &histogramFunctions};
    for (double*& counts : value->counts)
        counts = new double[bins]();
    return value;
}

template <typename Cursor> void CountSamples(const _qorImage* image, HistogramValue* value)
{
    // 16-bit samples are binned by their high byte, so 0x1234 lands in bin 0x12; 8-bit samples are
    // their own bin.
    constexpr int32_t shift = Cursor::sampleSize == 2 ? 8 : 0;
    Cursor cursor;
    const qorRect all{0, 0, image->width, image->height};
    cursor.Begin(image, &all);
    for (int32_t y = 0; y < image->height; ++y)
    {
        cursor.MoveTo(0, y);
        for (int32_t x = 0; x < image->width; ++x)
        {
            for (int32_t plane = 0; plane < 3; ++plane)
            {
                const int32_t bin = cursor.Get(plane) >> shift;
                // Channel 0 gets three counts per pixel, one for each plane.
                value->counts[0][bin] += 1.0;
                value->counts[plane + 1][bin] += 1.0;
            }
            cursor.Advance();
        }
    }
    cursor.End();
}

void Normalise(double* counts, int32_t bins)
{
    double sum = 0.0;
    for (int32_t bin = 0; bin < bins; ++bin)
        sum += counts[bin];
    // An empty channel stays all zero instead of dividing by zero. Every channel is empty for a
    // depth other than 24 or 48 bits.
    if (sum == 0.0)
        return;
    const double scale = 1.0 / sum;
    for (int32_t bin = 0; bin < bins; ++bin)
        counts[bin] *= scale;
}

} // namespace

HistogramValue* ComputeHistogram(const _qorImage* image)
{
    HistogramValue* value = NewHistogramValue(histogramBins);
    if (image->bitsPerPixel == 48)
        CountSamples<PixelCursor3x16Ansi>(image, value);
    else if (image->bitsPerPixel == 24)
        CountSamples<PixelCursor3x8Ansi>(image, value);
    for (double* counts : value->counts)
        Normalise(counts, histogramBins);
    return value;
}

void ReleaseHistogramValue(HistogramValue* value)
{
    if (!value)
        return;
    for (double* counts : value->counts)
        delete[] counts;
    delete value;
}

HistogramValue* CopyHistogramValue(const HistogramValue* source)
{
    if (!source)
        return nullptr;
    auto* copy = new HistogramValue{histogramChannels, source->bins, {}, &histogramFunctions};
    for (int32_t channel = 0; channel < histogramChannels; ++channel)
        if (source->counts[channel])
        {
            copy->counts[channel] = new double[source->bins];
            std::copy_n(source->counts[channel], source->bins, copy->counts[channel]);
        }
    return copy;
}
