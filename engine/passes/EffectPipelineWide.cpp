#include "engine/passes/EffectPipelineWide.h"

#include <immintrin.h>

// Only this file's functions use AVX2, and only where the processor has it (WideKernelsAvailable):
// no fused multiply-add, which would change the values.
#if defined(__clang__)
// Clang takes the target only on each function.
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace
{
constexpr int32_t kLanes = 8;

__m256i Splat(int32_t value)
{
    return _mm256_set1_epi32(value);
}

__m256i Clamp(__m256i value, int32_t low, int32_t high)
{
    return _mm256_min_epi32(_mm256_max_epi32(value, Splat(low)), Splat(high));
}

__m256i Clamp16(__m256i value)
{
    return Clamp(value, 0, 65535);
}

__m256i Multiply(__m256i a, __m256i b)
{
    return _mm256_mullo_epi32(a, b);
}

__m256i Add(__m256i a, __m256i b)
{
    return _mm256_add_epi32(a, b);
}

__m256i Subtract(__m256i a, __m256i b)
{
    return _mm256_sub_epi32(a, b);
}

// mask ? chosen : otherwise, lane by lane.
__m256i Select(__m256i mask, __m256i chosen, __m256i otherwise)
{
    return _mm256_blendv_epi8(otherwise, chosen, mask);
}

// table[index] of each lane, read one by one: AVX2 gathers took longer than plain loads here (a
// fifth of the wide pipeline's time).
[[gnu::always_inline]] inline __m256i Gather(const int32_t* table, __m256i index)
{
    alignas(32) int32_t cells[kLanes];
    _mm256_store_si256(reinterpret_cast<__m256i*>(cells), index);
    return _mm256_setr_epi32(table[cells[0]], table[cells[1]], table[cells[2]], table[cells[3]],
                             table[cells[4]], table[cells[5]], table[cells[6]], table[cells[7]]);
}

// Each lane's two neighbouring table cells, cell and cell + 1, as (first cells, second cells): one
// load per lane and pair, where a gather would read each cell on its own.
void LoadCellPairs(const double* table, __m128i cell, __m256d& first, __m256d& second)
{
    alignas(16) int32_t cells[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(cells), cell);
    const __m256d even = _mm256_set_m128d(_mm_loadu_pd(table + cells[2]), _mm_loadu_pd(table + cells[0]));
    const __m256d odd = _mm256_set_m128d(_mm_loadu_pd(table + cells[3]), _mm_loadu_pd(table + cells[1]));
    first = _mm256_unpacklo_pd(even, odd);
    second = _mm256_unpackhi_pd(even, odd);
}

__m256i LoadSamples(const uint16_t* row)
{
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
}

// The truncated quotient of integers below 2^24 in magnitude by positive ones: both are exact in
// floats, and the float quotient's rounding error, below 1 / divisor, never carries it across an
// integer, so that its truncation is the integer division's.
__m256i Quotient(__m256i dividend, __m256i divisor)
{
    return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(dividend), _mm256_cvtepi32_ps(divisor)));
}

// TruncateClamped of floats: NaN gives 0, the bounds are exact floats.
__m256i TruncateClampedLanes(__m256 value, float low, float high)
{
    const __m256 ordered = _mm256_cmp_ps(value, value, _CMP_ORD_Q);
    const __m256 held = _mm256_min_ps(_mm256_max_ps(value, _mm256_set1_ps(low)), _mm256_set1_ps(high));
    return _mm256_cvttps_epi32(_mm256_and_ps(held, ordered));
}

__m256i Luma(const __m256i c[3])
{
    return Add(Add(Multiply(c[0], Splat(612)), Multiply(c[1], Splat(1202))), Multiply(c[2], Splat(234)));
}

// floor(a * b / 2^shift) without the scalar pipeline's 64-bit product: with a = aHigh 2^shift + aLow
// and b = bHigh 2^shift + bLow, it is a bHigh + aHigh bLow + floor(aLow bLow / 2^shift), each term
// within 32 bits for the pipeline's a and b (the high parts are small, the low parts below 2^shift).
__m256i ProductFloor(__m256i a, __m256i b, int32_t shift)
{
    const __m256i lowMask = Splat((1 << shift) - 1);
    const __m256i aHigh = _mm256_srai_epi32(a, shift);
    const __m256i aLow = _mm256_and_si256(a, lowMask);
    const __m256i bHigh = _mm256_srai_epi32(b, shift);
    const __m256i bLow = _mm256_and_si256(b, lowMask);
    return Add(Add(Multiply(a, bHigh), Multiply(aHigh, bLow)),
               _mm256_srli_epi32(Multiply(aLow, bLow), shift));
}

// LiftChannel of the three channels where lifting is set.
void Lift(const OrreryTables& tables, __m256i c[3], __m256i localLuminance, __m256i shadow, __m256i lifting)
{
    const __m256i liftRow = _mm256_min_epi32(_mm256_srai_epi32(Luma(c), 20), Splat(127));
    const __m256i luminanceColumn = _mm256_min_epi32(_mm256_srli_epi32(localLuminance, 9), Splat(127));
    const __m256i liftColumn =
        Gather(tables.liftIndexTable[0].data(), Add(_mm256_slli_epi32(liftRow, 7), luminanceColumn));
    const __m256i column = _mm256_min_epi32(_mm256_srai_epi32(liftColumn, 8), Splat(255));
    const __m256i z = _mm256_and_si256(liftColumn, Splat(255));
    const __m256i restZ = Subtract(Splat(256), z);
    const int32_t* lift = tables.liftTable[0].data();
    constexpr int32_t stride = 257;
    for (int32_t i = 0; i < 3; ++i)
    {
        const __m256i row = _mm256_min_epi32(_mm256_srai_epi32(c[i], 8), Splat(255));
        const __m256i f = _mm256_and_si256(c[i], Splat(255));
        const __m256i restF = Subtract(Splat(256), f);
        const __m256i cell = Add(Multiply(row, Splat(stride)), column);
        const __m256i x0 = _mm256_srai_epi32(
            Add(Multiply(Gather(lift + stride, cell), f), Multiply(Gather(lift, cell), restF)), 8);
        const __m256i x1 = _mm256_srai_epi32(
            Add(Multiply(Gather(lift + stride + 1, cell), f), Multiply(Gather(lift + 1, cell), restF)), 8);
        const __m256i lifted = _mm256_srai_epi32(Add(Multiply(x1, z), Multiply(x0, restZ)), 8);
        // (lifted S + c (4096 - S)) >> 12 is c + ((lifted - c) S >> 12).
        const __m256i mixed = Add(c[i], ProductFloor(Subtract(lifted, c[i]), shadow, 12));
        c[i] = Select(lifting, Clamp16(mixed), c[i]);
    }
}

// StructureLuminanceChange, 0 where structure is 0.
__m256i StructureChange(const OrreryTables& tables, const __m256i c[3], __m256i localLuminance,
                        __m256 structure)
{
    const __m256i luminance = _mm256_min_epi32(_mm256_srai_epi32(Luma(c), 16), Splat(2047));
    const __m256i pivot =
        Clamp(Add(Splat(850),
                  _mm256_srai_epi32(
                      Multiply(Subtract(_mm256_srli_epi32(localLuminance, 5), Splat(850)), Splat(1090)), 10)),
              0, 2047);
    const __m256i amount =
        TruncateClampedLanes(structure, -float(effect::kLargestStructure), float(effect::kLargestStructure));
    const __m256i below = _mm256_cmpgt_epi32(pivot, luminance);
    // Where below, the pivot is at least 1.
    const __m256i belowQuotient =
        Quotient(Multiply(luminance, Splat(2047)), _mm256_max_epi32(pivot, Splat(1)));
    const __m256i aboveQuotient = Add(Splat(2047), Quotient(Multiply(Subtract(pivot, luminance), Splat(2047)),
                                                            Subtract(Splat(2048), pivot)));
    const __m256i u = Clamp(Select(below, belowQuotient, aboveQuotient), 0, 2047);

    // The pair of knots around the amount, 0 for amounts of 2047 and more .. 3 below -2047, and the
    // position j between them.
    const __m256i pair =
        Add(Add(Splat(3), _mm256_cmpgt_epi32(amount, Splat(-2048))),
            Add(_mm256_cmpgt_epi32(amount, Splat(-1)), _mm256_cmpgt_epi32(amount, Splat(2046))));
    const __m256i j = Subtract(Multiply(Subtract(Splat(2), pair), Splat(2047)), amount);
    using S = OrreryTables;
    const int32_t* t = tables.structureTables[0].data();
    constexpr int32_t n = S::kStructureEntries;
    const __m256i knot = Add(_mm256_slli_epi32(pair, 11), u); // pair * n + u
    const __m256i sum = Add(Add(Multiply(Gather(t + S::H00 * n, j), Gather(t + S::C0 * n, knot)),
                                Multiply(Gather(t + S::H10 * n, j), Gather(t + S::D0 * n, knot))),
                            Add(Multiply(Gather(t + S::H01 * n, j), Gather(t + S::C1 * n, knot)),
                                Multiply(Gather(t + S::H11 * n, j), Gather(t + S::D1 * n, knot))));
    const __m256i v = _mm256_srai_epi32(sum, 11);
    const __m256i belowResult = _mm256_srai_epi32(Multiply(v, pivot), 11);
    const __m256i aboveResult =
        Add(_mm256_srai_epi32(Multiply(Subtract(Splat(2047), v), Subtract(Splat(2047), pivot)), 11), pivot);
    const __m256i result = Clamp(Select(below, belowResult, aboveResult), 0, 2047);
    const __m256i change = _mm256_slli_epi32(Subtract(result, luminance), 5);
    const __m256i structured =
        _mm256_castps_si256(_mm256_cmp_ps(structure, _mm256_setzero_ps(), _CMP_NEQ_UQ));
    return _mm256_and_si256(change, structured);
}

// A power table position value / step held to 0 .. last, as its cell, held to the last one that
// has a neighbour, and the fraction beyond the cell.
struct TablePosition
{
    __m128i cell;
    __m256d fraction;
};

TablePosition PositionOf(__m256d value, double step, int32_t last)
{
    const __m256d position =
        _mm256_min_pd(_mm256_max_pd(_mm256_div_pd(value, _mm256_set1_pd(step)), _mm256_setzero_pd()),
                      _mm256_set1_pd(double(last)));
    const __m128i cell = _mm_min_epi32(_mm256_cvttpd_epi32(position), _mm_set1_epi32(last - 1));
    return {cell, _mm256_sub_pd(position, _mm256_cvtepi32_pd(cell))};
}

// PowerLookup of the three channels of four pixels, in the scalar lookup's double operations.
void PowerLookups(const OrreryTables& tables, __m128i exposure, const __m128i c[3], __m128i v[3])
{
    const __m128i gain = _mm_add_epi32(exposure, _mm_set1_epi32(76800));
    const __m256d one = _mm256_set1_pd(1.0);
    const TablePosition row = PositionOf(
        _mm256_sub_pd(_mm256_set1_pd(1.28),
                      _mm256_mul_pd(_mm256_cvtepi32_pd(exposure), _mm256_set1_pd(effect::kExposurePerRow))),
        effect::kRowStep, 255);
    const __m256d fr = row.fraction;
    const __m256d restR = _mm256_sub_pd(one, fr);
    const __m256d gains = _mm256_cvtepi32_pd(gain);
    const __m128i rowStart = _mm_slli_epi32(row.cell, 7);
    const __m128i blackedOut = _mm_cmpgt_epi32(_mm_set1_epi32(1), gain);
    const double* upper = tables.powerTable[0].data();
    const double* lower = tables.powerTable[1].data();
    for (int32_t i = 0; i < 3; ++i)
    {
        const TablePosition column = PositionOf(_mm256_mul_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(c[i]), gains),
                                                              _mm256_set1_pd(effect::kGainPerExposure)),
                                                effect::kColumnStep, 127);
        const __m256d fk = column.fraction;
        const __m256d restK = _mm256_sub_pd(one, fk);
        const __m128i cell = _mm_add_epi32(rowStart, column.cell);
        __m256d upper0, upper1, lower0, lower1;
        LoadCellPairs(upper, cell, upper0, upper1);
        LoadCellPairs(lower, cell, lower0, lower1);
        const __m256d top = _mm256_add_pd(_mm256_mul_pd(restK, upper0), _mm256_mul_pd(fk, upper1));
        const __m256d bottom = _mm256_add_pd(_mm256_mul_pd(restK, lower0), _mm256_mul_pd(fk, lower1));
        // Rounded to nearest, ties to even, in the default rounding mode.
        const __m128i value =
            _mm256_cvtpd_epi32(_mm256_add_pd(_mm256_mul_pd(restR, top), _mm256_mul_pd(fr, bottom)));
        v[i] = _mm_andnot_si128(blackedOut, value);
    }
}

} // namespace

void RunEffectPipelinesWide(const EffectTables& tables, const EffectRowInputs& row, int32_t (*out)[3],
                            HistogramCounts* histogram)
{
    const OrreryTables& constants = *tables.constants;
    const int32_t x = row.column;
    __m256i c[3];
    for (int32_t i = 0; i < 3; ++i)
        c[i] = LoadSamples(row.colour[i] + x);
    const __m256i contrast = LoadSamples(row.tone[0] + x);
    const __m256i shadow = Subtract(LoadSamples(row.tone[1] + x), Splat(effect::kNeutralShadow));
    const __m256i target = LoadSamples(row.tone[2] + x);
    const __m256i localLuminance = LoadSamples(row.lsc + x);

    if (tables.shadowInEffect)
    {
        const __m256i lifting = _mm256_cmpgt_epi32(shadow, _mm256_setzero_si256());
        if (!_mm256_testz_si256(lifting, lifting))
            Lift(constants, c, localLuminance, shadow, lifting);
    }

    const __m256 structure = _mm256_loadu_ps(row.structure + x);
    const bool structured =
        _mm256_movemask_ps(_mm256_cmp_ps(structure, _mm256_setzero_ps(), _CMP_NEQ_UQ)) != 0;
    const __m256i change =
        structured ? StructureChange(constants, c, localLuminance, structure) : _mm256_setzero_si256();
    // The smaller brightness, the first when either is NaN, as the scalar comparison takes it.
    const __m256 smaller =
        _mm256_min_ps(_mm256_loadu_ps(row.blurred + x), _mm256_loadu_ps(row.brightness + x));
    const __m256i exposure =
        Clamp(Add(TruncateClampedLanes(smaller, -float(1 << 30), float(1 << 30)), change),
              effect::kLowestExposure, effect::kHighestExposure);

    __m256i v[3];
    {
        __m128i halves[2][3];
        for (int32_t half = 0; half < 2; ++half)
        {
            const auto part = [half](__m256i lanes)
            { return half == 0 ? _mm256_castsi256_si128(lanes) : _mm256_extracti128_si256(lanes, 1); };
            const __m128i channels[3] = {part(c[0]), part(c[1]), part(c[2])};
            PowerLookups(constants, part(exposure), channels, halves[half]);
        }
        for (int32_t i = 0; i < 3; ++i)
            v[i] = _mm256_set_m128i(halves[1][i], halves[0][i]);
    }

    // The spread around the mean grows by |e| / 32768; the values are not negative.
    const __m256i mean = Quotient(Add(Add(v[0], v[1]), v[2]), Splat(3));
    const __m256i spread = _mm256_abs_epi32(exposure);
    const __m256i pivot = Quotient(_mm256_slli_epi32(target, 1), Splat(3));
    const __m256i factor = _mm256_srai_epi32(contrast, 2);
    for (int32_t i = 0; i < 3; ++i)
    {
        c[i] = Clamp16(Add(v[i], ProductFloor(Subtract(v[i], mean), spread, 15)));
        c[i] = Clamp16(Add(pivot, _mm256_srai_epi32(Multiply(Subtract(c[i], pivot), factor), 13)));
    }

    if (tables.shadowInEffect)
    {
        const __m256i deepening = _mm256_cmpgt_epi32(_mm256_setzero_si256(), shadow);
        if (!_mm256_testz_si256(deepening, deepening))
        {
            const __m256i twice = _mm256_slli_epi32(shadow, 1);
            const __m256i slope = _mm256_srai_epi32(Subtract(Splat(65535), twice), 4);
            for (__m256i& channel : c)
                channel = Select(
                    deepening, Clamp16(Add(_mm256_srai_epi32(Multiply(slope, channel), 12), twice)), channel);
        }
    }

    alignas(32) int32_t entries[3][kLanes];
    for (int32_t i = 0; i < 3; ++i)
        _mm256_store_si256(reinterpret_cast<__m256i*>(entries[i]), _mm256_srai_epi32(c[i], 5));
    for (int32_t k = 0; k < kLanes; ++k)
        for (int32_t i = 0; i < 3; ++i)
            out[k][i] = tables.tones->output[size_t(i)][size_t(entries[i][k])];
    if (histogram)
        for (int32_t i = 0; i < 3; ++i)
            for (int32_t k = 0; k < kLanes; ++k)
                ++(*histogram)[size_t(i)][tables.tones->bin[size_t(entries[i][k])]];
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
