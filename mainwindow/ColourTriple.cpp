/*
 * Turns a wxColour into unit channel values for the filter, or into its mean grey.
 */
#include "mainwindow/ColourTriple.h"

ColourTriple ColourToUnitTriple(const wxColour& colour)
{
    return {colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0};
}

wxColour GreyOf(const wxColour& colour)
{
    // Integer division truncates: (10,20,31) gives 20.
    const int grey = (colour.Red() + colour.Green() + colour.Blue()) / 3;
    return {static_cast<unsigned char>(grey), static_cast<unsigned char>(grey),
            static_cast<unsigned char>(grey)};
}
