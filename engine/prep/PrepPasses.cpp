#include "engine/prep/PrepPasses.h"

#include <array>

#include "engine/HostProxy.h"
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

namespace
{
// The intermediate images of one call, freed in the order they were made.
class IntermediateImages
{
public:
    IntermediateImages(const rirHostProxy& host, const _qorImage* model,
                       const std::array<const qorRect*, 2>& areas)
        : host_(host)
    {
        for (std::size_t i = 0; i < areas.size(); ++i)
        {
            images_[i] = host_.CreateImage(model->width, model->height, model->colourType, 96, areas[i]);
        }
    }

    ~IntermediateImages()
    {
        for (_qorImage* image : images_)
        {
            host_.FreeImage(image);
        }
    }

    IntermediateImages(const IntermediateImages&) = delete;
    IntermediateImages& operator=(const IntermediateImages&) = delete;

    bool Complete() const
    {
        for (const _qorImage* image : images_)
        {
            if (image == nullptr)
            {
                return false;
            }
        }
        return true;
    }

    _qorImage* operator[](std::size_t i) const { return images_[i]; }

private:
    const rirHostProxy& host_;
    std::array<_qorImage*, 2> images_{};
};
} // namespace

bool RunBandPasses(const PrepResources& resources, const RIR_CALL_FILTER* call, _qorImage* destination,
                   const qorRect* r3, const qorRect* r2, const qorRect* r1, const qorRect* r0,
                   const PrepKernels& kernels)
{
    // The passes take turns between two images, made over r3 and r2: each holds the areas nested in
    // its own, and making and first touching a fresh image per pass cost as much as the pass itself.
    // Pass p reads image p mod 2 and writes the other.
    // The three passes: 1.26 s with four images, 0.78 s with two (Process24MP, SSE2, miss).
    const IntermediateImages images(*resources.host, call->src, {r3, r2});
    if (!images.Complete())
    {
        return false;
    }
    const std::array<const qorRect*, 4> areas = {r3, r2, r1, r0};
    // 750 ms on the calling thread, 195 ms in bands (Process24MP, SSE2, miss).
    RunOverAreaInBands(*resources.pool, *r3, resources.bandCount,
                       [&](const qorRect& band) { kernels.convertIn(call->src, images[0], &band); });
    for (int32_t pass = 0; pass < 3; ++pass)
    {
        const _qorImage* source = images[pass % 2];
        _qorImage* target = images[(pass + 1) % 2];
        const qorRect* sourceArea = areas[pass];
        const qorRect* targetArea = areas[pass + 1];
        RunInBands(
            *resources.pool, targetArea->y, targetArea->height, RemainderLastBandRows, resources.bandCount,
            [&](const BandRows& rows)
            { kernels.smooth(call, source, target, sourceArea, targetArea, pass, rows.first, rows.last); });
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
