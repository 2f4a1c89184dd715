#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// How a buffered writer of the portable set moves a plane's chunk to the image: plain copies of
// whole 64-byte lines.
struct ChunkStorePortable
{
    static constexpr int32_t chunkBytes = 64;

    static void WriteFull(uint8_t* destination, const uint8_t* buffer)
    {
        std::memcpy(destination, buffer, chunkBytes);
    }

    // Touches exactly the pending bytes and nothing after them.
    static void WritePartial(uint8_t* destination, const uint8_t* buffer, size_t bytes)
    {
        std::memcpy(destination, buffer, bytes);
    }

    static void FinishRun() {}
};
