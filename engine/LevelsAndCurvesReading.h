#pragma once

#include <array>
#include <cstdint>

#include "engine/HostProxy.h"

// Red, green and blue tone tables of 2048 entries, 0..65535: each channel's own curve followed by
// the master curve.
using CurveTables = std::array<std::array<int32_t, 2048>, 3>;

// Reads the model from the host's "LevelsAndCurves." values and rewrites the tables. When the
// master count is missing nothing is read and the tables stay as they were (false).
bool ReadLevelsAndCurves(const rirHostProxy& host, CurveTables& tables);

// The tables of the default model: every curve the identity.
void SetIdentityCurveTables(CurveTables& tables);
