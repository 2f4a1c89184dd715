#pragma once

#include <cstdint>

#include "engine/passes/EffectPipeline.h"
#include "engine/passes/EffectRowInputs.h"

// The effect pipeline of eight pixels side by side in AVX2 lanes (where WideKernelsAvailable):
// RunEffectPipelines's values bit for bit. Integer steps whose 64-bit products the scalar pipeline
// needs are split into 32-bit parts with the same floor, divisions by small integers run as float
// divisions whose truncation is exact in the values' range, and the power lookup runs on the same
// double operations in the same order. Pixels row.column .. row.column + 7 into out[0 .. 7].
void RunEffectPipelinesWide(const EffectTables& tables, const EffectRowInputs& row, int32_t (*out)[3],
                            HistogramCounts* histogram);
