#include "host/PlaneBuffer.h"

#include <algorithm>
#include <limits>
#include <new>

std::optional<uint64_t> PlaneBufferBytes(uint64_t width, uint64_t height, uint64_t planes,
                                         uint64_t bytesPerSample)
{
    uint64_t rowBytes = 0;
    uint64_t bytes = 0;
    if (__builtin_mul_overflow(width, bytesPerSample, &rowBytes) ||
        __builtin_add_overflow(rowBytes, 15u, &rowBytes))
        return std::nullopt;
    rowBytes &= ~uint64_t{15};
    if (__builtin_mul_overflow(rowBytes, height, &bytes) || __builtin_mul_overflow(bytes, planes, &bytes) ||
        __builtin_add_overflow(bytes, 15u, &bytes))
        return std::nullopt;
    return bytes;
}

std::optional<uint64_t> NeededBufferBytes(uint64_t width, uint64_t height, uint32_t bytesPerChannel,
                                          uint32_t channels, bool alpha)
{
    const uint32_t planes = std::min(channels, alpha ? 4u : 3u);
    return PlaneBufferBytes(width, height, planes, bytesPerChannel);
}

PlaneBuffer AllocatePlaneBuffer(int32_t width, int32_t height, int32_t planes, int32_t bytesPerSample)
{
    if (width < 0 || height < 0 || planes < 0 || bytesPerSample < 0)
        throw std::bad_alloc();
    const std::optional<uint64_t> bytes = PlaneBufferBytes(width, height, planes, bytesPerSample);
    const uint64_t rowBytes = (uint64_t(width) * uint64_t(bytesPerSample) + 15) & ~uint64_t{15};
    // Readers keep row strides in 32 bits.
    if (!bytes || rowBytes > uint64_t(std::numeric_limits<int32_t>::max()) ||
        *bytes > uint64_t(std::numeric_limits<std::ptrdiff_t>::max()))
        throw std::bad_alloc();
    PlaneBuffer buffer;
    buffer.raw.reset(new uint8_t[*bytes]);
    const auto address = reinterpret_cast<uintptr_t>(buffer.raw.get());
    buffer.first = buffer.raw.get() + ((16 - address % 16) % 16);
    buffer.rowBytes = static_cast<int32_t>(rowBytes);
    buffer.planeBytes = static_cast<int64_t>(rowBytes) * height;
    return buffer;
}
