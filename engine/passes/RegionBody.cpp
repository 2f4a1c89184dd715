#include "engine/passes/RegionBody.h"

#include <atomic>
#include <vector>

#include "engine/BilateralGrid.h"
#include "engine/Filter.h"
#include "engine/HostProxy.h"
#include "engine/passes/BlackFill.h"
#include "engine/passes/InkingView.h"
#include "engine/passes/KernelAreas.h"
#include "engine/passes/KernelFamilies.h"
#include "engine/passes/KernelRecords.h"
#include "engine/passes/PrepImage.h"
#include "engine/passes/WorkImages.h"
#include "engine/prep/BandScheduling.h"
#include "engine/prep/LscTile.h"
#include "image/HistogramValue.h"

namespace
{

constexpr int32_t kModeEdited = 1;
constexpr int32_t kModePreview = 2;

// The bands' counts added up, sent to the host as three channels of 256 raw counts.
void SendHistogram(const rirHostProxy& host, const std::vector<HistogramCounts>& bands)
{
    std::vector<double> channels[3];
    for (auto& channel : channels)
        channel.assign(256, 0.0);
    for (const HistogramCounts& band : bands)
        for (int32_t c = 0; c < 3; ++c)
            for (int32_t bin = 0; bin < 256; ++bin)
                channels[c][bin] += band[c][bin];
    HistogramValue value{
        3, 256, {channels[0].data(), channels[1].data(), channels[2].data(), nullptr}, nullptr};
    host.SetHistogram("LevelsAndCurves.histogram", &value);
}

} // namespace

template <typename Implementation>
int32_t ApplyRegionBody(const ProcessContext& context, const RIR_CALL_FILTER* call)
{
    using Family = KernelFamily<Implementation>;
    const rirHostProxy& host = *context.host;
    const RIRHostRecord* record = host.Record();
    if (!context.grid->Built())
        return FillBlack<Family>(record, call);
    if (context.inkedFlags != 0 && call->mode == kModePreview)
        return RenderInkingView<Implementation>(context, call);

    ScopedHandleArray<Implementation> handles;
    FillHandleArray<Implementation>(context.points, context.pointCount, call, context.alignment,
                                    handles.array);
    const bool countHistogram = call->mode == kModeEdited;
    const _qorImage* source = call->src;
    const KernelAreas areas =
        ComputeKernelAreas(call->area, source->width, source->height, context.alignment, call->scale);
    _qorImage* prep = ObtainPrepImage(context, call, areas, Family::kernelSet, true);
    const PrepResources prepResources{context.host, context.pool, context.bandCount};
    const LscResources lscResources{prepResources, context.grid, context.lscCache,
                                    &context.workMemory->lscImages, &context.workMemory->lscImage};
    _qorImage* lsc = GetLSCTile(lscResources, call, &areas.r0, &areas.r1,
                                LscKernelsFor(Family::kernelSet, BytesPerSample(source)));
    if (!prep || !lsc)
        return RIR_FILTER_FAILED;
    // Over the preparation's memory, which is done with by now.
    const WorkImages& images = context.workMemory->Lay(source, areas.r0, call->area);
    if (!images.Complete())
        return RIR_FILTER_FAILED;

    const std::vector<int32_t> active = ActivePoints(context);
    const PinxShared pinxShared{record, active.data(), static_cast<int32_t>(active.size()), context.globals};
    const PinxJob<Implementation> pinx = BytesPerSample(source) == 1 ? Family::pinx8 : Family::pinx16;
    const int32_t pinxBands =
        PixelPassBandCount(context.bandCount, int64_t(areas.r0.width) * areas.r0.height);
    RunInBands(*context.pool, areas.r0.y, areas.r0.height, EvenBandRows, pinxBands,
               [&](const BandRows& rows)
               {
                   pinx(pinxShared, {rows.first, rows.last, images.brightness, images.tone, images.colour,
                                     images.structure, prep, areas.r0, call, &handles.array});
               });

    const int32_t bandCount =
        PixelPassBandCount(context.bandCount, int64_t(call->area.width) * call->area.height);
    std::vector<HistogramCounts> histograms(countHistogram ? static_cast<size_t>(bandCount) : 0);
    for (HistogramCounts& counts : histograms)
        for (auto& channel : counts)
            channel.fill(0);
    // Each band takes counters of its own, so that no count is lost and no band waits on another.
    std::atomic<int32_t> nextCounts{0};
    const EffectShared effectShared{record, context.tables};
    // Each band blurs its own rows, reading the rows around them from work image 1, so the bands
    // give the same values as one pass over the area; the effect then reads only its own band's
    // blurred rows, so it follows in the same band without waiting for the others, while the rows
    // are still in the cache. Hit 155 ms at a load of 7 (Process24MP, SSE2, all threads).
    RunInBands(*context.pool, call->area.y, call->area.height, EvenBandRows, bandCount,
               [&](const BandRows& rows)
               {
                   const qorRect band{call->area.x, rows.first, call->area.width, rows.last - rows.first + 1};
                   if (band.height > 0)
                       Family::gaussian(images.brightness, images.blurred, &band,
                                        static_cast<float>(call->scale), call->factor == 1 ? 2 : -1);
                   HistogramCounts* counts =
                       countHistogram ? &histograms[static_cast<size_t>(nextCounts.fetch_add(1))] : nullptr;
                   Family::effect(effectShared,
                                  {rows.first, rows.last, images.brightness, images.blurred, lsc, images.tone,
                                   images.colour, images.structure, call, counts});
               });
    if (countHistogram)
        SendHistogram(host, histograms);
    return 0;
}

template int32_t ApplyRegionBody<nvImplementationANSIC>(const ProcessContext&, const RIR_CALL_FILTER*);
template int32_t ApplyRegionBody<nvImplementationSSE>(const ProcessContext&, const RIR_CALL_FILTER*);
template int32_t ApplyRegionBody<nvImplementationSSE2>(const ProcessContext&, const RIR_CALL_FILTER*);
