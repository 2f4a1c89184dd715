#pragma once

#include "image/LevelsAndCurvesModel.h"

#include <cstdint>

#include <wx/string.h>

// The model's values by name, as the parameters carry them: the part of a key after its last "."
// ("Number_CP_R", "CP_LO_RGB_x", "gamma_G", "CP_B[7]_y", ...), the whole key when it has none.

// Type 1 sets a point count (kept within 0..10), type 3 a level, gamma or curve-point coordinate,
// in any slot whatever the count. False, changing nothing, for other names and types and for a
// double that is not finite as a float.
bool SetCurvesValue(LevelsAndCurvesModel& model, const wxString& key, int32_t type, const void* value);

// Only keys that begin with prefix + ".LevelsAndCurves" are answered: type 1 a count, type 3 a
// level, gamma or a curve point below the channel's count.
bool GetCurvesValue(LevelsAndCurvesModel& model, const wxString& prefix, const wxString& key, int32_t type,
                    void* value);
