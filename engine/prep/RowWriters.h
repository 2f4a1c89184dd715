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

// Puts count samples of one plane at (x, y), in runs of the writer's chunks rather than a Put each.
// 7.4 ms pinned to one processor (engine_prep_bench JoinedInterpolation/kernels:3).
template <typename Writer>
void PutPlaneRow(Writer& writer, int32_t x, int32_t y, const typename Writer::SampleType* samples,
                 int32_t count)
{
    writer.MoveTo(x, y);
    writer.PutRun(samples, count);
}
