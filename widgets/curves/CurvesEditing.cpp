/*
 * Turns mouse events on a curves graph into edits of one channel of the levels-and-curves model.
 * EditCurves sends each event to the press, double-click, drag or hover handling. The CurvesGrip
 * it is given carries the grabbed handle or marker from the press through the drags until the
 * button is released. Handle indices follow the order of HandleCentres: 0 is the low point, 1 to
 * count are curve point slots plus one, and count + 1 is the high point. Marker indices are 0 for
 * low, 1 for gamma and 2 for high.
 */
#include "widgets/curves/CurvesEditing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{

using Pair = LevelsAndCurvesModel::Pair;

constexpr float kEdge = 0.02f;    // curve points stay this far from the ends and from each other
constexpr float kMinLevel = 0.2f; // the least distance between the low and the high point

// The three marker boxes, low, gamma and high, are wider than the markers to be easy to grab.
std::array<wxRect, 3> MarkerBoxes(const CurvesGeometry& geometry, const MarkerPlaces& places)
{
    // The boxes start 4 pixels below the graph. Each is 13 pixels square with the marker x in its
    // middle, from x - 6 to x + 6.
    const int top = geometry.Bottom() + 4;
    return {wxRect(places.low - 6, top, 13, 13), wxRect(places.gamma - 6, top, 13, 13),
            wxRect(places.high - 6, top, 13, 13)};
}

// The last handle box containing the position wins: the high point over curve points, a later
// curve point over an earlier one.
int HitHandle(const std::vector<wxPoint>& centres, wxPoint position)
{
    // Each handle box is 2 * kPointHalf + 1 pixels square, centred on the handle.
    const int size = 2 * CurvesGeometry::kPointHalf + 1;
    for (int i = int(centres.size()) - 1; i >= 0; --i)
    {
        const wxPoint& c = centres[size_t(i)];
        if (wxRect(c.x - CurvesGeometry::kPointHalf, c.y - CurvesGeometry::kPointHalf, size, size)
                .Contains(position))
            return i;
    }
    return -1;
}

int HitMarker(const std::array<wxRect, 3>& boxes, wxPoint position)
{
    for (int i = 0; i < 3; ++i)
    {
        if (boxes[size_t(i)].Contains(position))
            return i;
    }
    return -1;
}

// A curve point may sit at x unless that is too near an end or another point; NaN is refused too.
bool PointFits(LevelsAndCurvesModel& model, int channel, float x, int ignoredSlot)
{
    // The test is written as a negation so that a NaN x, which fails both comparisons, is refused.
    if (!(x >= kEdge && x <= 1 - kEdge))
        return false;
    for (int i = 0; i < model.Count(channel); ++i)
    {
        // ignoredSlot keeps a point that is being dragged from colliding with itself. A new point
        // passes -1, so every slot is checked.
        if (i != ignoredSlot && std::fabs(model.Point(channel, i).x - x) < kEdge)
            return false;
    }
    return true;
}

Pair UnitOf(LevelsAndCurvesModel& model, int channel, Pair level)
{
    Pair unit;
    // Converts a position in level coordinates to the channel's unit coordinates through the
    // model.
    model.ToUnit(channel, level.x, level.y, &unit.x, &unit.y);
    return unit;
}

// The last point moves into the removed slot.
void RemovePoint(LevelsAndCurvesModel& model, int channel, int slot)
{
    const int last = model.Count(channel) - 1;
    // When the removed slot is the last one, this copies the point onto itself and the count then
    // drops it. Otherwise the slot order changes.
    model.Point(channel, slot) = model.Point(channel, last);
    model.SetCount(channel, last);
}

// The gamma marker's scale runs between 15 % inside the low and high levels.
void SetGammaAt(LevelsAndCurvesModel& model, int channel, float x)
{
    const Pair low = model.Low(channel);
    const Pair high = model.High(channel);
    const float innerLow = low.x + 0.15f * (high.x - low.x);
    const float innerHigh = high.x - 0.15f * (high.x - low.x);
    const float u = std::min(std::max(x, innerLow), innerHigh);
    // For low.x 0 and high.x 1, the scale runs from 0.15 to 0.85. An x of 0.5 gives gamma 0, 0.85
    // gives 1, and 0.3 gives about -0.57.
    const float gamma = ((u - innerLow) / (innerHigh - innerLow) - 0.5f) * 2;
    // Levels stored equal give no scale.
    if (std::isfinite(gamma))
        model.Gamma(channel) = std::clamp(gamma, -1.0f, 1.0f);
}

void DragLow(LevelsAndCurvesModel& model, int channel, Pair to)
{
    Pair& low = model.Low(channel);
    const Pair high = model.High(channel);
    // The low point stays at least kMinLevel to the left of the high point.
    const float x = std::min(std::max(to.x, 0.0f), high.x - kMinLevel);
    float y = std::clamp(to.y, 0.0f, 1.0f);
    // Too close to the high point's y, the low point is pushed kMinLevel away, on the side it was
    // already on. For example, a high y of 1, a low y of 0 and a target y of 0.9 give 0.8.
    if (std::fabs(y - high.y) < kMinLevel)
        y = high.y > low.y ? high.y - kMinLevel : high.y + kMinLevel;
    low = {x, y};
}

void DragHigh(LevelsAndCurvesModel& model, int channel, Pair to)
{
    const Pair low = model.Low(channel);
    Pair& high = model.High(channel);
    const float x = std::max(std::min(to.x, 1.0f), low.x + kMinLevel);
    float y = std::clamp(to.y, 0.0f, 1.0f);
    // The high point is pushed kMinLevel away from the low point's y, keeping the side it had.
    if (std::fabs(y - low.y) < kMinLevel)
        y = high.y > low.y ? low.y + kMinLevel : low.y - kMinLevel;
    high = {x, y};
}

CurvesReply Press(LevelsAndCurvesModel& model, int channel, CurvesGrip& grip, const CurvesGeometry& geometry,
                  wxPoint position)
{
    // Handles are tested first, so pressing on an existing handle inside the graph grabs it
    // instead of adding a point.
    const int hit = HitHandle(HandleCentres(geometry, model, channel), position);
    if (hit >= 0)
    {
        grip.handle = hit;
        return {1, CurvesToolTip::Clear};
    }
    if (geometry.GraphArea().Contains(position))
    {
        const int count = model.Count(channel);
        const Pair unit = UnitOf(model, channel, geometry.FromPixel(position));
        // No point is added when all kMaxPoints slots are used or the new x lies too near an end
        // or another point.
        if (count >= LevelsAndCurvesModel::kMaxPoints || !PointFits(model, channel, unit.x, -1))
            return {};
        // The new point takes slot count, which is handle count + 1 in grip terms. From now on the
        // high point is count + 2.
        model.Point(channel, count) = unit;
        model.SetCount(channel, count + 1);
        grip.handle = count + 1;
        return {1, CurvesToolTip::Clear};
    }
    // Markers are tested before the rest of the strip, so pressing on a marker grabs it and
    // pressing elsewhere in the strip moves gamma there.
    const int marker = HitMarker(MarkerBoxes(geometry, MarkerPlacesOf(geometry, model, channel)), position);
    if (marker >= 0)
    {
        grip.marker = marker;
        return {1};
    }
    if (geometry.MarkerStrip().Contains(position))
    {
        SetGammaAt(model, channel, geometry.FromPixel(position).x);
        return {1};
    }
    return {};
}

CurvesReply DoubleClick(LevelsAndCurvesModel& model, int channel, const CurvesGeometry& geometry,
                        wxPoint position)
{
    // last is the high point's handle index.
    const int last = model.Count(channel) + 1;
    const int hit = HitHandle(HandleCentres(geometry, model, channel), position);
    Pair& low = model.Low(channel);
    Pair& high = model.High(channel);
    if (hit > 0 && hit < last)
    {
        RemovePoint(model, channel, hit - 1);
    }
    else if (hit == last)
    {
        // After high is reset to (1, 1), low is pulled down where needed so that it stays at least
        // kMinLevel below high in both axes.
        high = {1, 1};
        low.x = std::min(low.x, high.x - kMinLevel);
        low.y = std::min(low.y, high.y - kMinLevel);
    }
    else if (hit == 0)
    {
        // The reset mirrors the high case: low goes to (0, 0) and high rises where needed to stay
        // kMinLevel above it.
        low = {0, 0};
        high.x = std::max(high.x, low.x + kMinLevel);
        high.y = std::max(high.y, low.y + kMinLevel);
    }
    else
    {
        // Double-clicking a marker resets it: low x to 0, gamma to 0, high x to 1.
        switch (HitMarker(MarkerBoxes(geometry, MarkerPlacesOf(geometry, model, channel)), position))
        {
        case 0:
            low.x = 0;
            break;
        case 1:
            model.Gamma(channel) = 0;
            break;
        case 2:
            high.x = 1;
            break;
        default:
            return {};
        }
    }
    return {3};
}

CurvesReply Drag(LevelsAndCurvesModel& model, int channel, CurvesGrip& grip, const CurvesGeometry& geometry,
                 wxPoint position)
{
    const Pair to = geometry.FromPixel(position);
    // The marker update is applied first. A handle update below can then also apply in the same
    // call if the grip holds both.
    switch (grip.marker)
    {
    case 0:
        model.Low(channel).x = std::min(std::max(to.x, 0.0f), model.High(channel).x - kMinLevel);
        break;
    case 1:
        SetGammaAt(model, channel, to.x);
        break;
    case 2:
        model.High(channel).x = std::max(std::min(to.x, 1.0f), model.Low(channel).x + kMinLevel);
        break;
    }
    const int count = model.Count(channel);
    if (grip.handle == 0)
    {
        DragLow(model, channel, to);
    }
    else if (grip.handle == count + 1)
    {
        DragHigh(model, channel, to);
    }
    else if (grip.handle > 0 && grip.handle <= count)
    {
        // A refused move leaves the point where it was.
        const Pair unit = UnitOf(model, channel, to);
        // The point is stored in slot handle - 1.
        if (PointFits(model, channel, unit.x, grip.handle - 1))
            model.Point(channel, grip.handle - 1) = unit;
    }
    else if (grip.marker < 0)
    {
        return {};
    }
    return {2};
}

CurvesToolTip HoverTip(LevelsAndCurvesModel& model, int channel, const CurvesGeometry& geometry,
                       wxPoint position)
{
    // Over a handle or anywhere in the graph the tooltip is cleared. Over a marker it names that
    // marker.
    if (HitHandle(HandleCentres(geometry, model, channel), position) >= 0 ||
        geometry.GraphArea().Contains(position))
        return CurvesToolTip::Clear;
    switch (HitMarker(MarkerBoxes(geometry, MarkerPlacesOf(geometry, model, channel)), position))
    {
    case 0:
        return CurvesToolTip::Low;
    case 1:
        return CurvesToolTip::Gamma;
    case 2:
        return CurvesToolTip::High;
    default:
        return CurvesToolTip::Keep;
    }
}

} // namespace

CurvesReply EditCurves(LevelsAndCurvesModel& model, int channel, CurvesGrip& grip,
                       const CurvesGeometry& geometry, CurvesMouse mouse, wxPoint position)
{
    switch (mouse)
    {
    case CurvesMouse::LeftDown:
        return Press(model, channel, grip, geometry, position);
    case CurvesMouse::LeftUp:
        // Releasing the button drops the grip, so later drags change nothing until the next press.
        grip = {};
        return {0};
    case CurvesMouse::LeftDoubleClick:
        return DoubleClick(model, channel, geometry, position);
    case CurvesMouse::LeftDrag:
        return Drag(model, channel, grip, geometry, position);
    case CurvesMouse::Leave:
        // Leaving the window while a curve point is held removes that point. Held low or high
        // points stay.
        if (grip.handle > 0 && grip.handle <= model.Count(channel))
        {
            RemovePoint(model, channel, grip.handle - 1);
            grip.handle = -1;
            return {0};
        }
        return {};
    case CurvesMouse::EnterButtonUp:
        grip = {};
        // The grip is reset, and the third field of the reply is set to true.
        return {CurvesReply::kNoChange, CurvesToolTip::Keep, true};
    case CurvesMouse::Hover:
        // While a handle is held, hovering leaves the tooltip as it is.
        if (grip.handle >= 0)
            return {};
        return {CurvesReply::kNoChange, HoverTip(model, channel, geometry, position)};
    case CurvesMouse::Other:
        break;
    }
    return {};
}
