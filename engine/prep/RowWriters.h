#pragma once

#include <cstdint>

#include "engine/FloatWriters.h"
#include "image/PixelWriters.h"

// The passes compute a row at a time and hand it to the buffered writer of their kernel set, which
// writes whole chunks (streaming in the SSE and SSE2 sets) so that results do not displace the
// sources from the cache.

// One plane of floats, for the float Gaussian, which defines plane 0 only.
using PixelWriter1x32Ansi = PixelWriter<1, float, ChunkStorePortable>;
using PixelWriter1x32Sse = PixelWriter<1, float, ChunkStoreSse>;
using PixelWriter1x32Sse2 = PixelWriter<1, float, ChunkStoreSse2>;

// Puts count pixels of three planes at (x, y).
template <typename Writer, typename Sample>
void PutRow(Writer& writer, int32_t x, int32_t y, const Sample* const* planes, int32_t count)
{
    writer.MoveTo(x, y);
    for (int32_t i = 0; i < count; ++i)
    {
        writer.Put(planes[0][i], planes[1][i], planes[2][i]);
    }
}

// Puts count samples of one plane at (x, y).
template <typename Writer, typename Sample>
void PutPlaneRow(Writer& writer, int32_t x, int32_t y, const Sample* samples, int32_t count)
{
    writer.MoveTo(x, y);
    for (int32_t i = 0; i < count; ++i)
    {
        writer.Put(samples[i]);
    }
}
