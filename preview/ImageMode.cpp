/*
 * Maps a mode number to its colour space, channel count and bytes per channel. Modes 10 to 13 use
 * two bytes per channel, the others one. For an unknown mode, info is left untouched.
 */
#include "preview/ImageMode.h"

bool LookUpImageMode(int mode, ImageModeInfo& info)
{
    switch (mode)
    {
    case 1:
        info = {ColourSpace::Gray, 1, 1};
        return true;
    case 3:
        info = {ColourSpace::RGB, 3, 1};
        return true;
    case 4:
        info = {ColourSpace::CMYK, 4, 1};
        return true;
    case 9:
        info = {ColourSpace::Lab, 3, 1};
        return true;
    case 10:
        info = {ColourSpace::Gray, 1, 2};
        return true;
    case 11:
        info = {ColourSpace::RGB, 3, 2};
        return true;
    case 12:
        info = {ColourSpace::Lab, 3, 2};
        return true;
    case 13:
        info = {ColourSpace::CMYK, 4, 2};
        return true;
    default:
        return false;
    }
}
