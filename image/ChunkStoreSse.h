#pragma once

#include "image/ChunkStorePortable.h"

#include <cstdint>
#include <xmmintrin.h>

// The SSE set writes whole 64-byte lines with non-temporal stores, so results do not push the source
// out of the cache.
struct ChunkStoreSse
{
    static constexpr int32_t chunkBytes = 64;

    static void WriteFull(uint8_t* destination, const uint8_t* buffer)
    {
        // Rows over caller memory may break the 16-byte alignment that streaming stores need.
        const bool aligned = (reinterpret_cast<uintptr_t>(destination) & 15) == 0;
        for (int32_t offset = 0; offset < chunkBytes; offset += 16)
        {
            const __m128 data = _mm_load_ps(reinterpret_cast<const float*>(buffer + offset));
            if (aligned)
                _mm_stream_ps(reinterpret_cast<float*>(destination + offset), data);
            else
                _mm_storeu_ps(reinterpret_cast<float*>(destination + offset), data);
        }
    }

    static void WritePartial(uint8_t* destination, const uint8_t* buffer, size_t bytes)
    {
        ChunkStorePortable::WritePartial(destination, buffer, bytes);
    }

    // Streaming stores are weakly ordered: without the fence another thread may not see them.
    static void FinishRun() { _mm_sfence(); }
};
