#include "engine/prep/PrepPasses.h"

#include <array>

#include "engine/interface/RirInterface.h"
#include "engine/prep/BandScheduling.h"
#include "engine/prep/KernelMembers.h"
#include "engine/prep/OpponentColour.h"

const PrepKernels& PrepKernelsFor(int32_t kernelSet, int32_t sourceBytes)
{
    static const KernelMembers<PrepKernels> members = {
        .portable8 = {ConvertIn8AnsiC, SmoothPassAnsiC, ConvertOutAnsiC},
        .portable16 = {ConvertIn16AnsiC, SmoothPassAnsiC, ConvertOutAnsiC},
        .sse8 = {ConvertIn8SSE, SmoothPassSSE, ConvertOutSSE},
        .sse16 = {ConvertIn16SSE, SmoothPassSSE, ConvertOutSSE},
        .sse2_8 = {ConvertIn8SSE2, SmoothPassSSE2, ConvertOutSSE2},
        .sse2_16 = {ConvertIn16SSE2, SmoothPassSSE2, ConvertOutSSE2},
    };
    return members.For(kernelSet, sourceBytes);
}

bool RunBandPasses(const PrepResources& resources, const RIR_CALL_FILTER* call, _qorImage* destination,
                   const qorRect* r3, const qorRect* r2, const qorRect* r1, const qorRect* r0,
                   const PrepKernels& kernels)
{
    // The passes take turns between two images, laid over r3 and r2 on memory the filter keeps: each
    // holds the areas nested in its own, and making and first touching a fresh image per pass cost
    // as much as the pass itself. Pass p reads image p mod 2 and writes the other.
    // The three passes: 1.26 s with four images, 0.78 s with two (Process24MP, SSE2, miss). Keeping
    // the two, and the LSC read-back and blur: a miss from 4.55 s to 4.11 s, best of three at a
    // load average near 21 on the shared 8-processor machine (Process24MP, SSE2, 8-bit).
    const _qorImage* source = call->src;
    if (source->channels != 3)
    {
        return false;
    }
    const auto lay = [&](KeptImage& image, const qorRect* area)
    { return image.Lay(source->width, source->height, source->colourType, 4, *area); };
    _qorImage* const images[2] = {lay((*resources.scratch)[0], r3), lay((*resources.scratch)[1], r2)};
    if (!images[0] || !images[1])
    {
        return false;
    }
    const std::array<const qorRect*, 4> areas = {r3, r2, r1, r0};
    // 750 ms on the calling thread, 195 ms in bands (Process24MP, SSE2, miss).
    RunOverAreaInBands(*resources.pool, *r3, resources.bandCount,
                       [&](const qorRect& band) { kernels.convertIn(call->src, images[0], &band); });
    for (int32_t pass = 0; pass < 3; ++pass)
    {
        const _qorImage* from = images[pass % 2];
        _qorImage* target = images[(pass + 1) % 2];
        const qorRect* sourceArea = areas[pass];
        const qorRect* targetArea = areas[pass + 1];
        RunInBands(
            *resources.pool, targetArea->y, targetArea->height, RemainderLastBandRows, resources.bandCount,
            [&](const BandRows& rows)
            { kernels.smooth(call, from, target, sourceArea, targetArea, pass, rows.first, rows.last); });
    }
    // 780 ms on the calling thread, 240 ms in bands (Process24MP, SSE2, miss).
    RunOverAreaInBands(*resources.pool, *r0, resources.bandCount,
                       [&](const qorRect& band) { kernels.convertOut(images[1], destination, &band); });
    return true;
}

int32_t RunJoinedInterpolationBands(JoinedInterpolationJob job, const LSC_joined_interpolation_param& block,
                                    const PrepResources& resources)
{
    RunInBands(*resources.pool, block.area->y, block.area->height, EvenBandRows, resources.bandCount,
               [&](const BandRows& rows)
               {
                   LSC_joined_interpolation_param band = block;
                   band.firstRow = rows.first;
                   band.lastRow = rows.last;
                   job(band);
               });
    return 0;
}
