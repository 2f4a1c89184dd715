#include <cstring>
#include <emmintrin.h>

#include "engine/passes/PinxVector.h"
#include "image/PixelCursors.h"
#include "image/PixelWriters.h"

namespace
{

struct PinxSse2Traits
{
    using Implementation = nvImplementationSSE2;
    using Writer16 = PixelWriter3x16Sse2;
    static constexpr bool wide = true;
    static constexpr bool prefetch = false;

    // Four samples widened in integer lanes; a partial group one by one, so that nothing past the
    // row's end is read.
    template <typename Sample> static __m128 Widen(const Sample* row, int32_t count)
    {
        if (count < 4)
            return WidenLanes(row, count);
        const __m128i zero = _mm_setzero_si128();
        if constexpr (sizeof(Sample) == 1)
        {
            int32_t bytes;
            std::memcpy(&bytes, row, sizeof(bytes));
            const __m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
            return _mm_cvtepi32_ps(_mm_or_si128(lanes, _mm_slli_epi32(lanes, 8))); // 257 v
        }
        else
            return _mm_cvtepi32_ps(
                _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)), zero));
    }

    static void ToUint16(__m128 value, uint16_t* out)
    {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out),
                         PackUnsigned16(_mm_cvttps_epi32(ClampToUint16Range(value))));
    }

    // SSE2 packs 32-bit lanes to 16 bits only with signed saturation, which would turn the neutral
    // contrast 32768 into 32767: the lanes (already in 0 .. 65535) are moved into the signed range,
    // packed, and moved back by flipping the top bit.
    static __m128i PackUnsigned16(__m128i lanes)
    {
        const __m128i shifted = _mm_sub_epi32(lanes, _mm_set1_epi32(32768));
        return _mm_xor_si128(_mm_packs_epi32(shifted, shifted), _mm_set1_epi16(static_cast<int16_t>(0x8000)));
    }
};

} // namespace

// 15.5 ms CPU per 1024 x 1024 area with 10 points, groups of eight in AVX2 lanes, pinned
// (engine_passes_bench PinxPass/set:3).
void InterpolateHandles8SSE2(const PinxShared& shared, pinx_loop_params<nvImplementationSSE2> block)
{
    InterpolateRowsVector<PinxSse2Traits, PixelCursor3x8Sse2>(shared, block);
}

void InterpolateHandles16SSE2(const PinxShared& shared, pinx_loop_params<nvImplementationSSE2> block)
{
    InterpolateRowsVector<PinxSse2Traits, PixelCursor3x16Sse2>(shared, block);
}
