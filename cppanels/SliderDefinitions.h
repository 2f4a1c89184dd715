#pragma once

#include "cppanels/SliderDefinitionRegistry.h"

// The process-wide registry of the control-point filter's ten adjustments ("bv.orrery"), built
// with translated labels on the first call. GUI thread only.
SliderDefinitionRegistry* GetSliderDefinitions();
// Deletes the registry; a later GetSliderDefinitions builds a new one.
void DestroySliderDefinitions();
