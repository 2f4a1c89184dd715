/*
 * Portable row operations of the separable Gaussian, each computed in double and stored as float
 * or 16-bit samples: the horizontal pass, the weighted sum of rows, and the rounding.
 */
#include <algorithm>

#include "engine/prep/GaussianRows.h"

namespace
{
void Horizontal(const float* line, const float* weights, int32_t radius, float* out, int32_t width)
{
    const int32_t taps = 2 * radius + 1;
    for (int32_t j = 0; j < width; ++j)
    {
        double sum = 0.0;
        for (int32_t k = 0; k < taps; ++k)
        {
            // line must hold width + 2 radius values; out[j] is centred on line[j + radius].
            sum += double(weights[k]) * double(line[j + k]);
        }
        out[j] = static_cast<float>(sum);
    }
}

void Accumulate(float* accumulation, const float* row, float weight, int32_t width)
{
    for (int32_t j = 0; j < width; ++j)
    {
        accumulation[j] = static_cast<float>(double(accumulation[j]) + double(weight) * double(row[j]));
    }
}

// Rounds half up.
void ToSamples16(const float* values, uint16_t* out, int32_t width)
{
    for (int32_t j = 0; j < width; ++j)
    {
        // For example, 1.5 gives 2, -0.6 gives 0 and 70000 gives 65535.
        const double rounded = double(values[j]) + 0.5;
        out[j] = static_cast<uint16_t>(rounded < 0.0       ? 0
                                       : rounded > 65535.0 ? 65535
                                                           : static_cast<int32_t>(rounded));
    }
}
} // namespace

const GaussianRowOps kGaussianRowsAnsiC = {Horizontal, Accumulate, ToSamples16};
