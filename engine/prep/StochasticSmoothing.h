#pragma once

#include <cstdint>

#include "engine/prep/RowRing.h"
#include "image/ImageRecord.h"

// One band job of a stochastic smoothing pass (see StochasticSmoothingRows.h): rows firstRow ..
// lastRow of destinationArea are computed from the source rows, read only inside sourceArea and
// within the offsets' reach of the band's rows, and written to the same rows of destination. The
// offsets depend only on the pass (0, 1, 2), so any split into bands gives the same result. Jobs of
// one pass run at the same time on disjoint rows.
using SmoothPassJob = void (*)(const RowRing& source, const qorRect* sourceArea, const RowRing& destination,
                               const qorRect* destinationArea, int32_t pass, int32_t firstRow,
                               int32_t lastRow);

// The portable member, which the SSE set runs as well.
void SmoothPassAnsiC(const RowRing& source, const qorRect* sourceArea, const RowRing& destination,
                     const qorRect* destinationArea, int32_t pass, int32_t firstRow, int32_t lastRow);
void SmoothPassSSE2(const RowRing& source, const qorRect* sourceArea, const RowRing& destination,
                    const qorRect* destinationArea, int32_t pass, int32_t firstRow, int32_t lastRow);
