#pragma once

#include "platform/imaging/ColourTransform.h"

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>

namespace imaging
{

// Keeps the transforms made for the last few pairs of profiles and formats, including the
// pairs for which none could be made, so that a tile drawn again does not build them again.
class ColourTransformCache
{
public:
    explicit ColourTransformCache(size_t capacity = 16) : capacity_(capacity) {}

    // Null when no transform can be made between the two; see ColourTransform::Create.
    std::shared_ptr<const ColourTransform> Get(const ColourContext& source, const ColourContext& target,
                                               PixelFormat input, PixelFormat output);

private:
    struct Entry
    {
        ColourContext source;
        ColourContext target;
        PixelFormat input;
        PixelFormat output;
        std::shared_ptr<const ColourTransform> transform;
    };

    size_t capacity_;
    std::mutex mutex_;
    std::list<Entry> entries_; // most recently used first
};

} // namespace imaging
