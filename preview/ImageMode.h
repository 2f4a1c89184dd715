#pragma once

// The image modes blocks and filters work in: 1 Gray8, 3 RGB8, 4 CMYK8, 9 Lab8, 10 Gray16,
// 11 RGB48, 12 Lab48, 13 CMYK64. Colour spaces: 0 RGB, 1 CMYK, 2 gray, 3 Lab.
struct ImageModeInfo
{
    int colourSpace;
    int channels;
    int bytesPerChannel;
};

// False for a mode outside the table.
bool LookUpImageMode(int mode, ImageModeInfo& info);

namespace ColourSpace
{
inline constexpr int RGB = 0;
inline constexpr int CMYK = 1;
inline constexpr int Gray = 2;
inline constexpr int Lab = 3;
} // namespace ColourSpace
