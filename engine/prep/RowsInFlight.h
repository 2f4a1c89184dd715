#pragma once

#include <array>
#include <cstdint>

#include "engine/prep/BandRows.h"
#include "image/Rect.h"

// The schedule of a chain of row passes run with only a few rows of each intermediate in flight:
// stage 0 makes rows of areas[0] from a source, and each later stage s computes its rows of
// areas[s] from rows of stage s - 1 up to `reach` rows above and below. The chain advances in steps;
// within a step every stage works only on rows whose inputs earlier steps finished, so all stages of
// a step can run at once, and a stage's output needs a ring of RingRows(s) rows, not a whole plane.
// Only the rows a later stage reads are computed: an area's rows farther than the reach from the
// next area's are never made. Areas are nested, each inside the one before.
class RowsInFlight
{
public:
    static constexpr int32_t kStages = 4;
    using Steps = std::array<BandRows, kStages>;

    RowsInFlight(const std::array<qorRect, kStages>& areas, int32_t reach, int32_t rowsPerStep);

    // The rows stage s computes over the whole chain; empty (last below first) for an empty area.
    BandRows Needed(int32_t stage) const { return needed_[stage]; }
    // The slots the ring of stage s's output needs, so that no row is overwritten while a reader of
    // this or the next step still needs it; never more than the rows the stage computes.
    int32_t RingRows(int32_t stage) const;

    // The rows each stage computes in the next step (empty ones where it waits); false once the
    // last stage is done.
    bool Next(Steps& step);

private:
    std::array<BandRows, kStages> needed_;
    std::array<int32_t, kStages> done_; // the last row each stage has computed
    int32_t reach_;
    int32_t rowsPerStep_;
};
