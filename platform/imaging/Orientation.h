#pragma once

#include <cstdint>

namespace imaging
{

// How a file's stored pixels are turned to be seen upright: the EXIF orientation tag's values.
enum class Orientation : uint8_t
{
    Upright = 1,
    MirroredAcross = 2, // left and right swapped
    UpsideDown = 3,
    MirroredUpDown = 4,
    Transposed = 5, // stored rows are upright columns from the left, top down
    TurnedLeft = 6, // stored rows are upright columns from the right: turned a quarter clockwise to view
    Transversed = 7,
    TurnedRight = 8, // turned a quarter anticlockwise to view
};

// The tag's value; anything outside 1 to 8 counts as upright.
Orientation OrientationFromTag(uint32_t value);

// Whether upright rows are stored columns, so that width and height trade places.
bool SwapsAxes(Orientation orientation);

struct UprightPoint
{
    int32_t x = 0;
    int32_t y = 0;
};

// Where stored pixel (x, y) of a storedWidth × storedHeight frame lies in the upright picture.
UprightPoint UprightOf(Orientation orientation, uint32_t storedWidth, uint32_t storedHeight, uint32_t x,
                       uint32_t y);
// Where upright pixel (x, y) is stored.
UprightPoint StoredOf(Orientation orientation, uint32_t storedWidth, uint32_t storedHeight, uint32_t x,
                      uint32_t y);
// The upright step of one stored pixel to the right.
UprightPoint UprightStep(Orientation orientation);

// Gathers stored row y of an upright picture, rows uprightRowBytes apart, into `row`: what a
// writer encodes to keep the file's own layout under its orientation tag.
void GatherStoredRow(Orientation orientation, const uint8_t* upright, uint64_t uprightRowBytes,
                     uint32_t bytesPerPixel, uint32_t storedWidth, uint32_t storedHeight, uint32_t y,
                     uint8_t* row);

} // namespace imaging
