#pragma once

#include "image/ImageRecord.h"

#include <cstdint>

// Copies one piece that lies inside a single destination tile with the kernel for the current kernel
// set, the source's kind (gray or colour) and both sample widths; 83 when either depth is not 8 or 16
// bits per sample.
int32_t SelectCopyKernel(const _qorImage* source, _qorImage* destination, const qorRect* sourcePiece,
                         const qorPoint* destinationPoint, uint32_t mask);
