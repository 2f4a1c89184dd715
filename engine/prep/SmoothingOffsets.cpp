/*
 * Derives a pass's fixed tap offsets from a generator seeded by the pass.
 */
#include "engine/prep/SmoothingOffsets.h"

#include "engine/prep/SeededRandom.h"

SmoothingOffsets DrawSmoothingOffsets(int32_t pass)
{
    constexpr int32_t span = 2 * kSmoothingMaxOffset + 1;
    SeededRandom random(static_cast<uint32_t>(4223 + pass));
    SmoothingOffsets offsets{};
    for (SmoothingOffset& offset : offsets)
    {
        // span is 57, so Next() % 57 lies in 0..56 and dx in -28..28.
        offset.dx = kSmoothingMaxOffset - random.Next() % span;
        offset.dy = kSmoothingMaxOffset - random.Next() % span;
    }
    return offsets;
}
