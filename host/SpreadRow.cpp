#include "host/SpreadRow.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define LUMORA_SPREAD_SSSE3 1
#endif

namespace
{

template <int Count>
void SpreadScalar(const uint8_t* row, int32_t width, int bytes, uint8_t* const (&planes)[Count])
{
    for (int32_t x = 0; x < width; ++x)
        for (int k = 0; k < Count; ++k)
            std::memcpy(planes[k] + int64_t(x) * bytes, row + (int64_t(x) * Count + k) * bytes,
                        size_t(bytes));
}

#ifdef LUMORA_SPREAD_SSSE3

// Byte shuffles that gather one channel's samples out of 48 interleaved bytes: mask [c][v] takes
// from input vector v the bytes of channel c that lie in it (0x80 zeroes the others).
using Masks = std::array<std::array<std::array<int8_t, 16>, 3>, 3>;

constexpr Masks MakeMasks(int bytes)
{
    Masks masks{};
    for (int channel = 0; channel < 3; ++channel)
        for (int vector = 0; vector < 3; ++vector)
            for (int j = 0; j < 16; ++j)
            {
                const int source = ((j / bytes) * 3 + channel) * bytes + j % bytes - 16 * vector;
                masks[channel][vector][j] = source >= 0 && source < 16 ? int8_t(source) : int8_t(-128);
            }
    return masks;
}

constexpr Masks kMasks8 = MakeMasks(1);
constexpr Masks kMasks16 = MakeMasks(2);

// 16 bytes of each plane per 48 input bytes: a few shuffles per pixel group instead of a load and a
// store per sample. With it a 24-megapixel load costs at most 5 % over copying the frame out of the
// decoder (host_bench); the plain loop cost about 25 % on 16-bit TIFF.
__attribute__((target("ssse3"))) int32_t SpreadRgbSsse3(const uint8_t* row, int32_t width, int bytes,
                                                        uint8_t* const (&planes)[3])
{
    const Masks& masks = bytes == 1 ? kMasks8 : kMasks16;
    __m128i shuffle[3][3];
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 3; ++v)
            shuffle[c][v] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(masks[c][v].data()));
    const int32_t step = 16 / bytes;
    int32_t x = 0;
    for (; x + step <= width; x += step)
    {
        const uint8_t* in = row + int64_t(x) * 3 * bytes;
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32));
        for (int k = 0; k < 3; ++k)
        {
            const __m128i out = _mm_or_si128(
                _mm_or_si128(_mm_shuffle_epi8(a, shuffle[k][0]), _mm_shuffle_epi8(b, shuffle[k][1])),
                _mm_shuffle_epi8(c, shuffle[k][2]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(planes[k] + int64_t(x) * bytes), out);
        }
    }
    return x;
}

bool HasSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

#endif

} // namespace

void SpreadRgbRow(const uint8_t* row, int32_t width, int bytesPerSample, uint8_t* red, uint8_t* green,
                  uint8_t* blue)
{
    uint8_t* const planes[3] = {red, green, blue};
    int32_t done = 0;
#ifdef LUMORA_SPREAD_SSSE3
    if (HasSsse3())
        done = SpreadRgbSsse3(row, width, bytesPerSample, planes);
#endif
    const int64_t offset = int64_t(done) * bytesPerSample;
    uint8_t* const rest[3] = {red + offset, green + offset, blue + offset};
    SpreadScalar<3>(row + offset * 3, width - done, bytesPerSample, rest);
}

void SpreadFourSampleRow(const uint8_t* row, int32_t width, int bytesPerSample, uint8_t* first,
                         uint8_t* second, uint8_t* third, uint8_t* fourth)
{
    uint8_t* const planes[4] = {first, second, third, fourth};
    SpreadScalar<4>(row, width, bytesPerSample, planes);
}

void SpreadRunStrided(const uint8_t* run, int32_t count, int samples, int bytesPerSample,
                      uint8_t* const* planes, int64_t step)
{
    for (int32_t i = 0; i < count; ++i)
        for (int k = 0; k < samples; ++k)
            std::memcpy(planes[k] + i * step, run + (int64_t(i) * samples + k) * bytesPerSample,
                        size_t(bytesPerSample));
}
