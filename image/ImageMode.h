#pragma once

#include <cstdint>
#include <optional>

// The colour space of an image mode, as the preview buffers and the writer report it.
namespace ColourSpace
{
inline constexpr int32_t RGB = 0;
inline constexpr int32_t CMYK = 1;
inline constexpr int32_t Gray = 2;
inline constexpr int32_t Lab = 3;
} // namespace ColourSpace

// The image modes of the image record, the blocks and the filters: 1 Gray8, 3 RGB8, 4 CMYK8,
// 9 Lab8, 10 Gray16, 11 RGB48, 12 Lab48, 13 CMYK64.
struct ImageModeInfo
{
    int32_t colourSpace;
    int32_t channels;
    int32_t bytesPerChannel;
};

// None for a mode outside the table.
std::optional<ImageModeInfo> FindImageMode(int32_t mode);

// False for a mode outside the table, leaving info as it was.
bool LookUpImageMode(int32_t mode, ImageModeInfo& info);
