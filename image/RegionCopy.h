#pragma once

#include "image/ImageRecord.h"

#include <cstdint>

// Result codes of the region copy.
enum qorCopyResult : int32_t
{
    qorCopyOk = 0,
    qorCopyOutsideImage = 80, // a rectangle outside an image, or planes the images do not have
    qorCopyUnsupportedDepth = 83,
};

// Copies a rectangle of source to destinationPoint in destination across tiles, between 8-bit and
// 16-bit samples (8 to 16 shifts left by 8, 16 to 8 keeps the high byte). mask bit k selects plane k;
// 7 copies the three planes together, 0 copies nothing. Nothing is written unless the whole
// rectangle lies inside both images.
int32_t CopyImageRect(const _qorImage* source, _qorImage* destination, const qorRect* sourceRect,
                      const qorPoint* destinationPoint, uint32_t mask);

// The same position in both images; nothing to do when they are the same image.
int32_t CopyImageRectInPlace(const _qorImage* source, _qorImage* destination, const qorRect* rect,
                             uint32_t mask);
