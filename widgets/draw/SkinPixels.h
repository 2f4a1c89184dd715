#pragma once

#include "widgets/draw/RgbaPixels.h"

// The pixel loops of the skin builders, on plain buffers. Skin artwork is grey on a pure blue key:
// the blue above red is transparency, the red is the (premultiplied) grey.

// Each target pixel from the source pixel at the same place, scaled by the brightness factor
// (1.0 leaves it). Source and target have the same size.
void FillFromBlueKey(const RgbPixels& source, double factor, const RgbaPixels& target);

// A bar of the target's width: the left cap, the middle's first column repeated, the right cap.
// When the bar is narrower than the two caps, the left cap keeps its columns and the right cap
// shows its rightmost ones; rows that a cap or the middle lacks are transparent.
void FillStretchedBar(const RgbPixels& left, const RgbPixels& middle, const RgbPixels& right,
                      const RgbaPixels& target);

// The colour pixels with the mask's red as alpha; where the mask has no pixel the result is
// transparent. Target of the colour image's size.
void FillMasked(const RgbPixels& colour, const RgbPixels& mask, const RgbaPixels& target);
