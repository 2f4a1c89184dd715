/*
 * Lays the work images over kept memory, gives all kept memory back, and counts its bytes.
 * KeptImagesOf lists the seven kept images once, for both the const and the non-const callers.
 */
#include "engine/passes/WorkImages.h"

template <typename Memory> auto WorkMemory::KeptImagesOf(Memory& memory)
{
    return std::array{&memory.prepImage, &memory.lscImage, &memory.lscImages[0], &memory.lscImages[1],
                      &memory.tone_,     &memory.colour_,  &memory.blurred_};
}

const WorkImages& WorkMemory::Lay(const _qorImage* source, const qorRect& r0, const qorRect& area)
{
    const auto lay = [&](KeptImage& image, const qorRect& rect, int32_t sampleBytes, bool sharedPlanes)
    { return image.Lay(source->width, source->height, source->colourType, sampleBytes, rect, sharedPlanes); };
    images_.tone = lay(tone_, r0, 2, false);
    images_.colour = lay(colour_, r0, 2, false);
    // The two float maps take the memory of the LSC read-back and its blur, so they may be laid
    // only after those are done with.
    images_.brightness = lay(lscImages[0], r0, 4, true);
    images_.structure = lay(lscImages[1], r0, 4, true);
    images_.blurred = lay(blurred_, area, 4, true);
    return images_;
}

void WorkMemory::Release()
{
    for (KeptImage* image : KeptImagesOf(*this))
        image->Release();
    prepRows.Release();
    // Clears the laid pointers, which would otherwise point into memory given back.
    images_ = {};
}

std::size_t WorkMemory::Bytes() const
{
    std::size_t bytes = prepRows.Bytes();
    for (const KeptImage* image : KeptImagesOf(*this))
        bytes += image->Bytes();
    return bytes;
}
