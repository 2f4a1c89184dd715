#pragma once

#include <wx/colour.h>

class ColourConverter;

// A point's mean colour as the display shows it: through the display profile, or for a grey
// image as its grey (the integer mean of the channels). Opaque.
wxColour DisplayColour(ColourConverter& converter, const wxColour& colour, bool grey);
