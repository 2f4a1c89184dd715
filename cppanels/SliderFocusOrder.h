#pragma once

#include <functional>

// The slider that Tab (forward) or Shift-Tab reaches from `index`, among 0..last with wrapping,
// skipping those that are not available. Index 0 must always be available, so the search ends.
int StepSliderIndex(int index, int last, bool forward, const std::function<bool(int)>& available);
