/*
 * Builds the process-wide registry of the "bv.orrery" filter on the first call, from a fixed table
 * of ten rows in AdjustmentIndex order. That call adds every row, sets the short set to four and
 * then fills the snap marks, and later calls return the same pointer until
 * DestroySliderDefinitions resets it. Labels and abbreviations are translated when the registry is
 * built, so a text table loaded afterwards does not change them.
 */
#include "adjustments/SliderDefinitions.h"

#include <iterator>

#include "widgets/loc/Localize.h"

namespace
{
std::unique_ptr<SliderDefinitionRegistry> registry;

struct AdjustmentRow
{
    const char* name;
    const char* labelKey; // the abbreviation's key is this with "Abbrev" appended
    const char* unit;
    int minimum, maximum, scaleDivisions;
};

// In AdjustmentIndex order. Shadow is shown to the user as fill light.
const AdjustmentRow adjustments[] = {
    {"brightness", "@RIRHost.Toolbar.ControlPoints.Brightness", "%", -100, 100, 20},
    {"contrast", "@RIRHost.Toolbar.ControlPoints.Contrast", "%", -100, 100, 20},
    {"saturation", "@RIRHost.Toolbar.ControlPoints.Saturation", "%", -100, 100, 20},
    {"Structure", "@RIRHost.Toolbar.ControlPoints.Structure", "%", -100, 100, 20},
    {"Shadow", "@RIRHost.Toolbar.ControlPoints.FillLight", "%", -100, 100, 20},
    {"warmth", "@RIRHost.Toolbar.ControlPoints.Warmth", "%", -100, 100, 20},
    {"red", "@RIRHost.Toolbar.ControlPoints.Red", "%", -100, 100, 20},
    {"green", "@RIRHost.Toolbar.ControlPoints.Green", "%", -100, 100, 20},
    {"blue", "@RIRHost.Toolbar.ControlPoints.Blue", "%", -100, 100, 20},
    {"hue", "@RIRHost.Toolbar.ControlPoints.Hue", "\u00b0", -180, 180, 18},
};
// Keeps the table as long as AdjustmentIndex's count, so that a row's position matches its
// adjustment's index.
static_assert(std::size(adjustments) == AdjustmentCount);

std::vector<int> MarksOf(AdjustmentIndex adjustment)
{
    if (adjustment == AdjustmentIndex::Hue)
        return {-180, -120, -60, 0, 60, 120, 180};
    if (adjustment == AdjustmentIndex::Shadow)
        return {0, 10, 25, 50, 75, 100};
    // Eight of the ten adjustments share these percentage marks.
    return {-100, -75, -50, -25, -10, 0, 10, 25, 50, 75, 100};
}
} // namespace

const char* AdjustmentLabelKey(AdjustmentIndex adjustment)
{
    const int index = IndexOf(adjustment);
    // Size (-1), None (-2) and anything from 10 upward fall outside the table.
    if (index < 0 || index >= AdjustmentCount)
        return nullptr;
    return adjustments[index].labelKey;
}

SliderDefinitionRegistry* GetSliderDefinitions()
{
    if (registry)
        return registry.get();
    registry = std::make_unique<SliderDefinitionRegistry>("bv.orrery", wxString());
    for (const AdjustmentRow& row : adjustments)
    {
        const wxString labelKey = row.labelKey;
        // The abbreviation key is the label key with "Abbrev" appended. FromUTF8 decodes the
        // degree sign of the hue row correctly. Every row uses no end texts, integer values and a
        // step of 1.
        registry->Add(row.name, Localize(labelKey + "Abbrev"), Localize(labelKey), row.minimum, row.maximum,
                      wxString::FromUTF8(row.unit), wxString(), wxString(), true, 1.0, row.scaleDivisions);
    }
    // The first four rows (brightness, contrast, saturation and Structure) form the short set.
    registry->SetShortSetCount(4);
    // Add takes no marks, so they are written afterwards through the stored definitions.
    for (AdjustmentIndex adjustment : Adjustments)
        registry->GetByIndex(IndexOf(adjustment))->marks = MarksOf(adjustment);
    return registry.get();
}

void DestroySliderDefinitions()
{
    registry.reset();
}
