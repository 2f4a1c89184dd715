#pragma once

// The cursor of the tools that place a control point, also the loupe's marker of the point
// being edited: 21 x 21, four colours, its centre on the hot spot.
const char* const* ControlPointCursorImage();
inline constexpr int ControlPointHotSpotX = 10;
inline constexpr int ControlPointHotSpotY = 10;
