#pragma once

#include "image/ImageRecord.h"
#include "image/PreviewBufferPixels.h"

// Images over a preview buffer's memory; the buffer keeps the memory, so the image must be freed
// before the buffer goes away. Null when the buffer refuses its own block or its pixel mode is not
// one an image can carry.

// The image's origin is the area's scaled corner; its one tile is the whole block.
_qorImage* CreateImageFromPreviewBuffer(const qorRect* area, PreviewBufferPixels* buffer, bool compute);

// An image of the whole picture at the buffer's scale, its tile at the block's place.
_qorImage* CreateImageFromWholePreviewBuffer(const qorSize* fullSize, PreviewBufferPixels* buffer,
                                             bool compute);
