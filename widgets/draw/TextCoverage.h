#pragma once

#include <cstdint>
#include <vector>

#include "widgets/draw/RgbaPixels.h"

// Label text is rendered large, white on black, and scaled down by averaging blocks of fx × fy
// pixels: smooth edges at small sizes whatever the system's font smoothing.
struct TextCoverage
{
    int width = 1;
    int height = 1;
    std::vector<uint8_t> alpha = std::vector<uint8_t>(1, 0); // row by row, 0..255
};

// The ink (red not 0) of the rendering, cropped, aligned to the block grid and averaged; 1 × 1 and
// transparent when there is no ink. Factors below 1 count as 1.
TextCoverage ScaleDownInk(const RgbPixels& rendering, int fx, int fy);
