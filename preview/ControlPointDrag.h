#pragma once

#include <vector>

#include <wx/string.h>

struct SliderDefinition;

// The arithmetic of a control point's values under the mouse, without a window: limits, snapping
// to marks and rounding to a definition's step.

// Drag lengths of the point's tracks in window pixels: a full track spans the whole range.
inline constexpr int SizeTrackLength = 88;
inline constexpr int SliderTrackLength = 91;
inline constexpr double SmallestSize = 0.01;

double LimitSize(double size, double largest);
double LimitToDefinition(double value, const SliderDefinition& definition);
// The nearer of the two neighbouring marks that enclose the value (the lower on a tie); the value
// itself when no pair of marks encloses it.
double SnapToMarks(double value, const std::vector<int>& marks);
// Rounds to the definition's step, halves away from zero for positive values; negative values
// round toward zero. A definition with whole values steps by at least 1.
double RoundToStep(double value, const SliderDefinition& definition);

// The size after dragging its knob deltaX window pixels from where it was pressed. On a panel left
// of the point the track runs leftwards, so the direction flips. With Shift it lands on a mark
// (percentages of the largest size) plus half a pixel.
double DragSize(double sizeAtPress, int deltaX, bool panelRight, bool snap, double largest,
                const std::vector<int>& marks);
// A slider value after the same drag: limited to its range and rounded to its step.
double DragSliderValue(double valueAtPress, int deltaX, bool panelRight, bool snap,
                       const SliderDefinition& definition);

// The text shown for a value: "%d" or "%.2f", the unit, and the end's caption in parentheses.
wxString FormatValueText(double value, const SliderDefinition& definition);
