/*
 * Scalar helpers for the point and slider arithmetic; they share no state, and EvaluateUserColor
 * calls SetHueMatrix before ApplySaturation on the same matrix.
 */
#include "engine/PointAdjustments.h"

#include <algorithm>
#include <cmath>

double SliderKnee(double v)
{
    // Both knees apply in turn, so the slope is 2 from 30 to 60 and 4 beyond: 45 gives 60 and 70
    // gives 130.
    if (v > 60)
    {
        v = 60 + 2 * (v - 60);
    }
    if (v > 30)
    {
        v = 30 + 2 * (v - 30);
    }
    // The negative side mirrors it: −70 gives −130.
    if (v < -60)
    {
        v = 2 * (v + 60) - 60;
    }
    if (v < -30)
    {
        v = 2 * (v + 30) - 30;
    }
    return v;
}

double SaturationKnee(double v)
{
    // Same scheme: 60 gives 70 and 80 gives 120.
    if (v > 75)
    {
        v = 75 + 2 * (v - 75);
    }
    if (v > 50)
    {
        v = 50 + 2 * (v - 50);
    }
    return v;
}

int32_t WrapHueDegrees(double hue)
{
    if (!std::isfinite(hue))
    {
        return 0;
    }
    // fmod keeps the truncation of hue and brings it below 360 in size before the conversion.
    auto degrees = static_cast<int32_t>(std::fmod(hue, 360.0));
    // Examples: 370 gives 10, 190 gives −170 and −190 gives 170.
    if (degrees >= 180)
    {
        degrees -= 360;
    }
    else if (degrees < -180)
    {
        degrees += 360;
    }
    return degrees;
}

void SetHueMatrix(const std::array<float, 720>& hueWeights, int32_t hue, double matrix[9])
{
    const double a = hueWeights[hue + 360];
    const double p = hueWeights[hue + 480];
    const double q = hueWeights[hue + 240];
    const double rows[9] = {a, p, q, q, a, p, p, q, a};
    for (int i = 0; i < 9; ++i)
    {
        matrix[i] = rows[i];
    }
}

void ApplySaturation(double saturation, double matrix[9])
{
    // Saturation −100 makes s = 0, so every entry becomes 350.
    const double s = SaturationKnee(saturation) + 100;
    for (int i = 0; i < 9; ++i)
    {
        matrix[i] = (matrix[i] - 350) * s * 0.01 + 350;
    }
}

int32_t TruncateToInt32(double value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}
