/*
 * Keeps an ordered list of slider definitions with a name-to-index map, plus one process-wide
 * "size" definition that lives outside every list. The four Add overloads differ only in whether
 * they take an abbreviation or an icon, and whether a separate display range is given. All of them
 * build through MakeDefinition, which localizes the label, unit and end texts, and then Append
 * gives the next index. Lookups by index -1 or by the name "size" return the shared size
 * definition, so SetSizeDefinitionMaximum changes what every registry returns.
 */
#include "cppanels/SliderDefinitionRegistry.h"

#include "widgets/loc/Localize.h"

namespace
{
// Not localized: label, unit, abbreviation and end texts keep their defaults. Only range, step,
// divisions and marks are set.
SliderDefinition MakeSizeDefinition()
{
    SliderDefinition size;
    size.name = "size";
    size.minimum = size.displayMinimum = 0.01;
    size.maximum = size.displayMaximum = 1.0;
    size.step = 0.0;
    size.scaleDivisions = 10;
    size.marks = {0, 20, 40, 60, 80, 100}; // percentages of the maximum
    return size;
}

std::unique_ptr<SliderDefinition> MakeDefinition(const wxString& name, const wxString& label, double minimum,
                                                 double maximum, double displayMinimum, double displayMaximum,
                                                 bool hasDisplayRange, const wxString& unit,
                                                 const wxString& minimumText, const wxString& maximumText,
                                                 bool integerValues, double step, int scaleDivisions)
{
    // Callers without their own display range pass minimum and maximum a second time, so the
    // display fields always hold a range.
    auto definition = std::make_unique<SliderDefinition>();
    definition->name = name;
    definition->label = Localize(label);
    definition->unit = Localize(unit);
    definition->minimum = minimum;
    definition->maximum = maximum;
    definition->displayMinimum = displayMinimum;
    definition->displayMaximum = displayMaximum;
    definition->hasDisplayRange = hasDisplayRange;
    definition->minimumText = Localize(minimumText);
    definition->maximumText = Localize(maximumText);
    definition->integerValues = integerValues;
    definition->step = step;
    definition->scaleDivisions = scaleDivisions;
    return definition;
}
} // namespace

SliderDefinition& GetSizeSliderDefinition()
{
    // A function-local static is built on the first call only, and every caller shares this one
    // object. Edits through the returned reference are seen by all registries.
    static SliderDefinition size = MakeSizeDefinition();
    return size;
}

void SetSizeDefinitionMaximum(double value)
{
    SliderDefinition& size = GetSizeSliderDefinition();
    // Real and display maximum move together, while the minimum stays 0.01. For example, passing
    // 2.0 makes every later GetByIndex(-1) or GetByName("size") report 0.01 to 2.0.
    size.maximum = size.displayMaximum = value;
}

SliderDefinitionRegistry::SliderDefinitionRegistry(const wxString& name, const wxString& caption)
    : name(name), caption(caption)
{
    // Pre-sizes the name index for 100 entries; more can still be added.
    indexByName.reserve(100);
}

int SliderDefinitionRegistry::Append(std::unique_ptr<SliderDefinition> definition)
{
    // The count is taken before push_back, so it equals the new entry's position: the first Append
    // gets 0 and the third gets 2. A repeated name repoints the map at the newer definition, while
    // the older one stays reachable by its index.
    const int index = GetCount();
    indexByName[definition->name] = index;
    definitions.push_back(std::move(definition));
    return index;
}

int SliderDefinitionRegistry::Add(const wxString& name, const wxString& abbreviation, const wxString& label,
                                  double minimum, double maximum, const wxString& unit,
                                  const wxString& minimumText, const wxString& maximumText,
                                  bool integerValues, double step, int scaleDivisions)
{
    // No display range: minimum and maximum serve as the display bounds, and hasDisplayRange is
    // false.
    auto definition = MakeDefinition(name, label, minimum, maximum, minimum, maximum, false, unit,
                                     minimumText, maximumText, integerValues, step, scaleDivisions);
    // MakeDefinition does not set the abbreviation, so it is localized and set here. The icon
    // keeps its default.
    definition->abbreviation = Localize(abbreviation);
    return Append(std::move(definition));
}

int SliderDefinitionRegistry::Add(const wxString& name, const wxString& abbreviation, const wxString& label,
                                  double minimum, double maximum, double displayMinimum,
                                  double displayMaximum, const wxString& unit, const wxString& minimumText,
                                  const wxString& maximumText, bool integerValues, double step,
                                  int scaleDivisions)
{
    // Separate display bounds are stored with hasDisplayRange true; the real range still limits
    // minimum and maximum.
    auto definition = MakeDefinition(name, label, minimum, maximum, displayMinimum, displayMaximum, true,
                                     unit, minimumText, maximumText, integerValues, step, scaleDivisions);
    definition->abbreviation = Localize(abbreviation);
    return Append(std::move(definition));
}

int SliderDefinitionRegistry::Add(const wxString& name, const wxBitmap& icon, const wxString& label,
                                  double minimum, double maximum, const wxString& unit,
                                  const wxString& minimumText, const wxString& maximumText,
                                  bool integerValues, double step, int scaleDivisions)
{
    auto definition = MakeDefinition(name, label, minimum, maximum, minimum, maximum, false, unit,
                                     minimumText, maximumText, integerValues, step, scaleDivisions);
    // The icon is stored as given and the abbreviation stays empty.
    definition->icon = icon;
    return Append(std::move(definition));
}

int SliderDefinitionRegistry::Add(const wxString& name, const wxBitmap& icon, const wxString& label,
                                  double minimum, double maximum, double displayMinimum,
                                  double displayMaximum, const wxString& unit, const wxString& minimumText,
                                  const wxString& maximumText, bool integerValues, double step,
                                  int scaleDivisions)
{
    auto definition = MakeDefinition(name, label, minimum, maximum, displayMinimum, displayMaximum, true,
                                     unit, minimumText, maximumText, integerValues, step, scaleDivisions);
    definition->icon = icon;
    return Append(std::move(definition));
}

SliderDefinition* SliderDefinitionRegistry::GetByIndex(int index) const
{
    // -1 always means the size definition and never a list entry. Other negative indices and any
    // index at or past the count give null.
    if (index == -1)
        return &GetSizeSliderDefinition();
    if (index < 0 || index >= GetCount())
        return nullptr;
    return definitions[index].get();
}

SliderDefinition* SliderDefinitionRegistry::GetByName(const wxString& name) const
{
    // Checked before the map, so a definition registered under "size" can be reached only by its
    // index.
    if (name == "size")
        return &GetSizeSliderDefinition();
    const auto found = indexByName.find(name);
    // Unknown names give null through the end() check.
    return found == indexByName.end() ? nullptr : GetByIndex(found->second);
}
