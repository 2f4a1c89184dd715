/*
 * Prepares the histogram for the graph in two steps. HistogramVectorsOf copies a record into four
 * int32 vectors once, when it arrives. HistogramBarHeights turns the stored vectors into one bar
 * height per graph column on every paint, summing the three colour vectors for the master channel.
 */
#include "widgets/curves/CurvesHistogram.h"

#include "image/HistogramValue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace
{

constexpr int kBins = 256;
constexpr int kMaxChannels = 4;

int32_t SaturatedCount(double count)
{
    // Negated so that NaN, zero and negatives all give 0; 2.7 gives 2, and 3e9 gives INT32_MAX.
    if (!(count > 0))
        return 0;
    if (count >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(count);
}

// Bins 0..255 of one vector, missing ones 0.
std::array<int64_t, kBins> BinsOf(const CurvesHistograms& histograms, size_t channel)
{
    // int64, so the master channel's sum of three saturated vectors cannot overflow.
    std::array<int64_t, kBins> bins{};
    if (channel < histograms.size())
    {
        const std::vector<int32_t>& source = histograms[channel];
        for (size_t i = 0; i < std::min(source.size(), size_t(kBins)); ++i)
            bins[i] = std::max(source[i], 0);
    }
    return bins;
}

int64_t ClippedMaximum(const std::array<int64_t, kBins>& bins)
{
    int64_t total = 0;
    int64_t maximum = -1;
    for (const int64_t bin : bins)
    {
        total += bin;
        maximum = std::max(maximum, bin);
    }
    // Example: a total of 10000 with a largest bin of 900 (9 %) gives 500. All-zero bins give 0,
    // which tells the caller to draw nothing.
    if (total > 0 && double(maximum) / double(total) > 0.05)
        maximum = int64_t(double(total) * 0.05);
    return maximum;
}

} // namespace

CurvesHistograms HistogramVectorsOf(const HistogramValue& value)
{
    // Always four vectors, so indices 0..3 are valid; channels without counts stay empty.
    CurvesHistograms vectors(kMaxChannels);
    const int channels = std::clamp(value.channels, 0, kMaxChannels);
    const int bins = std::clamp(value.bins, 0, kBins);
    for (int c = 0; c < channels; ++c)
    {
        if (!value.counts[c])
            continue;
        vectors[c].resize(size_t(bins));
        for (int i = 0; i < bins; ++i)
            vectors[c][size_t(i)] = SaturatedCount(value.counts[c][i]);
    }
    return vectors;
}

std::vector<int> HistogramBarHeights(const CurvesHistograms& histograms, int channel,
                                     const CurvesGeometry& geometry)
{
    std::array<int64_t, kBins> bins{};
    if (channel == 0)
    {
        for (size_t c = 0; c < 3; ++c)
        {
            const std::array<int64_t, kBins> one = BinsOf(histograms, c);
            for (int i = 0; i < kBins; ++i)
                bins[i] += one[i];
        }
    }
    else if (channel >= 1 && channel <= 3)
    {
        bins = BinsOf(histograms, size_t(channel - 1));
    }
    // A channel outside 0..3 leaves every bin 0, which gives scale 0 and no bars.
    const int64_t scale = ClippedMaximum(bins);
    const int span = geometry.width - 2;
    if (scale <= 0 || span <= 0)
        return {};

    std::vector<int> heights;
    for (int column = 0; column <= span; ++column)
    {
        // span + 1 columns spread over 256 bins. Width 208 gives 207 columns; column 103 reads bin
        // 103 * 255 / 206 = 127, and column 206 reads bin 255.
        const int bin = column * 255 / span;
        const double height = std::trunc(double(geometry.height) * double(bins[bin]) / double(scale));
        // A bin above the clipped scale draws taller than the graph: bin 900 over scale 500 at
        // height 208 gives 374, which is capped to Bottom(), 213.
        heights.push_back(int(std::min(height, double(geometry.Bottom()))));
    }
    return heights;
}
