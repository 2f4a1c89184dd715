#pragma once

#include "adjustments/AdjustmentIndex.h"
#include "adjustments/SliderDefinitionRegistry.h"

// The process-wide registry of the control-point filter's ten adjustments ("bv.orrery"), built
// with translated labels on the first call. GUI thread only.
SliderDefinitionRegistry* GetSliderDefinitions();
// Deletes the registry; a later GetSliderDefinitions builds a new one.
void DestroySliderDefinitions();
// The localisation key of an adjustment's label; null for the size and for none.
const char* AdjustmentLabelKey(AdjustmentIndex adjustment);
