/*
 * Holds the SSE2 row kernels. Their loads widen samples with packed-integer unpacking instead of
 * scalar conversions.
 */
#include <cstring>
#include <emmintrin.h>

#include "engine/prep/OpponentColourSimd.h"

namespace opponent
{
namespace
{
// Interleaving each byte with itself gives v * 257 without a multiplication.
__m128 LoadFullScale(const uint8_t* samples)
{
    int32_t packed;
    // Copying avoids assuming that the four bytes are aligned.
    std::memcpy(&packed, samples, sizeof packed);
    const __m128i bytes = _mm_cvtsi32_si128(packed);
    // Each byte v paired with itself forms the 16-bit word v * 256 + v. Example: 128 becomes
    // 32896.
    const __m128i words = _mm_unpacklo_epi8(bytes, bytes);
    // Unpacking with zero extends the words without sign, so samples of 32768 and above stay
    // positive.
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, _mm_setzero_si128()));
}

__m128 LoadFullScale(const uint16_t* samples)
{
    // Reads exactly four 16-bit samples and zeroes the upper half of the register.
    const __m128i words = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples));
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, _mm_setzero_si128()));
}

constexpr auto kLoadFullScale = [](const auto* samples) { return LoadFullScale(samples); };
} // namespace

void ConvertInRowSSE2(const uint8_t* const (&source)[3], float* const (&destination)[3], int32_t count)
{
    simd::ConvertInRow(source, destination, count, kLoadFullScale);
}

void ConvertInRowSSE2(const uint16_t* const (&source)[3], float* const (&destination)[3], int32_t count)
{
    simd::ConvertInRow(source, destination, count, kLoadFullScale);
}

void ConvertOutRowSSE2(const float* const (&source)[3], float* const (&destination)[3], int32_t count)
{
    ForGroupsOfFour(source, destination, count, simd::ConvertOutGroup);
}
} // namespace opponent
