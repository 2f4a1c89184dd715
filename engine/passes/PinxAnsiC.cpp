/*
 * Runs the pinx pass pixel by pixel in plain floats over one block of rows: each active point is
 * weighted by the inverse cube of its feature distance, and the weighted means of its brightness,
 * structure, contrast, shadow, target and colour matrix give the pixel's brightness and structure
 * planes, its three tone samples and its colour, which is the source colour mixed by the mean
 * matrix and then by the global matrix. The 8- and 16-bit entry points differ only in the source
 * cursor.
 */
#include <cmath>

#include "engine/passes/PinxBand.h"
#include "engine/passes/SampleConversion.h"
#include "image/PixelCursors.h"
#include "image/PixelWriters.h"

namespace
{

template <typename SourceCursor>
void InterpolateRowsAnsiC(const PinxShared& shared, const pinx_loop_params<nvImplementationANSIC>& block)
{
    // An empty block returns before any band is opened.
    if (block.last_row < block.first_row)
        return;
    const PinxGlobalTerms terms = DerivePinxGlobalTerms(shared.globals);
    PinxBand<SourceCursor, PixelWriter3x16Ansi> band(block);
    if (!band.Valid())
        return;
    const KernelHandle<nvImplementationANSIC>* handles = block.handles->aligned;
    const qorRect& area = block.area;
    for (int32_t y = block.first_row; y <= block.last_row; ++y)
    {
        // An abort ends the block after the rows already written.
        if (shared.host->checkabort(shared.host))
            break;
        band.StartRow(y);
        const float* prep[3];
        for (int32_t plane = 0; plane < 3; ++plane)
            prep[plane] = band.prep.Planes().At(plane, area.x, y);
        float* brightness = band.brightness.Planes().At(0, area.x, y);
        float* structure = band.structure.Planes().At(0, area.x, y);
        const float fy = static_cast<float>(y);
        for (int32_t i = 0; i < area.width; ++i)
        {
            const float fx = static_cast<float>(area.x + i);
            const float p0 = prep[0][i], p1 = prep[1][i], p2 = prep[2][i];
            float weight = kBackgroundWeight;
            // With no active points q = 1 / kBackgroundWeight and m is kBackgroundWeight times the
            // identity, so mixed comes back to the source colour and brightness is
            // terms.brightness alone.
            float m[3][3] = {{kBackgroundWeight, 0, 0}, {0, kBackgroundWeight, 0}, {0, 0, kBackgroundWeight}};
            float sumBrightness = 0, sumContrast = 0, sumStructure = 0, sumShadow = 0, sumTarget = 0;
            for (int32_t a = 0; a < shared.activeCount; ++a)
            {
                const KernelHandle<nvImplementationANSIC>& h = handles[shared.activePoints[a]];
                const float dx = fx - h.x.Value();
                const float dy = fy - h.y.Value();
                const float d = std::sqrt(dx * dx + dy * dy);
                const float distance =
                    std::fabs(p0 - h.c0.Value()) * h.lightnessScale.Value() + d * h.distanceScale.Value() +
                    (std::fabs(p1 - h.c1.Value()) + std::fabs(p2 - h.c2.Value())) * h.chromaScale.Value() +
                    h.bias.Value();
                const float w = 1.0f / (distance * distance * distance);
                weight += w;
                sumBrightness += w * h.brightness.Value();
                sumContrast += w * h.contrast.Value();
                sumStructure += w * h.structure.Value();
                sumShadow += w * h.shadow.Value();
                sumTarget += w * (h.brightness.Value() + h.c0.Value());
                for (int32_t r = 0; r < 3; ++r)
                    for (int32_t c = 0; c < 3; ++c)
                        m[r][c] += w * h.matrix[3 * r + c].Value();
            }
            const float q = 1.0f / weight;
            brightness[i] = sumBrightness * q + terms.brightness;
            structure[i] = sumStructure * q + terms.structure;
            // The target term divides by the points' weight alone, so the background does not pull
            // it towards 0 as it does the others.
            band.tone.Put(RoundToUint16(sumContrast * q + 32768),
                          RoundToUint16((sumShadow * q + terms.shadow) * 40.96f),
                          RoundToUint16(sumTarget / (weight - kBackgroundWeight)));
            const float s[3] = {band.Source(0), band.Source(1), band.Source(2)};
            float mixed[3];
            for (int32_t r = 0; r < 3; ++r)
                mixed[r] = q * (m[r][0] * s[0] + m[r][1] * s[1] + m[r][2] * s[2]);
            float out[3];
            for (int32_t r = 0; r < 3; ++r)
                out[r] = terms.matrix[r][0] * mixed[0] + terms.matrix[r][1] * mixed[1] +
                         terms.matrix[r][2] * mixed[2];
            band.colour.Put(RoundToUint16(out[0]), RoundToUint16(out[1]), RoundToUint16(out[2]));
            // The source cursor moves with i, after Source has read the current pixel.
            band.source.Advance();
        }
    }
}

} // namespace

// 199 ms CPU per 1024 x 1024 area with 10 points on a shared 8-vCPU 2.1 GHz machine
// (engine_passes_bench PinxPass/set:1).
void InterpolateHandles8AnsiC(const PinxShared& shared, pinx_loop_params<nvImplementationANSIC> block)
{
    InterpolateRowsAnsiC<PixelCursor3x8Ansi>(shared, block);
}

void InterpolateHandles16AnsiC(const PinxShared& shared, pinx_loop_params<nvImplementationANSIC> block)
{
    InterpolateRowsAnsiC<PixelCursor3x16Ansi>(shared, block);
}
