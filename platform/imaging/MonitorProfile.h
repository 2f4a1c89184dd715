#pragma once

#include "platform/imaging/ColourContext.h"

namespace imaging
{

// The profile of display `screen`: the X11 root window's "_ICC_PROFILE" property (screen 0) or
// "_ICC_PROFILE_n" (screen n), as colour management tools set it. sRGB when there is no X
// display, no such property, or no usable profile in it.
ColourContext ReadMonitorProfile(int screen = 0);

} // namespace imaging
