#pragma once

#include "platform/imaging/ColourContext.h"
#include "platform/imaging/PixelFormat.h"

#include <cstdint>
#include <memory>

namespace imaging
{

// A perceptual transform between two profiles for fixed pixel formats. Apply may be called
// from several threads at once.
class ColourTransform
{
public:
    // Null when lcms2 cannot build it: an unreadable profile, or a profile whose colour space
    // does not fit the pixel format. Callers then show the colours uncorrected.
    static std::shared_ptr<const ColourTransform>
    Create(const ColourContext& source, const ColourContext& target, PixelFormat input, PixelFormat output);
    ~ColourTransform();

    ColourTransform(const ColourTransform&) = delete;
    ColourTransform& operator=(const ColourTransform&) = delete;

    void Apply(const uint8_t* input, uint8_t* output, uint32_t pixelCount) const;

private:
    explicit ColourTransform(void* transform) : transform_(transform) {}

    void* transform_;
};

} // namespace imaging
