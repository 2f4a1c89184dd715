/*
 * Fetches or builds the LSC image of a filter call. GetLSCTile looks the image up in the LSC cache
 * by factor and area. On a miss it lays the read-back and its blur on scratch kept memory over r1,
 * and makes the LSC image as a cache-miss image over r0. It then reads the bilateral grid back in
 * bands, blurs and combines band by band, and inserts the entry. LscKernelsFor picks the
 * read-back, Gaussian and combine members by kernel set and source depth.
 */
#include "engine/prep/LscTile.h"

#include "engine/BilateralGrid.h"
#include "engine/interface/RirInterface.h"
#include "engine/prep/BandScheduling.h"
#include "engine/prep/CacheMissImage.h"
#include "engine/prep/KernelMembers.h"
#include "engine/prep/LockedPlanes.h"
#include "engine/prep/LscCombine.h"
#include "engine/prep/RowWriters.h"

namespace
{
constexpr int32_t kGray = qorColourGray;
constexpr int32_t kSampleBytes = 2;

// The single-precision 1.3 of the blur's sigma per unit of scale.
constexpr double kLscSigmaPerScale = double(1.3f);

template <typename Writer>
void CombineLsc(const _qorImage* readBack, const _qorImage* blurred, _qorImage* lsc, const qorRect* area)
{
    LockedPlanes<const uint16_t> a(readBack, *area, qorLockRead);
    LockedPlanes<const uint16_t> b(blurred, *area, qorLockRead);
    // If either lock gives no planes, the writer is never begun and lsc is left untouched over
    // area.
    if (!a.Valid() || !b.Valid())
    {
        return;
    }
    Writer writer;
    writer.Begin(lsc, area);
    for (int32_t y = area->y; y < area->y + area->height; ++y)
    {
        const uint16_t* readBackRow = a.Planes().At(0, area->x, y);
        const uint16_t* blurredRow = b.Planes().At(0, area->x, y);
        // MoveTo places the writer at the row's first column, so the Puts that follow fill
        // area->width samples left to right.
        writer.MoveTo(area->x, y);
        for (int32_t i = 0; i < area->width; ++i)
        {
            // Example: a read-back of 3200 (step 100) and a blur of 6400 (step 200) differ by 100
            // steps, which is clamped to 70, giving (100 + 70) * 32 = 5440.
            writer.Put(CombineLscSample(readBackRow[i], blurredRow[i]));
        }
    }
    writer.End();
}
} // namespace

const LscKernels& LscKernelsFor(int32_t kernelSet, int32_t sourceBytes)
{
    // Built once, on the first call. Both depths share a combine member, since the read-back is
    // always one 16-bit plane.
    static const KernelMembers<LscKernels> members = {
        .portable8 = {JoinedInterpolation8, Gaussian16AnsiC, CombineLsc<PixelWriter1x16Ansi>},
        .portable16 = {JoinedInterpolation16, Gaussian16AnsiC, CombineLsc<PixelWriter1x16Ansi>},
        .sse8 = {JoinedInterpolation8, Gaussian16SSE, CombineLsc<PixelWriter1x16Sse>},
        .sse16 = {JoinedInterpolation16, Gaussian16SSE, CombineLsc<PixelWriter1x16Sse>},
        .sse2_8 = {JoinedInterpolation8SSE2, Gaussian16SSE2, CombineLsc<PixelWriter1x16Sse2>},
        .sse2_16 = {JoinedInterpolation16SSE2, Gaussian16SSE2, CombineLsc<PixelWriter1x16Sse2>},
    };
    return members.For(kernelSet, sourceBytes);
}

_qorImage* GetLSCTile(const LscResources& resources, const RIR_CALL_FILTER* call, const qorRect* r0,
                      const qorRect* r1, const LscKernels& kernels)
{
    TileCacheEntryLSC entry;
    entry.SetKey(call->factor, call->area);
    // A hit returns the cached image without touching the grid or the scratch memory.
    if (resources.cache->Find(entry))
    {
        return entry.image;
    }
    if (!resources.grid->Built())
    {
        // Returning here, before anything is made, leaves nothing for the entry to release.
        return nullptr; // nothing to read back
    }
    const rirHostProxy& host = *resources.prep.host;
    const _qorImage* source = call->src;
    // The read-back and its blur lie on memory the filter keeps; the LSC image goes to the cache.
    _qorImage* readBack =
        (*resources.scratch)[0].Lay(source->width, source->height, kGray, kSampleBytes, *r1);
    _qorImage* blurred = (*resources.scratch)[1].Lay(source->width, source->height, kGray, kSampleBytes, *r1);
    _qorImage* lsc = MakeCacheMissImage(*resources.cache, *resources.kept, host, entry, source->width,
                                        source->height, kGray, kSampleBytes, *r0);
    if (readBack != nullptr && blurred != nullptr && lsc != nullptr)
    {
        const LSC_joined_interpolation_param block =
            JoinedInterpolationBlock(*resources.grid, source, readBack, r1, call->factor, 0, -1);
        // RunJoinedInterpolationBands returns only when every band is done, so the whole read-back
        // over r1 exists before any band starts to blur.
        RunJoinedInterpolationBands(kernels.interpolate, block, resources.prep);
        // Blur and combine: 600 ms on the calling thread, 90 ms in bands (Process24MP, SSE2, miss).
        // A band combines the rows it has just blurred, which no other band writes: one wait
        // fewer, and the blurred rows are still in the cache.
        const float sigma = static_cast<float>(call->scale * kLscSigmaPerScale);
        RunOverAreaInBands(*resources.prep.pool, *r0, resources.prep.bandCount,
                           [&](const qorRect& band)
                           {
                               kernels.blur(readBack, blurred, &band, sigma, -1);
                               kernels.combine(readBack, blurred, lsc, &band);
                           });
    }
    if (readBack == nullptr || blurred == nullptr || lsc == nullptr)
    {
        // Release gives back what the entry holds. The scratch images stay on their kept memory
        // for the next call.
        entry.Release(host);
        return nullptr;
    }

    if (IsLargeCacheArea(call->area, call->factor))
    {
        resources.cache->SetLimits(1, 0);
    }
    resources.cache->Insert(entry);
    return lsc;
}
