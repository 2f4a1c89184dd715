/*
 * Maps pixel coordinates between the stored frame and the upright picture for the eight EXIF
 * orientations. UprightOf holds the core mapping. StoredOf inverts it by picking the inverse
 * orientation and swapping the frame's sides. UprightStep derives the per-pixel step from a 2×2
 * frame. GatherStoredRow combines a start point and that step to walk an upright buffer at a fixed
 * stride.
 */
#include "platform/imaging/Orientation.h"

#include <cstring>

namespace imaging
{

Orientation OrientationFromTag(uint32_t value)
{
    // For example, 0 and 9 both give Upright.
    return value >= 1 && value <= 8 ? static_cast<Orientation>(value) : Orientation::Upright;
}

bool SwapsAxes(Orientation orientation)
{
    // Values 5 to 8 are the transposing ones.
    return static_cast<uint8_t>(orientation) >= 5;
}

UprightPoint UprightOf(Orientation orientation, uint32_t storedWidth, uint32_t storedHeight, uint32_t x,
                       uint32_t y)
{
    const auto sx = static_cast<int32_t>(x);
    const auto sy = static_cast<int32_t>(y);
    // These are distances from the far edges. For example, with width 4 and x 1, right is 2.
    const auto right = static_cast<int32_t>(storedWidth) - 1 - sx;
    const auto bottom = static_cast<int32_t>(storedHeight) - 1 - sy;
    switch (orientation)
    {
    case Orientation::Upright:
        break;
    case Orientation::MirroredAcross:
        return {right, sy};
    case Orientation::UpsideDown:
        return {right, bottom};
    case Orientation::MirroredUpDown:
        return {sx, bottom};
    case Orientation::Transposed:
        return {sy, sx};
    case Orientation::TurnedLeft:
        // For example, stored pixel (0,0) of a 4×3 frame maps to (2,0). That is the rightmost
        // column of the 3-wide upright picture.
        return {bottom, sx};
    case Orientation::Transversed:
        return {bottom, right};
    case Orientation::TurnedRight:
        return {sy, right};
    }
    return {sx, sy};
}

UprightPoint StoredOf(Orientation orientation, uint32_t storedWidth, uint32_t storedHeight, uint32_t x,
                      uint32_t y)
{
    // Each orientation but the two quarter turns is its own inverse; those two undo each other.
    Orientation inverse = orientation;
    if (orientation == Orientation::TurnedLeft)
        inverse = Orientation::TurnedRight;
    else if (orientation == Orientation::TurnedRight)
        inverse = Orientation::TurnedLeft;
    // The upright frame is the inverse mapping's stored frame, so when axes swap its sides are
    // storedHeight × storedWidth.
    return SwapsAxes(orientation) ? UprightOf(inverse, storedHeight, storedWidth, x, y)
                                  : UprightOf(inverse, storedWidth, storedHeight, x, y);
}

UprightPoint UprightStep(Orientation orientation)
{
    // The mapping is affine, so the difference between stored (0,0) and (1,0) is the same at any
    // size. For TurnedLeft it is (1,1) − (1,0) = (0,1), one upright row down.
    const UprightPoint first = UprightOf(orientation, 2, 2, 0, 0);
    const UprightPoint second = UprightOf(orientation, 2, 2, 1, 0);
    return {second.x - first.x, second.y - first.y};
}

void GatherStoredRow(Orientation orientation, const uint8_t* upright, uint64_t uprightRowBytes,
                     uint32_t bytesPerPixel, uint32_t storedWidth, uint32_t storedHeight, uint32_t y,
                     uint8_t* row)
{
    const UprightPoint start = UprightOf(orientation, storedWidth, storedHeight, 0, y);
    const UprightPoint step = UprightStep(orientation);
    // The stride is signed because it can be negative. MirroredAcross steps (−1,0), giving
    // −bytesPerPixel.
    const int64_t stride = int64_t(step.y) * int64_t(uprightRowBytes) + int64_t(step.x) * bytesPerPixel;
    const uint8_t* pixel =
        upright + int64_t(start.y) * int64_t(uprightRowBytes) + int64_t(start.x) * bytesPerPixel;
    for (uint32_t x = 0; x < storedWidth; ++x, pixel += stride)
        std::memcpy(row + uint64_t(x) * bytesPerPixel, pixel, bytesPerPixel);
}

} // namespace imaging
