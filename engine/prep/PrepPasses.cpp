#include "engine/prep/PrepPasses.h"

#include <algorithm>
#include <array>
#include <atomic>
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
// keeps twice the step's rows and 56 more in flight. 64 rows, or a tall area's rows in at most 32
// steps up to 128 rows a step: at loads of 8 to 12 the bands of a 24 MP call waited at its 63 step
// ends for 40 to 50 % of their time, and its passes took 0.26 s in steps of 128 rows against
// 0.42 s (medians of six, Process24MP, SSE2, all threads) for 28 MB more rows in flight. Steps of
// 256 rows took 0.19 s, for 85 MB more.
int32_t RowsPerStep(int32_t height)
{
    constexpr int32_t kFewestRows = 64;
    constexpr int32_t kMostRows = 128;
    constexpr int32_t kMostSteps = 32;
    return std::clamp((height + kMostSteps - 1) / kMostSteps, kFewestRows, kMostRows);
}

// Columns left .. left + width - 1 of some of one stage's rows in a step, whose first piece is
// stepStart.
struct Piece
{
    int32_t stage;
    int32_t left;
    int32_t width;
    BandRows rows;
    uint32_t stepStart;
};

// The narrowest strip of columns and the fewest rows a piece is cut to. A smoothing piece reads 17
// rows of three planes for each of its rows, and how fast depends on its width, not its height: one
// thread smoothed strips of 1,500 or 750 columns in 1.02 or 1.19 s, of 376, 250 or 188 columns
// in 1.40, 1.71 and 1.79 s (Preparation/kernels:3/threads:1, each step cut into as many strips,
// best of four; 128 columns were fast again, 1.17 s, but that hangs on the processor's caches), and
// strips of 1,500 columns cut into four pieces of rows as fast as whole.
constexpr int32_t kNarrowestStripGroups = 192;
constexpr int32_t kFewestPieceRows = 8;

// Cuts a stage's rows of one step into about as many pieces as there are bands: strips of whole
// groups of four columns, none narrower than kNarrowestStripGroups unless the area is, and where
// that gives fewer strips than bands, the rows cut as well.
void AddPieces(int32_t stage, const qorRect& area, const BandRows& rows, int32_t bands, uint32_t stepStart,
               std::vector<Piece>& pieces)
{
    const int32_t groups = (area.width + 3) / 4;
    const int32_t strips = std::clamp(groups / kNarrowestStripGroups, 1, bands);
    const int32_t groupsPerStrip = (groups + strips - 1) / strips;
    const int32_t height = rows.last - rows.first + 1;
    const int32_t rowCuts =
        std::clamp((bands + strips - 1) / strips, 1, std::max(1, height / kFewestPieceRows));
    for (int32_t cut = 0; cut < rowCuts; ++cut)
    {
        const BandRows cutRows = EvenBandRows(rows.first, height, rowCuts, cut);
        for (int32_t first = 0; first < groups; first += groupsPerStrip)
        {
            const int32_t left = area.x + 4 * first;
            pieces.push_back(
                {stage, left, std::min(4 * groupsPerStrip, area.x + area.width - left), cutRows, stepStart});
        }
    }
}

// Returns once count pieces have finished, count being the first piece of a step. The pieces before
// a band's own were all taken by bands that are running, so the wait ends however many bands the
// pool runs at once. It is mostly short, and spinning answers at once; past the spins the band
// sleeps until the step's last piece ends (FinishPiece), where yielding in a loop kept the
// processors busy that a loaded machine's other bands were waiting for: at loads of 17 to 29 the
// miss took 0.73 x (0.63 to 1.09 x) the time (Process24MP, SSE2, all threads, five paired rounds).
void AwaitFinished(const std::atomic<uint32_t>& finished, uint32_t count)
{
    for (int32_t spins = 0;; ++spins)
    {
        const uint32_t seen = finished.load(std::memory_order_acquire);
        if (seen >= count)
        {
            return;
        }
        if (spins < 4096)
        {
            _mm_pause();
        }
        else
        {
            finished.wait(seen, std::memory_order_acquire);
        }
    }
}

// Counts a piece as finished and wakes the bands asleep in AwaitFinished once a step has ended,
// stepEnds[n] telling whether n finished pieces end a step.
void FinishPiece(std::atomic<uint32_t>& finished, const std::vector<bool>& stepEnds)
{
    const uint32_t count = finished.fetch_add(1, std::memory_order_release) + 1;
    if (stepEnds[count])
    {
        finished.notify_all();
    }
}

// The rows in flight of stages 0 to 2, on one block of memory: a 24 MP call needs about 68 MB of
// them, a writer's tile about 8 MB. Kept from call to call, since their first touch costs
// the full-resolution miss 30 to 35 ms (Process24MP, SSE2, 8-bit, all threads).
class Rings
{
public:
    bool Make(const RowsInFlight& chain, const std::array<const qorRect*, kStages>& areas, KeptMemory& memory)
    {
        std::array<std::ptrdiff_t, kStages - 1> rowStrides{};
        std::size_t samples = 0;
        for (int32_t s = 0; s < kStages - 1; ++s)
        {
            // Rows padded to four samples, like the host's, so that groups of four stay aligned.
            rowStrides[s] = (std::ptrdiff_t(areas[s]->width) + 3) / 4 * 4;
            samples += 3 * std::size_t(rowStrides[s]) * std::size_t(chain.RingRows(s));
        }
        uint8_t* block = memory.Reserve(samples * sizeof(float));
        if (!block)
        {
            return false;
        }
        float* next = reinterpret_cast<float*>(block);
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
    RowsInFlight chain({*r3, *r2, *r1, *r0}, kSmoothingMaxOffset, RowsPerStep(r0->height));
    KeptMemory callMemory;
    Rings rings;
    if (!rings.Make(chain, areas, resources.rowMemory ? *resources.rowMemory : callMemory))
    {
        return false;
    }
    const RowRing prep = WholeRows(out.Planes());
    // Stage s over columns left .. left + width - 1 of its rows first .. last.
    const auto run = [&](int32_t stage, int32_t left, int32_t width, const BandRows& rows)
    {
        const qorRect* area = areas[stage];
        const qorRect block = {left, rows.first, width, rows.last - rows.first + 1};
        if (stage == 0)
        {
            kernels.convertIn(source, rings[0], &block);
            return;
        }
        const RowRing& target = stage == kStages - 1 ? prep : rings[stage];
        const qorRect columns = {left, area->y, width, area->height};
        kernels.smooth(rings[stage - 1], areas[stage - 1], target, &columns, stage - 1, rows.first,
                       rows.last);
        if (stage == kStages - 1)
        {
            kernels.convertOut(destination, destination, &block);
        }
    };
    // A step's work is cut into pieces, which the bands take in turn, the smoothing passes' first
    // and the cheap conversion's last, so that no band waits at the step's end for a share fixed in
    // advance.
    const int32_t bands = BandsRun(resources.bandCount);
    std::vector<Piece> pieces;
    RowsInFlight::Steps step;
    while (chain.Next(step))
    {
        const uint32_t stepStart = static_cast<uint32_t>(pieces.size());
        for (int32_t s = kStages - 1; s >= 0; --s)
        {
            if (step[s].first <= step[s].last)
            {
                AddPieces(s, *areas[s], step[s], bands, stepStart, pieces);
            }
        }
    }
    // The bands stay on the passes from the first step to the last, each piece begun once every
    // piece of the steps before it has finished: waiting for all bands to end at every step's end
    // would leave the processors idle for a fifth of the passes, most of it in waking the sleeping
    // bands for the next step. The passes take 190 ms (Process24MP, SSE2, all threads).
    std::vector<bool> stepEnds(pieces.size() + 1, false);
    for (const Piece& piece : pieces)
    {
        stepEnds[piece.stepStart] = true;
    }
    std::atomic<std::size_t> next{0};
    std::atomic<uint32_t> finished{0};
    RunInBands(*resources.pool, 0, bands, EvenBandRows, bands,
               [&](const BandRows&)
               {
                   for (std::size_t i = next++; i < pieces.size(); i = next++)
                   {
                       const Piece& piece = pieces[i];
                       AwaitFinished(finished, piece.stepStart);
                       run(piece.stage, piece.left, piece.width, piece.rows);
                       FinishPiece(finished, stepEnds);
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
