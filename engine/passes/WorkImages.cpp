#include "engine/passes/WorkImages.h"

#include <initializer_list>

void AllocateWorkImages(const rirHostProxy& host, const RIR_CALL_FILTER* call, const qorRect* area,
                        _qorImage** image1, _qorImage** image2, _qorImage** image3, _qorImage** image4)
{
    *image1 = *image2 = *image3 = *image4 = nullptr;
    const _qorImage* source = call->src;
    const int32_t bits[4] = {96, 48, 48, 96};
    _qorImage** outputs[4] = {image1, image2, image3, image4};
    for (int32_t i = 0; i < 4; ++i)
        *outputs[i] = host.CreateImage(source->width, source->height, source->colourType, bits[i], area);
}

ScopedWorkImages::ScopedWorkImages(const rirHostProxy& host, const RIR_CALL_FILTER* call, const qorRect* area)
    : host_(host)
{
    AllocateWorkImages(host, call, area, &images_.brightness, &images_.tone, &images_.colour,
                       &images_.structure);
}

ScopedWorkImages::~ScopedWorkImages()
{
    for (_qorImage* image : {images_.brightness, images_.tone, images_.colour, images_.structure})
        if (image)
            host_.FreeImage(image);
}
