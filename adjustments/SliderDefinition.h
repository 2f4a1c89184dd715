#pragma once

#include <vector>

#include <wx/bitmap.h>
#include <wx/string.h>

// The facts about one adjustment that every view showing or editing it shares: its key, labels,
// unit, range, rounding, format and snap values.
struct SliderDefinition
{
    wxString name; // parameter name of the adjustment; case matters
    wxString abbreviation;
    wxString label;
    wxString unit;
    wxBitmap icon; // drawn in place of the abbreviation when valid
    double minimum = 0.0;
    double maximum = 0.0;
    // The highlighted part of the scale; equal to the range unless given separately.
    double displayMinimum = 0.0;
    double displayMaximum = 0.0;
    bool hasDisplayRange = false;
    // Appended as " (text)" to a value shown at the minimum or maximum, when not empty.
    wxString minimumText;
    wxString maximumText;
    bool integerValues = true; // "%d", else "%.2f"
    double step = 1.0;         // values round to the nearest multiple
    int scaleDivisions = 0;
    std::vector<int> marks; // snap values, rising
};
