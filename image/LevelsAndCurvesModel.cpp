/*
 * Holds per-channel levels (low and high input and output points, and a gamma) and curve control
 * points, and evaluates the curve as a natural cubic spline. Query x values go through ToUnit into
 * the unit square, where the spline runs over the control points with fixed ends at (0, 0) and (1,
 * 1). FromUnit then maps the result back to output levels.
 */
#include "image/LevelsAndCurvesModel.h"

#include <algorithm>
#include <cmath>

namespace
{

// The gamma squared with the gamma's sign.
float SignedSquare(float gamma)
{
    return gamma * std::fabs(gamma);
}

// Equal low and high give 0.5 instead of dividing by zero.
float UnitOf(float value, float low, float high)
{
    return high == low ? 0.5f : (value - low) / (high - low);
}

struct Knot
{
    double x;
    double y;
};

// Knots sorted by x (then y). Of knots with equal x only the first stays: the spline needs
// distinct x, and the editor keeps them distinct anyway.
std::vector<Knot>
KnotsOf(const std::array<LevelsAndCurvesModel::Pair, LevelsAndCurvesModel::kMaxPoints>& points, int32_t count)
{
    // After sorting and dropping equal x, a point at x = 0 with y above 0 is dropped in favour of
    // (0, 0). A point such as (1, 0.8) is kept, and the end (1, 1) is dropped instead.
    std::vector<Knot> knots{{0.0, 0.0}};
    for (int32_t i = 0; i < count; ++i)
    {
        knots.push_back({points[i].x, points[i].y});
    }
    knots.push_back({1.0, 1.0});
    std::sort(knots.begin(), knots.end(),
              [](const Knot& a, const Knot& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    knots.erase(
        std::unique(knots.begin(), knots.end(), [](const Knot& a, const Knot& b) { return a.x == b.x; }),
        knots.end());
    return knots;
}

// Second derivatives of the natural cubic spline: zero at both ends, the inner ones from the
// tridiagonal system by forward elimination and back substitution.
std::vector<double> SecondDerivatives(const std::vector<Knot>& k)
{
    const size_t n = k.size() - 1;
    std::vector<double> m(n + 1, 0.0);
    // With only two knots the curve is a straight line, and every second derivative is zero.
    if (n < 2)
    {
        return m;
    }
    const size_t inner = n - 1;
    std::vector<double> diagonal(inner), upper(inner), right(inner);
    for (size_t j = 0; j < inner; ++j)
    {
        const double h0 = k[j + 1].x - k[j].x;
        const double h1 = k[j + 2].x - k[j + 1].x;
        diagonal[j] = 2 * (h0 + h1);
        upper[j] = h1;
        right[j] = 6 * ((k[j + 2].y - k[j + 1].y) / h1 - (k[j + 1].y - k[j].y) / h0);
    }
    for (size_t j = 1; j < inner; ++j)
    {
        // Row j's sub-diagonal entry is h_j, the same as row j - 1's upper entry.
        const double factor = upper[j - 1] / diagonal[j - 1];
        diagonal[j] -= factor * upper[j - 1];
        right[j] -= factor * right[j - 1];
    }
    // Three knots (0, 0), (0.5, 0.75), (1, 1) give the single equation 2 m1 = -6, so m1 = -3.
    m[inner] = right[inner - 1] / diagonal[inner - 1];
    for (size_t j = inner - 1; j-- > 0;)
    {
        m[j + 1] = (right[j] - upper[j] * m[j + 2]) / diagonal[j];
    }
    return m;
}

} // namespace

void LevelsAndCurvesModel::Reset()
{
    for (auto& channel : points_)
    {
        channel.fill(Pair{0, 0});
    }
    counts_.fill(0);
    low_.fill(Pair{0, 0});
    // Low (0, 0), high (1, 1) and gamma 0 make ToUnit and FromUnit the identity, since the
    // exponent is 10^0 = 1.
    high_.fill(Pair{1, 1});
    gamma_.fill(0);
}

void LevelsAndCurvesModel::SetCount(int channel, int32_t count)
{
    counts_[channel] = std::clamp(count, 0, kMaxPoints);
}

void LevelsAndCurvesModel::ToUnit(int channel, float x, float y, float* t, float* v) const
{
    // The exponent is 10 raised to the signed gamma squared. Gamma 0.5 gives about 1.78, so unit
    // 0.5 maps to about 0.29; FromUnit uses the reciprocal exponent to undo it.
    const float unit = std::clamp(UnitOf(x, low_[channel].x, high_[channel].x), 0.0f, 1.0f);
    *t = std::pow(unit, std::pow(10.0f, SignedSquare(gamma_[channel])));
    *v = UnitOf(y, low_[channel].y, high_[channel].y);
}

void LevelsAndCurvesModel::FromUnit(int channel, float t, float v, float* x, float* y) const
{
    const Pair& low = low_[channel];
    const Pair& high = high_[channel];
    *x = low.x + (high.x - low.x) * std::pow(t, std::pow(10.0f, -SignedSquare(gamma_[channel])));
    *y = low.y + (high.y - low.y) * v;
}

void LevelsAndCurvesModel::EvaluateCurve(int channel, std::vector<Pair>& queries) const
{
    const std::vector<Knot> k = KnotsOf(points_[channel], counts_[channel]);
    const std::vector<double> m = SecondDerivatives(k);
    const size_t segments = k.size() - 1;
    size_t l = 0;
    for (Pair& query : queries)
    {
        float t = 0, ignored = 0;
        ToUnit(channel, query.x, query.y, &t, &ignored);
        // The segment index only moves forward, so queries must come in ascending x. A smaller x
        // after a larger one is evaluated on the later segment's cubic.
        while (l + 1 < segments && k[l + 1].x < t)
        {
            ++l;
        }
        const double h = k[l + 1].x - k[l].x;
        const double s = t - k[l].x;
        const double b = (k[l + 1].y - k[l].y) / h - (2 * m[l] + m[l + 1]) * h / 6;
        const double c = m[l] / 2;
        const double d = (m[l + 1] - m[l]) / (6 * h);
        const double u = k[l].y + b * s + c * s * s + d * s * s * s;
        float x = 0, y = 0;
        FromUnit(channel, t, static_cast<float>(u), &x, &y);
        // Only y is replaced; the query's x stays as given, and the value from ToUnit is not used.
        query.y = std::clamp(y, 0.0f, 1.0f);
    }
}
