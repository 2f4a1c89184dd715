// Any bytes as an ICC profile, embedded in an image (the source of a transform) or set on the
// display (its target): reading the header and building and running the transforms must neither
// crash nor hang, whatever lcms2 makes of them.

#include "platform/imaging/ColourContext.h"
#include "platform/imaging/ColourTransform.h"

#include <array>
#include <cstdint>
#include <vector>

namespace
{
using imaging::PixelFormat;

// The 8- and 16-bit formats of pixels that a profile of this colour space describes.
std::array<PixelFormat, 2> FormatsOf(imaging::ProfileColourSpace space)
{
    switch (space)
    {
    case imaging::ProfileColourSpace::Gray:
        return {PixelFormat::Format8bppGray, PixelFormat::Format16bppGray};
    case imaging::ProfileColourSpace::CMYK:
        return {PixelFormat::Format32bppCMYK, PixelFormat::Format64bppCMYK};
    default:
        return {PixelFormat::Format24bppRGB, PixelFormat::Format64bppRGBA};
    }
}

// Runs a few pixels of every level through the transform, when one could be made.
void Run(const std::shared_ptr<const imaging::ColourTransform>& transform)
{
    if (!transform)
        return;
    constexpr uint32_t kPixels = 16;
    std::vector<uint8_t> input(kPixels * 8);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<uint8_t>(i * 37);
    std::vector<uint8_t> output(kPixels * 8);
    transform->Apply(input.data(), output.data(), kPixels);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const imaging::ColourContext profile(std::vector<uint8_t>(data, data + size));
    const imaging::ColourContext sRGB = imaging::ColourContext::SRGB();
    for (const PixelFormat format : FormatsOf(profile.ColourSpace()))
    {
        Run(imaging::ColourTransform::Create(profile, sRGB, format, PixelFormat::Format24bppRGB));
        Run(imaging::ColourTransform::Create(sRGB, profile, PixelFormat::Format32bppBGRA, format));
    }
    return 0;
}
