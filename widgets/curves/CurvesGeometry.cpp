/*
 * Maps the model's level space to client pixels and back, and derives from it what the painter
 * places: the level markers, the gamma ticks and the handle centres. All pixel places go through
 * ToPixel, so they share its rounding and clamping.
 */
#include "widgets/curves/CurvesGeometry.h"

#include <algorithm>
#include <cmath>

namespace
{

// NaN goes to the low end.
int ClampedPixel(double value, int low, int high)
{
    // Written as a negated comparison because every comparison with NaN is false, so NaN fails
    // this test.
    if (!(value >= low))
        return low;
    if (value > high)
        return high;
    return static_cast<int>(value);
}

} // namespace

wxPoint CurvesGeometry::ToPixel(float x, float y) const
{
    const wxSize size = ControlSize();
    // Rounds half up and flips y. With the default 208 x 208 graph and 5 px margins, x 0.5 gives 5
    // + 104 = 109, and y 0 gives row 213, the graph's bottom.
    const double px = marginX + std::trunc(double(width) * x + 0.5);
    const double py = marginY + height + std::trunc(0.5 - double(height) * y);
    return {ClampedPixel(px, 0, size.x - 1), ClampedPixel(py, 0, size.y - 1)};
}

LevelsAndCurvesModel::Pair CurvesGeometry::FromPixel(wxPoint pixel) const
{
    // No rounding or clamping here: pixel (109, 5) gives (0.5, 1), and pixels outside the graph
    // give values outside 0..1.
    return {float(pixel.x - marginX) / float(width), 1.0f - float(pixel.y - marginY) / float(height)};
}

MarkerPlaces MarkerPlacesOf(const CurvesGeometry& geometry, LevelsAndCurvesModel& model, int channel)
{
    MarkerPlaces places{};
    places.low = geometry.ToPixel(model.Low(channel)).x;
    places.high = geometry.ToPixel(model.High(channel)).x;
    const double distance = places.high - places.low;
    // Example: low 5 and high 213 give distance 208, innerLow trunc(5 + 31.2 + 0.5) = 36 and
    // innerHigh trunc(213 - 31.2 + 0.5) = 182.
    places.innerLow = int(std::trunc(places.low + 0.15 * distance + 0.5));
    places.innerHigh = int(std::trunc(places.high - 0.15 * distance + 0.5));
    const double gamma = model.Gamma(channel);
    // Gamma -1..1 spans innerLow..innerHigh, so gamma 0 in the example above lands at 36 + 73 =
    // 109.
    places.gamma =
        ClampedPixel(std::trunc((gamma + 1) / 2 * (places.innerHigh - places.innerLow) + places.innerLow), 0,
                     geometry.ControlSize().x - 1);
    return places;
}

std::vector<int> GammaTicks(const MarkerPlaces& places)
{
    std::vector<int> ticks;
    for (int n = 1; n <= 10; ++n)
    {
        // n = 1 pushes the centre twice, since log10 1 = 0, and n = 10 gives the two ends, so the
        // twenty entries hold nineteen places.
        for (const double a : {std::log10(double(n)), -std::log10(double(n))})
            ticks.push_back(
                int(std::trunc(places.innerLow + (a + 1) / 2 * (places.innerHigh - places.innerLow))));
    }
    return ticks;
}

std::vector<wxPoint> HandleCentres(const CurvesGeometry& geometry, LevelsAndCurvesModel& model, int channel)
{
    // Low and high are placed straight from their levels, while curve points go from unit to level
    // space first.
    std::vector<wxPoint> centres{geometry.ToPixel(model.Low(channel))};
    for (int i = 0; i < model.Count(channel); ++i)
    {
        const LevelsAndCurvesModel::Pair point = model.Point(channel, i);
        LevelsAndCurvesModel::Pair level;
        model.FromUnit(channel, point.x, point.y, &level.x, &level.y);
        const wxPoint pixel = geometry.ToPixel(level);
        centres.emplace_back(std::clamp(pixel.x, geometry.Left(), geometry.Right()),
                             std::clamp(pixel.y, geometry.Top(), geometry.Bottom()));
    }
    centres.push_back(geometry.ToPixel(model.High(channel)));
    return centres;
}
