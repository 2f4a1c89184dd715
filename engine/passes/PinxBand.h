#pragma once

#include <cstdint>

#include "engine/passes/PinxPass.h"
#include "engine/prep/LockedPlanes.h"

// What every pinx member opens for one band: a reading cursor on the source, the Prep image's
// planes, read-write planes of work images 1 and 4, and two 16-bit writers on work images 2 and 3,
// each over the whole kernel area. The work images and the Prep image are the host's one-tile images
// over the area, so their planes are addressed directly.
template <typename SourceCursor, typename Writer16> class PinxBand
{
public:
    template <typename Implementation>
    explicit PinxBand(const pinx_loop_params<Implementation>& block)
        : area(block.area), prep(block.prep_image, block.area, qorLockRead),
          brightness(block.brightness_map, block.area, qorLockReadWrite),
          structure(block.structure_map, block.area, qorLockReadWrite)
    {
        source.Begin(block.call->src, &area);
        tone.Begin(block.tone_map, &area);
        colour.Begin(block.colour_map, &area);
    }

    bool Valid() const { return prep.Valid() && brightness.Valid() && structure.Valid(); }

    // Moves the cursor and the writers to the row's start; the writers first write out what is pending.
    void StartRow(int32_t y)
    {
        source.MoveTo(area.x, y);
        tone.MoveTo(area.x, y);
        colour.MoveTo(area.x, y);
    }

    // The source sample of the current pixel on the 16-bit scale: 8-bit v reads as 257 v.
    float Source(int32_t plane) const
    {
        const int32_t value = source.Get(plane);
        return static_cast<float>(sizeof(typename SourceCursor::SampleType) == 1 ? value * 257 : value);
    }

    const qorRect area;
    SourceCursor source;
    LockedPlanes<const float> prep;
    LockedPlanes<float> brightness;
    LockedPlanes<float> structure;
    Writer16 tone;
    Writer16 colour;
};

inline constexpr float kBackgroundWeight = 0.000001f;
