#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

// The SSE2 set writes pairs of cache lines (128 bytes) with 16-byte non-temporal stores.
struct ChunkStoreSse2
{
    static constexpr int32_t chunkBytes = 128;

    static void WriteFull(uint8_t* destination, const uint8_t* buffer)
    {
        // Rows over caller memory may break the 16-byte alignment that streaming stores need.
        const bool aligned = (reinterpret_cast<uintptr_t>(destination) & 15) == 0;
        for (int32_t offset = 0; offset < chunkBytes; offset += 16)
        {
            const __m128i data = _mm_load_si128(reinterpret_cast<const __m128i*>(buffer + offset));
            auto* target = reinterpret_cast<__m128i*>(destination + offset);
            if (aligned)
                _mm_stream_si128(target, data);
            else
                _mm_storeu_si128(target, data);
        }
    }

    // Whole 16-byte groups, then the last 1 to 15 bytes; nothing after the pending bytes is touched.
    static void WritePartial(uint8_t* destination, const uint8_t* buffer, size_t bytes)
    {
        size_t offset = 0;
        for (; offset + 16 <= bytes; offset += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + offset),
                             _mm_load_si128(reinterpret_cast<const __m128i*>(buffer + offset)));
        std::memcpy(destination + offset, buffer + offset, bytes - offset);
    }

    static void FinishRun() { _mm_sfence(); }
};
