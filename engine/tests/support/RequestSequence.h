#pragma once

#include <cstdint>

#include "engine/interface/RirInterface.h"

namespace enginetest
{

// The requests a host sends a filter before it processes, filled as the product's host fills them.

// filterregions at full resolution; returns the entry's result, the request keeps the answer.
int32_t RequestRegions(rirFilterTable* table, rirRegionRequest& request, int32_t width, int32_t height,
                       bool reset = false);

// filterreadparameters with an image, its piece (null for all of it) and flags; scale 1.
int32_t RequestPrepare(rirFilterTable* table, rirPrepareRequest& request, _qorImage* image, qorRect* piece,
                       int32_t flags, bool reset = false);

// The whole sequence of a new image: the whole-image region, the grid from the image in one piece,
// then the reading of every value. Returns the result of the reading.
int32_t PrepareForImage(rirFilterTable* table, _qorImage* image);

} // namespace enginetest
