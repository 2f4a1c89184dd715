/*
 * Builds the slider definitions of one filter and the single size definition that every registry
 * shares. Each public Add overload passes its arguments to AddDefinition, which translates the
 * texts with Localize, copies the value range into the display range when none is given, stores
 * the definition behind its own pointer and maps its name to the new index. Lookups by index or by
 * name test for the size first: index -1 and the name "size" return one function-local static,
 * which never enters any registry's list or map. SetSizeDefinitionMaximum writes into that same
 * static, so every pointer already handed out for the size sees the new maximum.
 */
#include "adjustments/SliderDefinitionRegistry.h"

#include "adjustments/AdjustmentIndex.h"
#include "widgets/loc/Localize.h"

namespace
{
// Builds the size definition once. Its name, range, step, divisions and marks are set here, and
// the other texts stay empty.
SliderDefinition MakeSizeDefinition()
{
    SliderDefinition size;
    size.name = "size";
    // The chained assignment gives the value range and the display range the same bounds, which
    // matches hasDisplayRange staying false.
    size.minimum = size.displayMinimum = 0.01;
    size.maximum = size.displayMaximum = 1.0;
    size.step = 0.0;
    size.scaleDivisions = 10;
    // With the default maximum of 1.0, the mark 60 stands for 0.6.
    size.marks = {0, 20, 40, 60, 80, 100}; // percentages of the maximum
    return size;
}
} // namespace

SliderDefinition& GetSizeSliderDefinition()
{
    // A function-local static is built on the first call and lives until the process ends.
    // DestroySliderDefinitions does not reset it, so a changed maximum stays until it is set
    // again.
    static SliderDefinition size = MakeSizeDefinition();
    return size;
}

void SetSizeDefinitionMaximum(double value)
{
    SliderDefinition& size = GetSizeSliderDefinition();
    // The value is taken as given and the minimum of 0.01 is left alone. The tests set both 1800
    // and 0.
    size.maximum = size.displayMaximum = value;
}

SliderDefinitionRegistry::SliderDefinitionRegistry(const wxString& name, const wxString& caption)
    : name_(name), caption_(caption)
{
    // Reserving buckets for 100 names lets that many Add calls run without a rehash.
    indexByName_.reserve(100);
}

int SliderDefinitionRegistry::AddDefinition(const wxString& name, const wxString& abbreviation,
                                            const wxBitmap& icon, const wxString& label, double minimum,
                                            double maximum,
                                            std::optional<std::pair<double, double>> displayRange,
                                            const wxString& unit, const wxString& minimumText,
                                            const wxString& maximumText, bool integerValues, double step,
                                            int scaleDivisions)
{
    // Each definition sits behind its own unique_ptr, so the pointers that GetByIndex and
    // GetByName return keep their address when definitions_ grows.
    auto definition = std::make_unique<SliderDefinition>();
    // The name is stored untranslated because it is the parameter key, and lookups by name compare
    // it exactly.
    definition->name = name;
    definition->abbreviation = Localize(abbreviation);
    definition->label = Localize(label);
    definition->unit = Localize(unit);
    definition->icon = icon;
    definition->minimum = minimum;
    definition->maximum = maximum;
    // Without a display range, the display bounds copy the value range. For example, the test's
    // second Add gives the range -5..5 with the display range -2..2, so hasDisplayRange is true
    // and the display bounds are -2 and 2.
    definition->hasDisplayRange = displayRange.has_value();
    definition->displayMinimum = displayRange ? displayRange->first : minimum;
    definition->displayMaximum = displayRange ? displayRange->second : maximum;
    definition->minimumText = Localize(minimumText);
    definition->maximumText = Localize(maximumText);
    definition->integerValues = integerValues;
    definition->step = step;
    definition->scaleDivisions = scaleDivisions;

    // The count is read before the push, so the first definition gets index 0, the next 1, and so
    // on.
    const int index = GetCount();
    // operator[] overwrites an existing entry. A name added twice therefore maps to the later
    // index, while the earlier definition stays reachable only by its index.
    indexByName_[name] = index;
    definitions_.push_back(std::move(definition));
    return index;
}

int SliderDefinitionRegistry::Add(const wxString& name, const wxString& abbreviation, const wxString& label,
                                  double minimum, double maximum, const wxString& unit,
                                  const wxString& minimumText, const wxString& maximumText,
                                  bool integerValues, double step, int scaleDivisions)
{
    // A default-constructed wxBitmap is not valid, so views draw the abbreviation instead of an
    // icon.
    return AddDefinition(name, abbreviation, wxBitmap(), label, minimum, maximum, std::nullopt, unit,
                         minimumText, maximumText, integerValues, step, scaleDivisions);
}

int SliderDefinitionRegistry::Add(const wxString& name, const wxString& abbreviation, const wxString& label,
                                  double minimum, double maximum, double displayMinimum,
                                  double displayMaximum, const wxString& unit, const wxString& minimumText,
                                  const wxString& maximumText, bool integerValues, double step,
                                  int scaleDivisions)
{
    return AddDefinition(name, abbreviation, wxBitmap(), label, minimum, maximum,
                         std::pair(displayMinimum, displayMaximum), unit, minimumText, maximumText,
                         integerValues, step, scaleDivisions);
}

int SliderDefinitionRegistry::Add(const wxString& name, const wxBitmap& icon, const wxString& label,
                                  double minimum, double maximum, const wxString& unit,
                                  const wxString& minimumText, const wxString& maximumText,
                                  bool integerValues, double step, int scaleDivisions)
{
    // The icon overloads pass an empty abbreviation and the given bitmap in its place.
    return AddDefinition(name, wxString(), icon, label, minimum, maximum, std::nullopt, unit, minimumText,
                         maximumText, integerValues, step, scaleDivisions);
}

int SliderDefinitionRegistry::Add(const wxString& name, const wxBitmap& icon, const wxString& label,
                                  double minimum, double maximum, double displayMinimum,
                                  double displayMaximum, const wxString& unit, const wxString& minimumText,
                                  const wxString& maximumText, bool integerValues, double step,
                                  int scaleDivisions)
{
    return AddDefinition(name, wxString(), icon, label, minimum, maximum,
                         std::pair(displayMinimum, displayMaximum), unit, minimumText, maximumText,
                         integerValues, step, scaleDivisions);
}

SliderDefinition* SliderDefinitionRegistry::GetByIndex(int index) const
{
    // Index -1 is handled before the range test, which would otherwise reject it. -2 (None) and
    // any index from the count upward give null.
    if (index == IndexOf(AdjustmentIndex::Size))
        return &GetSizeSliderDefinition();
    if (index < 0 || index >= GetCount())
        return nullptr;
    // The pointer is owned by the registry and is valid only as long as the registry lives.
    return definitions_[index].get();
}

SliderDefinition* SliderDefinitionRegistry::GetByName(const wxString& name) const
{
    // The comparison is exact, so "Size" is not found. Because it runs before the map, a
    // definition added under the name "size" is reachable only by its index.
    if (name == "size")
        return &GetSizeSliderDefinition();
    const auto found = indexByName_.find(name);
    // A found name still passes through GetByIndex, which returns the stored pointer.
    return found == indexByName_.end() ? nullptr : GetByIndex(found->second);
}
