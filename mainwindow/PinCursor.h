#pragma once

// The cursor of the tool that locks the loupe on a point of the image: 16 x 16, its needle's tip
// on the hot spot.
const char* const* PinCursorImage();
inline constexpr int PinHotSpotX = 4;
inline constexpr int PinHotSpotY = 11;
