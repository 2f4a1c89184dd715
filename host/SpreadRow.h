#pragma once

#include <cstdint>

// Spreads one decoded row of interleaved RGB samples (1 or 2 bytes each) into three planes.
void SpreadRgbRow(const uint8_t* row, int32_t width, int bytesPerSample, uint8_t* red, uint8_t* green,
                  uint8_t* blue);

// The same for four samples per pixel; the fourth goes to the last plane.
void SpreadFourSampleRow(const uint8_t* row, int32_t width, int bytesPerSample, uint8_t* first,
                         uint8_t* second, uint8_t* third, uint8_t* fourth);

// Spreads `count` interleaved pixels of `samples` samples each into as many planes, where each
// pixel lies `step` bytes after the one before in every plane (negative going left or up): a
// stored row of a turned or mirrored image placed upright.
void SpreadRunStrided(const uint8_t* run, int32_t count, int samples, int bytesPerSample,
                      uint8_t* const* planes, int64_t step);
