#pragma once

#include "image/PixelCursor.h"

#include <cstdint>

// Reading cursors per kernel set: only the SSE set prefetches.
using PixelCursor1x8Ansi = PixelCursor<uint8_t, 1, false>;
using PixelCursor1x16Ansi = PixelCursor<uint16_t, 1, false>;
using PixelCursor3x8Ansi = PixelCursor<uint8_t, 3, false>;
using PixelCursor3x16Ansi = PixelCursor<uint16_t, 3, false>;
using PixelCursor1x8Sse = PixelCursor<uint8_t, 1, true>;
using PixelCursor1x16Sse = PixelCursor<uint16_t, 1, true>;
using PixelCursor3x8Sse = PixelCursor<uint8_t, 3, true>;
using PixelCursor3x16Sse = PixelCursor<uint16_t, 3, true>;
using PixelCursor1x8Sse2 = PixelCursor<uint8_t, 1, false>;
using PixelCursor1x16Sse2 = PixelCursor<uint16_t, 1, false>;
using PixelCursor3x8Sse2 = PixelCursor<uint8_t, 3, false>;
using PixelCursor3x16Sse2 = PixelCursor<uint16_t, 3, false>;
