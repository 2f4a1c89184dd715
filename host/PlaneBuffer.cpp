/*
 * Computes the size of planar sample storage whose rows start on 16-byte boundaries, then
 * allocates it either as a heap array or as an anonymous private mapping that reads as zeros.
 * PlaneBufferBytes does the overflow-checked arithmetic. CheckedPlaneSizes adds the sign and
 * 32-bit stride limits and turns any failure into std::bad_alloc. SetStrides fills in the aligned
 * start and the strides from the same figures. The deleter carried in raw records the mapped
 * length, so each buffer is released the same way it was obtained.
 */
#include "host/PlaneBuffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

// Each step uses the overflow builtins, so a wrap gives nullopt rather than a small size. Example:
// width 10 at 3 bytes gives 30, plus 15 is 45, masked to 32; height 4 and 2 planes give 256, plus
// 15 is 271.
std::optional<uint64_t> PlaneBufferBytes(uint64_t width, uint64_t height, uint64_t planes,
                                         uint64_t bytesPerSample)
{
    uint64_t rowBytes = 0;
    uint64_t bytes = 0;
    if (__builtin_mul_overflow(width, bytesPerSample, &rowBytes) ||
        __builtin_add_overflow(rowBytes, 15u, &rowBytes))
        return std::nullopt;
    // Clearing the low four bits after adding 15 rounds up to a multiple of 16: 32 stays 32, and
    // 33 becomes 48.
    rowBytes &= ~uint64_t{15};
    // The trailing 15 bytes leave room to move the start up to the next 16-byte boundary without
    // running past the end.
    if (__builtin_mul_overflow(rowBytes, height, &bytes) || __builtin_mul_overflow(bytes, planes, &bytes) ||
        __builtin_add_overflow(bytes, 15u, &bytes))
        return std::nullopt;
    return bytes;
}

std::optional<uint64_t> NeededBufferBytes(uint64_t width, uint64_t height, uint32_t bytesPerChannel,
                                          uint32_t channels, bool alpha)
{
    // Extra channels get no plane. Five channels with alpha still give four planes, and one grey
    // channel gives one.
    const uint32_t planes = std::min(channels, alpha ? 4u : 3u);
    return PlaneBufferBytes(width, height, planes, bytesPerChannel);
}

namespace
{

// The row bytes and the whole size of planes within the strides readers keep, or bad_alloc.
std::pair<uint64_t, uint64_t> CheckedPlaneSizes(int32_t width, int32_t height, int32_t planes,
                                                int32_t bytesPerSample)
{
    // A negative size would turn into a huge unsigned value in the conversion below, so it is
    // refused first.
    if (width < 0 || height < 0 || planes < 0 || bytesPerSample < 0)
        throw std::bad_alloc();
    const std::optional<uint64_t> bytes = PlaneBufferBytes(width, height, planes, bytesPerSample);
    // This product cannot overflow once both factors are non-negative 32-bit values. It repeats
    // the first step of PlaneBufferBytes so the row stride can be checked on its own.
    const uint64_t rowBytes = (uint64_t(width) * uint64_t(bytesPerSample) + 15) & ~uint64_t{15};
    // Readers keep row strides in 32 bits.
    if (!bytes || rowBytes > uint64_t(std::numeric_limits<int32_t>::max()) ||
        *bytes > uint64_t(std::numeric_limits<std::ptrdiff_t>::max()))
        throw std::bad_alloc();
    return {rowBytes, *bytes};
}

void SetStrides(PlaneBuffer& buffer, uint64_t rowBytes, int32_t height, uint64_t bytes)
{
    buffer.bytes = bytes;
    const auto address = reinterpret_cast<uintptr_t>(buffer.raw.get());
    // Moves on by 0 to 15 bytes to the next 16-byte boundary. An address ending in 0x9 moves by 7,
    // and an aligned one stays put.
    buffer.first = buffer.raw.get() + ((16 - address % 16) % 16);
    buffer.rowBytes = static_cast<int32_t>(rowBytes);
    // Multiplied in 64 bits, because a row of up to INT32_MAX bytes times the height can exceed 32
    // bits.
    buffer.planeBytes = static_cast<int64_t>(rowBytes) * height;
}

} // namespace

void PlaneMemoryRelease::operator()(uint8_t* memory) const
{
    // A zero length marks memory from new[]. MapZeroPlanes always stores a non-zero length, since
    // every size includes the 15 spare bytes.
    if (mappedBytes != 0)
        munmap(memory, mappedBytes);
    else
        delete[] memory;
}

PlaneBuffer AllocatePlaneBuffer(int32_t width, int32_t height, int32_t planes, int32_t bytesPerSample)
{
    const auto [rowBytes, bytes] = CheckedPlaneSizes(width, height, planes, bytesPerSample);
    PlaneBuffer buffer;
    // The array is not zeroed, unlike the mapping in MapZeroPlanes.
    buffer.raw.reset(new uint8_t[bytes]);
    SetStrides(buffer, rowBytes, height, bytes);
    return buffer;
}

PlaneBuffer MapZeroPlanes(int32_t width, int32_t height, int32_t planes, int32_t bytesPerSample)
{
    const auto [rowBytes, bytes] = CheckedPlaneSizes(width, height, planes, bytesPerSample);
    // MAP_NORESERVE keeps the kernel from reserving swap for the whole length, so only pages
    // actually written count against memory.
    void* memory =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    PlaneBuffer buffer;
    buffer.raw = std::unique_ptr<uint8_t[], PlaneMemoryRelease>(static_cast<uint8_t*>(memory),
                                                                PlaneMemoryRelease{bytes});
    SetStrides(buffer, rowBytes, height, bytes);
    return buffer;
}
