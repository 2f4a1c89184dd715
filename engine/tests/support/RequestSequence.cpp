/*
 * Fills and sends the region and parameter-reading requests a host makes before processing. Each
 * request is cleared first, so no earlier field survives.
 */
#include "engine/tests/support/RequestSequence.h"

namespace enginetest
{

int32_t RequestRegions(rirFilterTable* table, rirRegionRequest& request, int32_t width, int32_t height,
                       bool reset)
{
    request = {};
    request.mode = 2;
    request.width = width;
    request.height = height;
    request.scale = 1.0;
    request.fullWidth = width;
    request.fullHeight = height;
    request.reset = reset ? 1 : 0;
    return table->filterregions(table, &request);
}

int32_t RequestPrepare(rirFilterTable* table, rirPrepareRequest& request, _qorImage* image, qorRect* piece,
                       int32_t flags, bool reset)
{
    request = {};
    request.image = image;
    request.scale = 1.0;
    request.mode = 16;
    // withImage follows whether an image is passed; a null piece means the whole image.
    request.withImage = image ? 1 : 0;
    request.reset = reset ? 1 : 0;
    request.scale2 = 1.0;
    request.region = piece;
    request.flags = flags;
    return table->filterreadparameters(table, &request);
}

int32_t PrepareForImage(rirFilterTable* table, _qorImage* image)
{
    rirRegionRequest regions;
    RequestRegions(table, regions, image->width, image->height);
    rirPrepareRequest prepare;
    // The same reading request is sent twice: the first result is discarded and the second is
    // returned. The regions result is not checked.
    RequestPrepare(table, prepare, image, nullptr, RIR_PREPARE_SET_UP_GRID | RIR_PREPARE_BUILD_GRID);
    return RequestPrepare(table, prepare, image, nullptr, RIR_PREPARE_SET_UP_GRID | RIR_PREPARE_BUILD_GRID);
}

} // namespace enginetest
