#pragma once

#include "cppanels/SliderDefinitionRegistry.h"

// The process-wide registry of the control-point filter's ten adjustments ("bv.orrery"), built
// with translated labels on the first call. GUI thread only.
SliderDefinitionRegistry* GetSliderDefinitions();
// Deletes the registry; a later GetSliderDefinitions builds a new one.
void DestroySliderDefinitions();
// The localisation key of adjustment index's label (0 to 9); null for any other index.
const char* AdjustmentLabelKey(int index);
