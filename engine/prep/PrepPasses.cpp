#include "engine/prep/PrepPasses.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include <emmintrin.h>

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

// Rows of the first stage per step: each step waits for the one before it, and each intermediate
// keeps 2 x 64 + 56 rows in flight. 128 rows gave no faster preparation (Preparation/kernels:3/threads:8,
// 359 to 530 ms against 388 to 790 ms, alternating at a load average near 10) for 1.7 times the
// memory.
constexpr int32_t kRowsPerStep = 64;

// Columns left .. left + width - 1 of one stage's rows in a step, whose first strip is stepStart.
struct Strip
{
    int32_t stage;
    int32_t left;
    int32_t width;
    BandRows rows;
    std::size_t stepStart;
};

// Cuts a stage's columns into strips of whole groups of four, about as many as there are bands and
// none narrower than 64 columns, whose tap reach on both sides would cost more than it saves.
void AddStrips(int32_t stage, const qorRect& area, const BandRows& rows, int32_t bands, std::size_t stepStart,
               std::vector<Strip>& strips)
{
    const int32_t groups = (area.width + 3) / 4;
    const int32_t groupsPerStrip = std::max(16, (groups + bands - 1) / bands);
    for (int32_t first = 0; first < groups; first += groupsPerStrip)
    {
        const int32_t left = area.x + 4 * first;
        strips.push_back(
            {stage, left, std::min(4 * groupsPerStrip, area.x + area.width - left), rows, stepStart});
    }
}

// Returns once count strips have finished. The strips before a band's own were all taken by bands
// that are running, so the wait ends however many bands the pool runs at once; it is short, and
// spinning answers at once where a sleep took about 0.3 ms to end.
void AwaitFinished(const std::atomic<std::size_t>& finished, std::size_t count)
{
    for (int32_t spins = 0; finished.load(std::memory_order_acquire) < count; ++spins)
    {
        if (spins < 4096)
        {
            _mm_pause();
        }
        else
        {
            std::this_thread::yield();
        }
    }
}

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
    // A step's work is cut into strips of columns, in groups of four, which the bands take in turn,
    // the smoothing passes' first and the cheap conversion's last, so that no band waits at the step's
    // end for a share fixed in advance. A smoothing strip reads the reach of rows above and below
    // each of its rows, and over a strip's narrow columns those stay in the processor's own cache
    // from row to row, where whole rows of a full-resolution call did not.
    const int32_t bands = BandsRun(resources.bandCount);
    std::vector<Strip> strips;
    RowsInFlight::Steps step;
    while (chain.Next(step))
    {
        const std::size_t stepStart = strips.size();
        for (int32_t s = kStages - 1; s >= 0; --s)
        {
            if (step[s].first <= step[s].last)
            {
                AddStrips(s, *areas[s], step[s], bands, stepStart, strips);
            }
        }
    }
    // The bands stay on the passes from the first step to the last, each strip begun once every
    // strip of the steps before it has finished: waiting for all bands to end at every step's end
    // left the processors idle for a fifth of the passes, most of it in waking the sleeping bands
    // for the next step. Process24MP, SSE2, all threads, idle machine: the passes took 250 ms, now
    // 190 ms with 2 to 4 ms of waiting per band; the miss 0.48 s, now 0.43 to 0.45 s.
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> finished{0};
    RunInBands(*resources.pool, 0, bands, EvenBandRows, bands,
               [&](const BandRows&)
               {
                   for (std::size_t i = next++; i < strips.size(); i = next++)
                   {
                       const Strip& strip = strips[i];
                       AwaitFinished(finished, strip.stepStart);
                       run(strip.stage, strip.left, strip.width, strip.rows);
                       finished.fetch_add(1, std::memory_order_release);
                   }
               });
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
