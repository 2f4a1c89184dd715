/*
 * Maps an image mode number to its colour space, channel count and bytes per channel by a linear
 * search of a fixed table. LookUpImageMode is the out-parameter form of FindImageMode.
 */
#include "image/ImageMode.h"

namespace
{

struct ImageModeRow
{
    int32_t mode;
    ImageModeInfo info;
};

// bytesPerChannel is 1 for modes 1 to 9 and 2 for modes 10 to 13.
constexpr ImageModeRow kImageModes[] = {
    {1, {ColourSpace::Gray, 1, 1}}, {3, {ColourSpace::RGB, 3, 1}},   {4, {ColourSpace::CMYK, 4, 1}},
    {9, {ColourSpace::Lab, 3, 1}},  {10, {ColourSpace::Gray, 1, 2}}, {11, {ColourSpace::RGB, 3, 2}},
    {12, {ColourSpace::Lab, 3, 2}}, {13, {ColourSpace::CMYK, 4, 2}},
};

} // namespace

std::optional<ImageModeInfo> FindImageMode(int32_t mode)
{
    for (const ImageModeRow& row : kImageModes)
        if (row.mode == mode)
            return row.info;
    return std::nullopt;
}

bool LookUpImageMode(int32_t mode, ImageModeInfo& info)
{
    const std::optional<ImageModeInfo> found = FindImageMode(mode);
    if (found)
        info = *found;
    return found.has_value();
}
