#include "engine/prep/RowsInFlight.h"

#include <algorithm>

RowsInFlight::RowsInFlight(const std::array<qorRect, kStages>& areas, int32_t reach, int32_t rowsPerStep)
    : reach_(reach), rowsPerStep_(std::max(rowsPerStep, 1))
{
    const qorRect& last = areas[kStages - 1];
    needed_[kStages - 1] = {last.y, last.y + last.height - 1};
    for (int32_t s = kStages - 2; s >= 0; --s)
    {
        const BandRows& reader = needed_[s + 1];
        needed_[s] = {std::max(areas[s].y, reader.first - reach),
                      std::min(areas[s].y + areas[s].height - 1, reader.last + reach)};
    }
    for (int32_t s = 0; s < kStages; ++s)
    {
        done_[s] = needed_[s].first - 1;
    }
}

int32_t RowsInFlight::RingRows(int32_t stage) const
{
    // A reader lags its writer by at most a step and the reach; the writer adds a step meanwhile,
    // and the reader reads the reach around its own step of rows.
    const int32_t computed = needed_[stage].last - needed_[stage].first + 1;
    return std::max(1, std::min(computed, 2 * rowsPerStep_ + 2 * reach_));
}

bool RowsInFlight::Next(Steps& step)
{
    if (done_[kStages - 1] >= needed_[kStages - 1].last)
    {
        return false;
    }
    // Decided from the rows finished before this step, so that no stage reads what another stage
    // writes in the same step.
    const std::array<int32_t, kStages> finished = done_;
    for (int32_t s = 0; s < kStages; ++s)
    {
        int32_t until = std::min(needed_[s].last, finished[s] + rowsPerStep_);
        if (s > 0 && finished[s - 1] < needed_[s - 1].last)
        {
            until = std::min(until, finished[s - 1] - reach_);
        }
        step[s] = {finished[s] + 1, until};
        done_[s] = std::max(finished[s], until);
    }
    return true;
}
