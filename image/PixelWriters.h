#pragma once

#include "image/ChunkStorePortable.h"
#include "image/ChunkStoreSse.h"
#include "image/ChunkStoreSse2.h"
#include "image/PixelWriter.h"

#include <cstdint>

using PixelWriter1x8Ansi = PixelWriter<1, uint8_t, ChunkStorePortable>;
using PixelWriter1x16Ansi = PixelWriter<1, uint16_t, ChunkStorePortable>;
using PixelWriter3x8Ansi = PixelWriter<3, uint8_t, ChunkStorePortable>;
using PixelWriter3x16Ansi = PixelWriter<3, uint16_t, ChunkStorePortable>;
using PixelWriter1x8Sse = PixelWriter<1, uint8_t, ChunkStoreSse>;
using PixelWriter1x16Sse = PixelWriter<1, uint16_t, ChunkStoreSse>;
using PixelWriter3x8Sse = PixelWriter<3, uint8_t, ChunkStoreSse>;
using PixelWriter3x16Sse = PixelWriter<3, uint16_t, ChunkStoreSse>;
using PixelWriter1x8Sse2 = PixelWriter<1, uint8_t, ChunkStoreSse2>;
using PixelWriter1x16Sse2 = PixelWriter<1, uint16_t, ChunkStoreSse2>;
using PixelWriter3x8Sse2 = PixelWriter<3, uint8_t, ChunkStoreSse2>;
using PixelWriter3x16Sse2 = PixelWriter<3, uint16_t, ChunkStoreSse2>;
