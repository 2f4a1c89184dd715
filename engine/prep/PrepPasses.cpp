#include "engine/prep/PrepPasses.h"

#include <array>
#include <memory>
#include <new>

#include "engine/interface/RirInterface.h"
#include "engine/prep/BandScheduling.h"
#include "engine/prep/KernelMembers.h"
#include "engine/prep/LockedPlanes.h"
#include "engine/prep/OpponentColour.h"
#include "engine/prep/RowsInFlight.h"
#include "engine/prep/SmoothingOffsets.h"

namespace
{
// The passes' chain: the conversion in over r3, then the three smoothing passes; the last writes
// the destination, which the conversion out then turns in place.
constexpr int32_t kStages = RowsInFlight::kStages;

// Rows of the first stage per step: each step is one wait for all bands, and each intermediate keeps
// 2 x 64 + 56 rows in flight.
constexpr int32_t kRowsPerStep = 64;

// The rows in flight of stages 0 to 2, on one block of memory made per call: a full-resolution call
// needs about 40 MB of them, a writer's tile about 8 MB.
class Rings
{
public:
    bool Make(const RowsInFlight& chain, const std::array<const qorRect*, kStages>& areas)
    {
        std::array<std::ptrdiff_t, kStages - 1> rowStrides{};
        std::size_t samples = 0;
        for (int32_t s = 0; s < kStages - 1; ++s)
        {
            // Rows padded to four samples, like the host's, so that groups of four stay aligned.
            rowStrides[s] = (std::ptrdiff_t(areas[s]->width) + 3) / 4 * 4;
            samples += 3 * std::size_t(rowStrides[s]) * std::size_t(chain.RingRows(s));
        }
        memory_.reset(new (std::nothrow) float[samples]);
        if (!memory_)
        {
            return false;
        }
        float* next = memory_.get();
        for (int32_t s = 0; s < kStages - 1; ++s)
        {
            const int32_t rows = chain.RingRows(s);
            rings_[s] = {next, rowStrides[s] * rows, rowStrides[s], areas[s]->x, chain.Needed(s).first, rows};
            next += 3 * rowStrides[s] * rows;
        }
        return true;
    }

    const RowRing& operator[](int32_t stage) const { return rings_[stage]; }

private:
    std::unique_ptr<float[]> memory_;
    std::array<RowRing, kStages - 1> rings_;
};
} // namespace

const PrepKernels& PrepKernelsFor(int32_t kernelSet, int32_t sourceBytes)
{
    static const KernelMembers<PrepKernels> members = {
        .portable8 = {ConvertIn8AnsiC, SmoothPassAnsiC, ConvertOutAnsiC},
        .portable16 = {ConvertIn16AnsiC, SmoothPassAnsiC, ConvertOutAnsiC},
        .sse8 = {ConvertIn8SSE, SmoothPassAnsiC, ConvertOutSSE},
        .sse16 = {ConvertIn16SSE, SmoothPassAnsiC, ConvertOutSSE},
        .sse2_8 = {ConvertIn8SSE2, SmoothPassSSE2, ConvertOutSSE2},
        .sse2_16 = {ConvertIn16SSE2, SmoothPassSSE2, ConvertOutSSE2},
    };
    return members.For(kernelSet, sourceBytes);
}

bool RunBandPasses(const PrepResources& resources, const RIR_CALL_FILTER* call, _qorImage* destination,
                   const qorRect* r3, const qorRect* r2, const qorRect* r1, const qorRect* r0,
                   const PrepKernels& kernels)
{
    // Whole intermediate planes of a full-resolution call took about 560 MB, and a writer's tile
    // two of 17 and 15 MB beside its other images; rows in flight keep a few hundred rows each, and
    // those stay in the cache between the passes.
    const _qorImage* source = call->src;
    if (source->channels != 3 || !HasThreePlanesOf<float>(destination))
    {
        return false;
    }
    LockedPlanes<float> out(destination, *r0, qorLockWrite);
    if (!out.Valid())
    {
        return false;
    }
    const std::array<const qorRect*, kStages> areas = {r3, r2, r1, r0};
    RowsInFlight chain({*r3, *r2, *r1, *r0}, kSmoothingMaxOffset, kRowsPerStep);
    Rings rings;
    if (!rings.Make(chain, areas))
    {
        return false;
    }
    const RowRing prep = WholeRows(out.Planes());
    // Stage s over columns left .. left + width - 1 of its rows first .. last.
    const auto run = [&](int32_t stage, int32_t left, int32_t width, const BandRows& rows)
    {
        const qorRect* area = areas[stage];
        const qorRect piece = {left, rows.first, width, rows.last - rows.first + 1};
        if (stage == 0)
        {
            kernels.convertIn(source, rings[0], &piece);
            return;
        }
        const RowRing& target = stage == kStages - 1 ? prep : rings[stage];
        const qorRect columns = {left, area->y, width, area->height};
        kernels.smooth(rings[stage - 1], areas[stage - 1], target, &columns, stage - 1, rows.first,
                       rows.last);
        if (stage == kStages - 1)
        {
            kernels.convertOut(destination, destination, &piece);
        }
    };
    // A step's work is split into bands of columns, in groups of four, the stages' columns one after
    // the other: a smoothing band reads the reach of rows above and below each of its rows, and
    // over a band's narrow columns those stay in the processor's own cache from row to row, where
    // whole rows of a full-resolution call did not.
    const auto groupsOf = [&](int32_t stage) { return (areas[stage]->width + 3) / 4; };
    RowsInFlight::Steps step;
    while (chain.Next(step))
    {
        int32_t total = 0;
        for (int32_t s = 0; s < kStages; ++s)
        {
            total += step[s].first <= step[s].last ? groupsOf(s) : 0;
        }
        RunInBands(*resources.pool, 0, total, EvenBandRows, resources.bandCount,
                   [&](const BandRows& band)
                   {
                       int32_t start = 0; // of the current stage's groups in the run
                       for (int32_t s = 0; s < kStages; ++s)
                       {
                           if (step[s].first > step[s].last)
                           {
                               continue;
                           }
                           const int32_t from = std::max(band.first, start) - start;
                           const int32_t to = std::min(band.last, start + groupsOf(s) - 1) - start;
                           if (from <= to)
                           {
                               const int32_t left = areas[s]->x + 4 * from;
                               const int32_t right =
                                   std::min(areas[s]->x + 4 * to + 3, areas[s]->x + areas[s]->width - 1);
                               run(s, left, right - left + 1, step[s]);
                           }
                           start += groupsOf(s);
                       }
                   });
    }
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
