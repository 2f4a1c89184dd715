/*
 * Fits a point's hue, saturation, brightness, red, green, blue and warmth so that
 * EvaluateUserColor carries a sampled colour as close as it can to a picked one, measured by
 * UserColorDistance as the sum of absolute channel differences. SolveUserColor seeds 16 hue-only
 * candidates, then sweeps 8 × 5^6 = 125000 slider combinations, each of which displaces the
 * current worst candidate when it is closer. It then hill-climbs every candidate in unit steps
 * through RefineUserColor and keeps the closest. Contrast is set to 0 first; every other field of
 * the point passes through unchanged.
 */
#include "engine/UserColorSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "engine/PointAdjustments.h"

namespace
{

// The sliders the search moves besides the hue, in the order the refinement tries them.
constexpr float PinxHandle::*kSliders[] = {&PinxHandle::saturation, &PinxHandle::brightness,
                                           &PinxHandle::red,        &PinxHandle::green,
                                           &PinxHandle::blue,       &PinxHandle::warmth};

// Hue angle of a colour in radians, 0 for greys.
double HueAngle(const UserColour& c)
{
    // Examples: red (1, 0, 0) has s = 1 and cosine 1, so angle 0; green (0, 1, 0) has cosine −0.5,
    // so angle 2π/3; blue (0, 0, 1) also has cosine −0.5, but c[1] < c[2] reflects it to 4π/3.
    const double s = (c[0] - c[1]) * (c[0] - c[1]) + (c[1] - c[2]) * (c[0] - c[2]);
    if (s == 0)
    {
        return 0;
    }
    // Rounding can carry the cosine a hair past 1.
    const double cosine = std::clamp(((c[0] - c[1]) + (c[0] - c[2])) / (2 * std::sqrt(s)), -1.0, 1.0);
    const double theta = std::acos(cosine);
    return c[1] < c[2] ? 2 * std::numbers::pi - theta : theta;
}

struct Candidate
{
    PinxHandle values;
    double distance;
};

void SetSearchValues(PinxHandle& values, float hue, float saturation, float brightness, float red,
                     float green, float blue, float warmth)
{
    values.hue = hue;
    values.saturation = saturation;
    values.brightness = brightness;
    values.red = red;
    values.green = green;
    values.blue = blue;
    values.warmth = warmth;
}

size_t WorstCandidate(const std::vector<Candidate>& candidates)
{
    size_t worst = 0;
    // The start of −100 lies below any distance, which is a sum of absolute values; ties keep the
    // lower index.
    double largest = -100;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        if (candidates[i].distance > largest)
        {
            largest = candidates[i].distance;
            worst = i;
        }
    }
    return worst;
}

float WrappedHueStep(float hue, int step)
{
    // Steps past either end wrap to the other end: 179 + 1 gives −180 and −180 − 1 gives 179.
    float next = hue + static_cast<float>(step);
    if (next > 179)
    {
        next = -180;
    }
    else if (next < -180)
    {
        next = 179;
    }
    return next;
}

} // namespace

UserColour EvaluateUserColor(const OrreryTables& tables, const PinxHandle& values, const UserColour& colour)
{
    const double red = SliderKnee(values.red) / 3;
    const double green = SliderKnee(values.green) / 3;
    const double blue = SliderKnee(values.blue) / 3;

    // Turning the hue also changes the apparent brightness; this corrects for it.
    const double theta = HueAngle(colour);
    const double shift = values.hue * 2 * std::numbers::pi / 360;
    // Example: a shift of 120 degrees adds 2π inside the second cosine, so the correction is 0 and
    // only values.brightness is left.
    const double brightness = std::clamp(
        values.brightness + 70 * 0.5 * (std::cos(3 * theta) - std::cos(3 * (theta + shift))), -100.0, 100.0);

    // mean is the brightness plus the average of the three channel offsets, so the three excess
    // values sum to 0.
    const double mean = ((brightness + blue) + (brightness + green) + (brightness + red)) / 3;
    const double excess[3] = {(brightness + red) - mean, (brightness + green) - mean,
                              (brightness + blue) - mean};

    double matrix[9];
    SetHueMatrix(tables.hueWeights, WrapHueDegrees(values.hue), matrix);
    const double contrast = values.contrast < 0 ? values.contrast / 2.0 : values.contrast;
    ApplySaturation(values.saturation - contrast * (values.saturation + 100) * 0.005, matrix);
    const double warmth = values.warmth;
    // At warmth 0 all three factors are 1; at warmth 100 they are 1.25, 0.95 and 0.75.
    const double warmthFactors[3] = {(warmth + 400) * 0.0025, (2000 - warmth) * 0.0005,
                                     (400 - warmth) * 0.0025};
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            matrix[row * 3 + column] *= warmthFactors[row] * ((excess[row] + 100) * 0.01);
        }
        // row * 4 is 0, 4 and 8: the diagonal entries.
        matrix[row * 4] += 0.001024;
    }

    int64_t output[3];
    for (int c = 0; c < 3; ++c)
    {
        const double product =
            matrix[c * 3] * colour[0] + matrix[c * 3 + 1] * colour[1] + matrix[c * 3 + 2] * colour[2];
        // Clamping to 0..65535 before the int64 conversion keeps that conversion defined for any
        // finite product.
        output[c] = static_cast<int64_t>(std::clamp(63.99992455598381 * product, 0.0, 65535.0));
    }

    // Brightness as a power curve whose exponent falls as the brightness rises.
    const int64_t level = static_cast<int64_t>(256 * mean);
    double exponent = 1 - level * static_cast<double>(3.2552085e-05f);
    // Level 0 gives exponent 1; the floor keeps the exponent positive for very bright means.
    if (exponent <= 0.01)
    {
        exponent = 0.01;
    }
    const double scale = (level + 76800) * static_cast<double>(1.9868518e-10f);
    for (int64_t& o : output)
    {
        o = static_cast<int64_t>(65535 * std::pow(scale * o, exponent));
    }
    // Keep the saturation as the brightness moves away from 0.
    const int64_t grey = (output[0] + output[1] + output[2]) / 3;
    UserColour result;
    for (int c = 0; c < 3; ++c)
    {
        // Example: outputs 40000, 30000 and 20000 have grey 30000; at level 25600 each moves twice
        // as far from grey, giving 50000, 30000 and 10000 before scaling to 0..1.
        output[c] += (output[c] - grey) * std::llabs(level) / 25600;
        result[c] = std::clamp(output[c] / 65536.0, 0.0, 1.0);
    }
    return result;
}

double UserColorDistance(const OrreryTables& tables, const PinxHandle& values, const UserColour& sampled,
                         const UserColour& picked)
{
    const UserColour model = EvaluateUserColor(tables, values, sampled);
    return std::fabs(model[0] - picked[0]) + std::fabs(model[1] - picked[1]) +
           std::fabs(model[2] - picked[2]);
}

double RefineUserColor(const OrreryTables& tables, const UserColour& sampled, const UserColour& picked,
                       double distance, PinxHandle& candidate)
{
    // Each of 30 passes tries hue +1, and −1 only when +1 fails, then every slider +1 and −1 while
    // it stays within −100..100. The tolerance halves after any pass with no kept trial, so later
    // passes accept finer gains; candidate changes in place and the last distance is returned.
    double tolerance = 0.01;
    // Keeps a trial value when it beats the best distance by more than the tolerance.
    auto tryValue = [&](float& field, float value)
    {
        const float before = field;
        field = value;
        const double d = UserColorDistance(tables, candidate, sampled, picked);
        if (distance > tolerance + d)
        {
            distance = d;
            return true;
        }
        field = before;
        return false;
    };
    for (int pass = 0; pass < 30; ++pass)
    {
        bool improved = false;
        const float hue = candidate.hue;
        if (tryValue(candidate.hue, WrappedHueStep(hue, 1)) ||
            tryValue(candidate.hue, WrappedHueStep(hue, -1)))
        {
            improved = true;
        }
        for (float PinxHandle::*slider : kSliders)
        {
            float& field = candidate.*slider;
            if (field < 100 && tryValue(field, field + 1))
            {
                improved = true;
            }
            if (field > -100 && tryValue(field, field - 1))
            {
                improved = true;
            }
        }
        if (!improved)
        {
            tolerance /= 2;
        }
    }
    return distance;
}

void SolveUserColor(const OrreryTables& tables, PinxHandle& values, const UserColour& sampled,
                    const UserColour& picked)
{
    values.contrast = 0;
    std::vector<Candidate> candidates;
    for (int k = 0; k < 16; ++k)
    {
        PinxHandle start = values;
        // Seeds have hue −160 to 140 in steps of 20, with every searched slider at 0.
        SetSearchValues(start, static_cast<float>((k - 8) * 20), 0, 0, 0, 0, 0, 0);
        candidates.push_back({start, UserColorDistance(tables, start, sampled, picked)});
    }
    size_t worst = WorstCandidate(candidates);

    // Hue in 8 steps of 40 degrees from -160, outermost; saturation, brightness, red, green, blue
    // and warmth in 5 steps each, warmth innermost: the combination is read as a number in that
    // mixed radix.
    static const float kSteps[] = {-66, -33, 0, 33, 66};
    constexpr int kCombinations = 8 * 5 * 5 * 5 * 5 * 5 * 5;
    PinxHandle trial = values;
    for (int combination = 0; combination < kCombinations; ++combination)
    {
        int rest = combination;
        float sliders[6];
        // Example: combination 0 is hue −160 with every slider at −66; 124999 leaves rest = 7, so
        // hue 120, with every slider at 66.
        for (int slider = 5; slider >= 0; --slider)
        {
            sliders[slider] = kSteps[rest % 5];
            rest /= 5;
        }
        SetSearchValues(trial, static_cast<float>(-160 + 40 * rest), sliders[0], sliders[1], sliders[2],
                        sliders[3], sliders[4], sliders[5]);
        const double d = UserColorDistance(tables, trial, sampled, picked);
        // Only a strictly closer trial replaces the worst, so ties keep the earlier candidate; the
        // worst is found again after each replacement.
        if (d < candidates[worst].distance)
        {
            candidates[worst] = {trial, d};
            worst = WorstCandidate(candidates);
        }
    }

    for (Candidate& candidate : candidates)
    {
        candidate.distance = RefineUserColor(tables, sampled, picked, candidate.distance, candidate.values);
    }
    // On equal distances the earliest candidate wins.
    const auto best =
        std::min_element(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    const PinxHandle& found = best->values;
    // Contrast stays at the 0 set at the start.
    SetSearchValues(values, found.hue, found.saturation, found.brightness, found.red, found.green, found.blue,
                    found.warmth);
}
