#pragma once

#include <array>

#include "engine/OrreryTables.h"
#include "engine/interface/PinxHandle.h"

// Steering a control point by colour: given the colour sampled at the point and the colour the user
// picked, find hue, saturation, brightness, warmth, red, green and blue values that take the one as
// close as possible to the other under a model of the point's adjustments on a single colour.

using UserColour = std::array<double, 3>;

// The model: the colour C (0..1, plane order) under the point's adjustments, every one in effect.
UserColour EvaluateUserColor(const OrreryTables& tables, const PinxHandle& values, const UserColour& colour);

// The L1 distance between the model's result for the sampled colour and the picked colour.
double UserColorDistance(const OrreryTables& tables, const PinxHandle& values, const UserColour& sampled,
                         const UserColour& picked);

// Coordinate descent from a candidate in steps of one slider unit (one degree of hue); returns
// the candidate's final distance.
double RefineUserColor(const OrreryTables& tables, const UserColour& sampled, const UserColour& picked,
                       double distance, PinxHandle& candidate);

// A coarse grid over the sliders keeps the 16 best candidates, each is refined, and the best one's
// values are written into the point. Contrast becomes 0; size, position and the rest stay.
void SolveUserColor(const OrreryTables& tables, PinxHandle& values, const UserColour& sampled,
                    const UserColour& picked);
