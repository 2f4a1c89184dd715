#include "engine/passes/WorkImages.h"

const WorkImages& WorkMemory::Lay(const _qorImage* source, const qorRect& r0, const qorRect& area)
{
    const auto lay = [&](KeptImage& image, const qorRect& rect, int32_t sampleBytes, bool sharedPlanes)
    { return image.Lay(source->width, source->height, source->colourType, sampleBytes, rect, sharedPlanes); };
    images_.brightness = lay(work_[0], r0, 4, true);
    images_.tone = lay(work_[1], r0, 2, false);
    images_.colour = lay(work_[2], r0, 2, false);
    images_.structure = lay(work_[3], r0, 4, true);
    images_.blurred = lay(work_[4], area, 4, true);
    return images_;
}
