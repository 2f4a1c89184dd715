#pragma once

#include <wx/colour.h>

// A user colour as the filter takes it: each 8-bit channel divided by 255.
struct ColourTriple
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    bool operator==(const ColourTriple&) const = default;
};

ColourTriple ColourToUnitTriple(const wxColour& colour);

// The grey a grey image keeps of a picked colour: the integer mean of the channels.
wxColour GreyOf(const wxColour& colour);
