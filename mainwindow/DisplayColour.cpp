/*
 * Runs one colour through the converter as a one-pixel image, in grey or RGB layout, and returns
 * the display's result as an opaque colour.
 */
#include "mainwindow/DisplayColour.h"

#include <cstdint>

#include "mainwindow/ColourTriple.h"
#include "widgets/draw/ColourConverter.h"

wxColour DisplayColour(ColourConverter& converter, const wxColour& colour, bool grey)
{
    std::uint8_t out[3] = {};
    if (grey)
    {
        // The grey image's single sample is the red channel of the colour's grey.
        const std::uint8_t sample = GreyOf(colour).Red();
        converter.ConvertToDisplay(wxSize(1, 1), ColourSpaceCode::Grey, 1, 1, 1, 1, &sample, out);
    }
    else
    {
        const std::uint8_t pixel[3] = {colour.Red(), colour.Green(), colour.Blue()};
        converter.ConvertToDisplay(wxSize(1, 1), ColourSpaceCode::Rgb, 1, 3, 3, 1, pixel, out);
    }
    return wxColour(out[0], out[1], out[2], wxALPHA_OPAQUE);
}
