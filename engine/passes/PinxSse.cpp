#include "engine/passes/PinxVector.h"
#include "image/PixelCursors.h"
#include "image/PixelWriters.h"

namespace
{

// SSE has packed float arithmetic only: the lanes are converted one by one.
struct PinxSseTraits
{
    using Implementation = nvImplementationSSE;
    using Writer16 = PixelWriter3x16Sse;
    static constexpr bool wide = false;
    static constexpr bool prefetch = true;

    template <typename Sample> static __m128 Widen(const Sample* row, int32_t count)
    {
        return WidenLanes(row, count);
    }

    static void ToUint16(__m128 value, uint16_t* out)
    {
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, ClampToUint16Range(value));
        for (int32_t lane = 0; lane < 4; ++lane)
            out[lane] = static_cast<uint16_t>(_mm_cvtt_ss2si(_mm_load_ss(&lanes[lane])));
    }
};

} // namespace

// 27.8 ms CPU per 1024 x 1024 area with 10 points, pinned (engine_passes_bench PinxPass/set:2).
void InterpolateHandles8SSE(const PinxShared& shared, pinx_loop_params<nvImplementationSSE> block)
{
    InterpolateRowsVector<PinxSseTraits, PixelCursor3x8Sse>(shared, block);
}

void InterpolateHandles16SSE(const PinxShared& shared, pinx_loop_params<nvImplementationSSE> block)
{
    InterpolateRowsVector<PinxSseTraits, PixelCursor3x16Sse>(shared, block);
}
