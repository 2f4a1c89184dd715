#pragma once

#include <array>
#include <cstdint>

#include "mainwindow/ImageInfoText.h"
#include "widgets/DynamicControlInterface.h"

// The channel values the preview reads at one image point.
using SampledChannels = std::array<std::uint16_t, 4>;

// The colour record a control point keeps of the image under it: the samples as read, and the
// colour they show, grey repeated over the channels for a grey image.
ColourValue SampledColour(const SampledChannels& channels, std::int32_t colourModel);

// What a point keeps when nothing could be read under it.
inline ColourValue UnsampledColour(std::int32_t colourModel)
{
    ColourValue colour{};
    colour.model = colourModel;
    return colour;
}
