#include "preview/ControlPoint.h"

double ControlPoint::GetValue(int index) const
{
    if (index < 0 || index >= GetCount())
        return 0.0;
    return m_values[index];
}

void ControlPoint::SetValue(int index, double value)
{
    if (index >= 0 && index < GetCount())
        m_values[index] = value;
}

void ControlPoint::SetRelativeSize(double fraction)
{
    m_size = static_cast<double>(static_cast<long long>(fraction * m_scale));
}

void ControlPoint::SetColourInfo(const ColourValue& colour)
{
    m_colourInfo = colour;
    m_colour.Set(colour.rgb[0] & 0xff, colour.rgb[1] & 0xff, colour.rgb[2] & 0xff, 255);
    m_hasColour = true;
}

void ControlPoint::ResetValues(int count, double scale)
{
    m_values.assign(count > 0 ? count : 0, 0.0);
    m_scale = scale;
}
