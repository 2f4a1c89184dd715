#pragma once

#include <cstdint>

#include "engine/prep/RowRing.h"
#include "engine/prep/SmoothingOffsets.h"

// Inclusive bounds of an area: the smoothing tests tap positions against them.
struct AreaBounds
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    bool Contains(int32_t column, int32_t row) const
    {
        return column >= left && column <= right && row >= top && row <= bottom;
    }
};

// One band of a stochastic smoothing pass over the luma-chroma planes: every destination pixel
// becomes the mean of itself and 16 taps at fixed offsets, a tap pulled towards the centre's colour
// in proportion to its colour distance and replaced by the centre beyond a threshold, so that
// regions of similar colour are smoothed and the edges between them kept.
//
// source: the source rows, read only inside sourceArea (taps outside it are handled by each
// member's border rule) and within the reach of the offsets around the band's rows. The band computes columns
// destinationLeft .. + destinationWidth - 1 of rows firstRow .. lastRow, which lie inside sourceArea.
struct SmoothingBand
{
    RowRing source;
    AreaBounds sourceArea;
    int32_t destinationLeft;
    int32_t destinationWidth;
    int32_t firstRow;
    int32_t lastRow;
};

// The colour distance at which a tap counts fully as the centre: 1 / k, about 7,864.
constexpr float kSmoothingDistanceFactor = 0.000127159f;

// Each member writes columns destinationLeft .. + destinationWidth - 1 of the band's rows of
// destination, and nothing beside them; destination never shares memory with the source.

// Portable and SSE members (identical values): taps outside the source area are not counted, the
// divisor is 1 + the taps inside; d and the blend in double precision, sums rounded to float.
void SmoothBandExtended(const SmoothingBand& band, const SmoothingOffsets& offsets,
                        const RowRing& destination);

// SSE2 member: four pixels at a time in single precision; a tap outside the source area or farther
// than the threshold counts as the centre's value, and the divisor is always 17.
void SmoothBandSSE2(const SmoothingBand& band, const SmoothingOffsets& offsets, const RowRing& destination);
