#include "engine/passes/WorkImages.h"

const WorkImages& WorkMemory::Lay(const _qorImage* source, const qorRect& r0, const qorRect& area)
{
    const auto lay = [&](KeptImage& image, const qorRect& rect, int32_t sampleBytes, bool sharedPlanes)
    { return image.Lay(source->width, source->height, source->colourType, sampleBytes, rect, sharedPlanes); };
    // The larger images on the larger memory: the preparation passes' images cover three planes.
    images_.tone = lay(prepPasses[0], r0, 2, false);
    images_.colour = lay(prepPasses[1], r0, 2, false);
    images_.brightness = lay(lscImages[0], r0, 4, true);
    images_.structure = lay(lscImages[1], r0, 4, true);
    images_.blurred = lay(blurred_, area, 4, true);
    return images_;
}

void WorkMemory::Release()
{
    for (KeptImage* image : {&prepPasses[0], &prepPasses[1], &lscImages[0], &lscImages[1], &blurred_})
        image->Release();
    images_ = {};
}

std::size_t WorkMemory::Bytes() const
{
    return prepPasses[0].Bytes() + prepPasses[1].Bytes() + lscImages[0].Bytes() + lscImages[1].Bytes() +
           blurred_.Bytes();
}
