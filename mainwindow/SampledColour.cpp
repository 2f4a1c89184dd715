/*
 * Copies each of the four samples into both the components and the shown colour of an empty record
 * for the given model.
 */
#include "mainwindow/SampledColour.h"

ColourValue SampledColour(const SampledChannels& channels, std::int32_t colourModel)
{
    ColourValue colour = UnsampledColour(colourModel);
    for (std::size_t i = 0; i < channels.size(); ++i)
    {
        colour.components[i] = static_cast<std::int16_t>(channels[i]);
        colour.rgb[i] = colour.components[i];
    }
    if (colourModel == ColourSpace::Gray)
        colour.rgb[1] = colour.rgb[2] = colour.rgb[3] = colour.rgb[0];
    return colour;
}
