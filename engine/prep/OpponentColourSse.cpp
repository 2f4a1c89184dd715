#include "engine/prep/GroupsOfFour.h"
#include "engine/prep/OpponentColourSimd.h"

namespace opponent
{
namespace
{
// SSE has no packed integers: the four samples are widened one by one (8-bit as v * 257).
template <typename Sample> __m128 LoadFullScale(const Sample* samples)
{
    const int32_t scale = sizeof(Sample) == 1 ? 257 : 1;
    return _mm_setr_ps(float(samples[0] * scale), float(samples[1] * scale), float(samples[2] * scale),
                       float(samples[3] * scale));
}

template <typename Sample>
void ConvertIn(const Sample* const (&source)[3], float* const (&destination)[3], int32_t count)
{
    ForGroupsOfFour(
        source, destination, count,
        [](const Sample* p0, const Sample* p1, const Sample* p2, float* y, float* cb, float* cr)
        { simd::StoreConvertedIn(LoadFullScale(p0), LoadFullScale(p1), LoadFullScale(p2), y, cb, cr); });
}
} // namespace

void ConvertInRowSSE(const uint8_t* const (&source)[3], float* const (&destination)[3], int32_t count)
{
    ConvertIn(source, destination, count);
}

void ConvertInRowSSE(const uint16_t* const (&source)[3], float* const (&destination)[3], int32_t count)
{
    ConvertIn(source, destination, count);
}

void ConvertOutRowSSE(const float* const (&source)[3], float* const (&destination)[3], int32_t count)
{
    ForGroupsOfFour(source, destination, count, simd::ConvertOutGroup);
}
} // namespace opponent
