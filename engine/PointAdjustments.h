#pragma once

#include <array>
#include <cstdint>

// Arithmetic shared by the reading of the control points, the global sliders and the user-colour
// model: slider knees, the hue rotation matrix and the pull of saturation towards grey.

// Steeper response beyond 30 and 60 slider units; used for red, green and blue.
double SliderKnee(double value);
// Steeper response beyond 50 and 75 for positive saturation; negative values pass unchanged.
double SaturationKnee(double value);

// A hue shift in whole degrees wrapped into -180..179, so that every index of the hue weight table
// stays inside it. Values that are not finite count as 0.
int32_t WrapHueDegrees(double hue);

// Rows [a, p, q], [q, a, p], [p, q, a] with a, p, q the hue weights at h + 360, h + 480, h + 240.
void SetHueMatrix(const std::array<float, 720>& hueWeights, int32_t hue, double matrix[9]);

// S = SaturationKnee(s') + 100; every entry moves towards 350 as (e - 350) S / 100 + 350.
void ApplySaturation(double saturation, double matrix[9]);

// Truncation toward zero of a value read from the host, kept inside int32 (NaN gives 0), so that
// a stray stored value cannot make the conversion undefined.
int32_t TruncateToInt32(double value);
