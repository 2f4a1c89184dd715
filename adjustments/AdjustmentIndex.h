#pragma once

#include <array>

// Which of a control point's adjustments a value, slider or row is. The ten adjustments count
// from 0 in slider order, the order of every array of adjustment values; an on-image point's
// size row and "no row" lie below them.
enum class AdjustmentIndex : int
{
    None = -2,
    Size = -1,
    Brightness = 0,
    Contrast = 1,
    Saturation = 2,
    Structure = 3,
    Shadow = 4, // shown to the user as fill light
    Warmth = 5,
    Red = 6,
    Green = 7,
    Blue = 8,
    Hue = 9,
};

inline constexpr int AdjustmentCount = 10;

// The ten adjustments in slider order.
inline constexpr std::array<AdjustmentIndex, AdjustmentCount> Adjustments = {
    AdjustmentIndex::Brightness, AdjustmentIndex::Contrast, AdjustmentIndex::Saturation,
    AdjustmentIndex::Structure,  AdjustmentIndex::Shadow,   AdjustmentIndex::Warmth,
    AdjustmentIndex::Red,        AdjustmentIndex::Green,    AdjustmentIndex::Blue,
    AdjustmentIndex::Hue};

// Its position in value arrays and slider registries, and back.
constexpr int IndexOf(AdjustmentIndex adjustment)
{
    return static_cast<int>(adjustment);
}
constexpr AdjustmentIndex AdjustmentAt(int index)
{
    return static_cast<AdjustmentIndex>(index);
}
