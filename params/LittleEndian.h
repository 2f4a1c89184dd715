/*
 * Reads and writes integers and doubles as little-endian bytes by shifting, so the record layout
 * is the same on any host. Signed values travel as the bits of their unsigned counterparts.
 * Doubles travel as their 64-bit pattern, low word first.
 */
#pragma once

#include <bit>
#include <cstdint>

// Fixed-width little-endian fields of parameter records, independent of the host's byte order.
namespace LittleEndian
{
inline void StoreUInt32(std::uint8_t* out, std::uint32_t value)
{
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
    out[2] = static_cast<std::uint8_t>(value >> 16);
    out[3] = static_cast<std::uint8_t>(value >> 24);
}

inline std::uint32_t LoadUInt32(const std::uint8_t* in)
{
    // The bytes 0x78 0x56 0x34 0x12 load as 0x12345678.
    return std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8 | std::uint32_t{in[2]} << 16 |
           std::uint32_t{in[3]} << 24;
}

inline void StoreInt32(std::uint8_t* out, std::int32_t value)
{
    // The unsigned cast keeps the two's-complement bits, so -1 is stored as four 0xFF bytes.
    StoreUInt32(out, static_cast<std::uint32_t>(value));
}

inline std::int32_t LoadInt32(const std::uint8_t* in)
{
    return static_cast<std::int32_t>(LoadUInt32(in));
}

inline void StoreInt16(std::uint8_t* out, std::int16_t value)
{
    const auto bits = static_cast<std::uint16_t>(value);
    out[0] = static_cast<std::uint8_t>(bits);
    out[1] = static_cast<std::uint8_t>(bits >> 8);
}

inline std::int16_t LoadInt16(const std::uint8_t* in)
{
    // The combined value is narrowed through uint16_t to restore the sign: the bytes 0xFF 0xFF
    // load as -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | in[1] << 8));
}

inline void StoreDouble(std::uint8_t* out, double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    // The low 32 bits go to out and the high 32 bits to out + 4, making the whole 8 bytes
    // little-endian.
    StoreUInt32(out, static_cast<std::uint32_t>(bits));
    StoreUInt32(out + 4, static_cast<std::uint32_t>(bits >> 32));
}

inline double LoadDouble(const std::uint8_t* in)
{
    // bit_cast restores the exact stored bit pattern, including signed zero.
    return std::bit_cast<double>(std::uint64_t{LoadUInt32(in)} | std::uint64_t{LoadUInt32(in + 4)} << 32);
}
} // namespace LittleEndian
