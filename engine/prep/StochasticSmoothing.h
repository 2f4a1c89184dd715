#pragma once

#include <cstdint>

#include "image/ImageRecord.h"

struct RIR_CALL_FILTER;

// One band job of a stochastic smoothing pass (see StochasticSmoothingRows.h): rows firstRow ..
// lastRow of destinationArea are computed from the three float planes of source, read only inside
// sourceArea. The offsets depend only on the pass (0, 1, 2), so any split into bands gives the same
// result. call is not read. Jobs of one pass run at the same time on disjoint rows.
using SmoothPassJob = void (*)(const RIR_CALL_FILTER* call, const _qorImage* source, _qorImage* destination,
                               const qorRect* sourceArea, const qorRect* destinationArea, int32_t pass,
                               int32_t firstRow, int32_t lastRow);

void SmoothPassAnsiC(const RIR_CALL_FILTER* call, const _qorImage* source, _qorImage* destination,
                     const qorRect* sourceArea, const qorRect* destinationArea, int32_t pass,
                     int32_t firstRow, int32_t lastRow);
void SmoothPassSSE(const RIR_CALL_FILTER* call, const _qorImage* source, _qorImage* destination,
                   const qorRect* sourceArea, const qorRect* destinationArea, int32_t pass, int32_t firstRow,
                   int32_t lastRow);
void SmoothPassSSE2(const RIR_CALL_FILTER* call, const _qorImage* source, _qorImage* destination,
                    const qorRect* sourceArea, const qorRect* destinationArea, int32_t pass, int32_t firstRow,
                    int32_t lastRow);
