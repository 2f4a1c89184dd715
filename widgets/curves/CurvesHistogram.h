#pragma once

#include "widgets/curves/CurvesGeometry.h"

#include <cstdint>
#include <vector>

struct HistogramValue;

// The histograms behind the curve: vector 0 red, 1 green, 2 blue (a fourth is kept, never drawn).
using CurvesHistograms = std::vector<std::vector<int32_t>>;

// At most four channels and 256 bins of the record; counts truncated and saturated to int32,
// NaN and negatives as 0. Missing arrays give empty vectors.
CurvesHistograms HistogramVectorsOf(const HistogramValue& value);

// The bar heights of the graph's columns left + 1 .. right - 1 for the edited channel (0 draws the
// sum of the three vectors). Each scale is the largest bin, cut to 5 % of its total when it is
// higher, so that one dominant bin does not flatten the rest; such a bin draws taller than the
// graph, up to the top of the control. Missing bins count as 0; empty when there is nothing to draw.
std::vector<int> HistogramBarHeights(const CurvesHistograms& histograms, int channel,
                                     const CurvesGeometry& geometry);
