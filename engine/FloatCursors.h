#pragma once

#include "image/PixelAccess.h"
#include "image/PixelCursor.h"

// Cursors over the engine's three-plane float images: samples are read as stored, with the same
// edge replication, banding and relocking as the integer cursors. Only the SSE set prefetches.
using PixelCursor3x32Ansi = PixelCursor<float, 3, false>;
using PixelCursor3x32Sse = PixelCursor<float, 3, true>;
using PixelCursor3x32Sse2 = PixelCursor<float, 3, false>;

// Read-write access to single float samples (lock mode 3).
using PixelAccess32 = PixelAccess<float>;
