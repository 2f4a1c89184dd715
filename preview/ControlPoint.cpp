/*
 * Keeps a point's values per adjustment with bounds-checked access, its size in image pixels
 * against a largest size, and the colour sampled under it.
 */
#include "preview/ControlPoint.h"

double ControlPoint::GetValue(int index) const
{
    if (index < 0 || index >= GetCount())
        return 0.0;
    return values_[index];
}

void ControlPoint::SetValue(int index, double value)
{
    if (index >= 0 && index < GetCount())
        values_[index] = value;
}

void ControlPoint::SetRelativeSize(double fraction)
{
    // The cast truncates toward zero: with scale_ 200 and fraction 0.337 the product 67.4 gives a
    // size of 67.
    size_ = static_cast<double>(static_cast<long long>(fraction * scale_));
}

void ControlPoint::SetColourInfo(const ColourValue& colour)
{
    colourInfo_ = colour;
    // Only the low byte of each channel is kept, and the colour is always fully opaque.
    colour_.Set(colour.rgb[0] & 0xff, colour.rgb[1] & 0xff, colour.rgb[2] & 0xff, 255);
    hasColour_ = true;
}

void ControlPoint::ResetValues(int count, double scale)
{
    values_.assign(count > 0 ? count : 0, 0.0);
    scale_ = scale;
}
