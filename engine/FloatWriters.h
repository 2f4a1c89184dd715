#pragma once

#include "image/ChunkStorePortable.h"
#include "image/ChunkStoreSse.h"
#include "image/ChunkStoreSse2.h"
#include "image/PixelWriter.h"

// Buffered writers of three float planes: 16 samples per plane per chunk in the portable and SSE
// sets, 32 in the SSE2 set.
using PixelWriter3x32Ansi = PixelWriter<3, float, ChunkStorePortable>;
using PixelWriter3x32Sse = PixelWriter<3, float, ChunkStoreSse>;
using PixelWriter3x32Sse2 = PixelWriter<3, float, ChunkStoreSse2>;
