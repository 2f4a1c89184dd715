#pragma once

#include <cstdint>
#include <memory>
#include <optional>

// Frees a plane buffer's memory: a mapping of that many bytes, or else an array.
struct PlaneMemoryRelease
{
    uint64_t mappedBytes = 0;
    void operator()(uint8_t* memory) const;
};

// Planar sample storage: every plane is a block of rows, each row starting on a 16-byte boundary.
struct PlaneBuffer
{
    std::unique_ptr<uint8_t[], PlaneMemoryRelease> raw; // the allocation; first lies in it
    uint8_t* first = nullptr;                           // first sample of plane 0, 16-byte aligned
    int32_t rowBytes = 0;
    int64_t planeBytes = 0;
    uint64_t bytes = 0; // of the allocation
};

// Row bytes (w × b rounded up to 16) times the height times the planes, plus 15 for the
// alignment; empty when the figure overflows.
std::optional<uint64_t> PlaneBufferBytes(uint64_t width, uint64_t height, uint64_t planes,
                                         uint64_t bytesPerSample);

// The image-buffer size an image needs: at most three planes, or four with alpha.
std::optional<uint64_t> NeededBufferBytes(uint64_t width, uint64_t height, uint32_t bytesPerChannel,
                                          uint32_t channels, bool alpha);

// Throws std::bad_alloc when the memory is not there or the size does not fit the strides.
PlaneBuffer AllocatePlaneBuffer(int32_t width, int32_t height, int32_t planes, int32_t bytesPerSample);

// Planes that read as zeros and take memory only where written: the untouched pages of an
// anonymous mapping are all the kernel's one zero page, so even a huge area costs nothing.
// Throws std::bad_alloc as AllocatePlaneBuffer does.
PlaneBuffer MapZeroPlanes(int32_t width, int32_t height, int32_t planes, int32_t bytesPerSample);
