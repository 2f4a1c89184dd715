#pragma once

// The cursor of the colour pick from the image: 16 x 16, six colours, its tip on the picked pixel.
const char* const* EyedropperCursorImage();
inline constexpr int EyedropperHotSpotX = 1;
inline constexpr int EyedropperHotSpotY = 13;
