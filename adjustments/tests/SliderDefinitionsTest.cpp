/*
 * Tests the control-point registry's lookups, row contents, translation, shared size definition
 * and rebuild, and the registry class's own Add. The registry, the text table and the size
 * definition are all process-wide, so the fixture clears them after each test. The last test
 * builds its own registry and uses none of these globals.
 */
#include <gtest/gtest.h>

#include "adjustments/SliderDefinitions.h"
#include "widgets/loc/Localize.h"

namespace
{
// Every test starts without a registry, a text table or a changed size maximum.
class SliderDefinitionsTest : public testing::Test
{
protected:
    // The size definition outlives the registry. Its maximum is put back to the default of 1.0
    // because SizeDefinitionFollowsItsMaximum leaves it at 0.
    void TearDown() override
    {
        DestroySliderDefinitions();
        DestroyLocalization();
        SetSizeDefinitionMaximum(1.0);
    }
};

using Marks = std::vector<int>;
// The marks of every percentage adjustment except Shadow, which starts at 0.
const Marks percentMarks = {-100, -75, -50, -25, -10, 0, 10, 25, 50, 75, 100};

TEST_F(SliderDefinitionsTest, LooksUpByIndexAndName)
{
    const SliderDefinitionRegistry* registry = GetSliderDefinitions();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->GetName(), "bv.orrery");
    EXPECT_EQ(registry->GetCaption(), "");
    EXPECT_EQ(registry->GetCount(), 10);
    EXPECT_EQ(registry->GetShortSetCount(), 4);

    // Index -1 gives the shared size definition, which is not one of the ten counted entries.
    const SliderDefinition* size = registry->GetByIndex(-1);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->name, "size");

    struct Lookup
    {
        const char* name; // or null to look up by index
        int index;
        const SliderDefinition* expected;
    };
    // An entry with a name looks up by name, and an entry without one looks up by index. "Size"
    // and "structure" fail because name lookup is case sensitive. 10 is one past the last index,
    // and -2 is None.
    const Lookup lookups[] = {
        {"size", 0, size},
        {"Size", 0, nullptr},
        {"structure", 0, nullptr},
        {"Structure", 0, registry->GetByIndex(3)},
        {"hue", 0, registry->GetByIndex(9)},
        {"", 0, nullptr},
        {nullptr, 10, nullptr},
        {nullptr, -2, nullptr},
        {nullptr, 0, registry->GetByName("brightness")},
    };
    for (const Lookup& lookup : lookups)
    {
        const SliderDefinition* found =
            lookup.name ? registry->GetByName(lookup.name) : registry->GetByIndex(lookup.index);
        // The name and index in the message show which entry failed.
        EXPECT_EQ(found, lookup.expected) << (lookup.name ? lookup.name : "") << " " << lookup.index;
    }
    ASSERT_NE(registry->GetByIndex(3), nullptr);
    EXPECT_EQ(registry->GetByIndex(3)->name, "Structure");
}

TEST_F(SliderDefinitionsTest, HoldsTheTenAdjustmentsWithTheirRangesAndMarks)
{
    struct Row
    {
        const char* name;
        const char* label;
        const char* abbreviation;
        const char* unit;
        double minimum, maximum;
        int scaleDivisions;
        Marks marks;
    };
    // Without a text table a key translates to its last part.
    const Row rows[] = {
        {"brightness", "Brightness", "BrightnessAbbrev", "%", -100, 100, 20, percentMarks},
        {"contrast", "Contrast", "ContrastAbbrev", "%", -100, 100, 20, percentMarks},
        {"saturation", "Saturation", "SaturationAbbrev", "%", -100, 100, 20, percentMarks},
        {"Structure", "Structure", "StructureAbbrev", "%", -100, 100, 20, percentMarks},
        {"Shadow", "FillLight", "FillLightAbbrev", "%", -100, 100, 20, {0, 10, 25, 50, 75, 100}},
        {"warmth", "Warmth", "WarmthAbbrev", "%", -100, 100, 20, percentMarks},
        {"red", "Red", "RedAbbrev", "%", -100, 100, 20, percentMarks},
        {"green", "Green", "GreenAbbrev", "%", -100, 100, 20, percentMarks},
        {"blue", "Blue", "BlueAbbrev", "%", -100, 100, 20, percentMarks},
        {"hue", "Hue", "HueAbbrev", "\u00b0", -180, 180, 18, {-180, -120, -60, 0, 60, 120, 180}},
    };
    const SliderDefinitionRegistry* registry = GetSliderDefinitions();
    // Asserting the count first keeps rows[index] within the array.
    ASSERT_EQ(registry->GetCount(), static_cast<int>(std::size(rows)));
    for (int index = 0; index < registry->GetCount(); ++index)
    {
        const Row& row = rows[index];
        // The index stays below the count, so the lookup is not null.
        const SliderDefinition& definition = *registry->GetByIndex(index);
        EXPECT_EQ(definition.name, row.name);
        EXPECT_EQ(definition.label, row.label) << row.name;
        EXPECT_EQ(definition.abbreviation, row.abbreviation) << row.name;
        EXPECT_EQ(definition.unit, wxString::FromUTF8(row.unit)) << row.name;
        // These rows use the abbreviation overload, so no icon is valid.
        EXPECT_FALSE(definition.icon.IsOk()) << row.name;
        EXPECT_EQ(definition.minimum, row.minimum) << row.name;
        EXPECT_EQ(definition.maximum, row.maximum) << row.name;
        // With no display range given, the display bounds equal the value range.
        EXPECT_EQ(definition.displayMinimum, row.minimum) << row.name;
        EXPECT_EQ(definition.displayMaximum, row.maximum) << row.name;
        EXPECT_FALSE(definition.hasDisplayRange) << row.name;
        EXPECT_EQ(definition.minimumText, "") << row.name;
        EXPECT_EQ(definition.maximumText, "") << row.name;
        EXPECT_TRUE(definition.integerValues) << row.name;
        EXPECT_EQ(definition.step, 1.0) << row.name;
        EXPECT_EQ(definition.scaleDivisions, row.scaleDivisions) << row.name;
        EXPECT_EQ(definition.marks, row.marks) << row.name;
    }
}

TEST_F(SliderDefinitionsTest, TranslatesLabelsFromTheTextTable)
{
    CreateLocalization("de", "de", "", true);
    // The table is loaded under the "@RIRHost" prefix, so its nested keys answer
    // "@RIRHost.Toolbar.ControlPoints.FillLight". It is loaded before the registry is built, which
    // is when labels are translated.
    LoadLocalizationText(R"(<localization><key name="Toolbar"><key name="ControlPoints">
      <key name="FillLight"><language regioncode="de:de">Aufhellen</language></key>
      <key name="FillLightAbbrev"><language regioncode="de:de">Au</language></key>
      </key></key></localization>)",
                         "@RIRHost");
    const SliderDefinition* shadow = GetSliderDefinitions()->GetByName("Shadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->label, "Aufhellen");
    EXPECT_EQ(shadow->abbreviation, "Au");
    // Only the shown texts are translated; the parameter name stays as it is.
    EXPECT_EQ(shadow->name, "Shadow");
}

TEST_F(SliderDefinitionsTest, SizeDefinitionFollowsItsMaximum)
{
    // "size" is answered before the registry's map is searched.
    const SliderDefinition* size = GetSliderDefinitions()->GetByName("size");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->minimum, 0.01);
    EXPECT_EQ(size->maximum, 1.0);
    EXPECT_EQ(size->step, 0.0);
    EXPECT_EQ(size->scaleDivisions, 10);
    EXPECT_EQ(size->marks, (Marks{0, 20, 40, 60, 80, 100}));
    EXPECT_EQ(size->unit, "");

    // The pointer taken above sees each new maximum, because it points to the shared static. The
    // minimum stays at 0.01 even when the maximum falls to 0.
    for (double maximum : {1800.0, 0.0})
    {
        SetSizeDefinitionMaximum(maximum);
        EXPECT_EQ(size->minimum, 0.01);
        EXPECT_EQ(size->displayMinimum, 0.01);
        EXPECT_EQ(size->maximum, maximum);
        EXPECT_EQ(size->displayMaximum, maximum);
    }
}

TEST_F(SliderDefinitionsTest, BuildsOneRegistryAndFillsItsMarksOnce)
{
    SliderDefinitionRegistry* first = GetSliderDefinitions();
    // A second call returns the same registry instead of building another.
    EXPECT_EQ(GetSliderDefinitions(), first);
    EXPECT_EQ(first->GetCount(), 10);
    EXPECT_EQ(first->GetByIndex(0)->marks, percentMarks);

    DestroySliderDefinitions();
    // After the reset, a new registry is built with ten entries, not twenty.
    EXPECT_EQ(GetSliderDefinitions()->GetCount(), 10);
}

// A standalone registry with no text table loaded. "@Set.Am" therefore becomes its last part "Am",
// while "high" has no "@" and stays as it is.
TEST(SliderDefinitionRegistryTest, AddTranslatesTextsAndKeepsADuplicateNameReachableByIndex)
{
    SliderDefinitionRegistry registry("set", "caption");
    EXPECT_EQ(registry.Add("amount", "@Set.Am", "@Set.Amount", 0, 10, "@Set.Unit", "@Set.Lo", "high", false,
                           0.5, 5),
              0);
    // The thirteen-argument call chooses the overload with a display range.
    EXPECT_EQ(registry.Add("amount", "Am", "Amount", -5, 5, -2, 2, "%", "", "", true, 1.0, 10), 1);

    const SliderDefinition* first = registry.GetByIndex(0);
    EXPECT_EQ(first->abbreviation, "Am");
    EXPECT_EQ(first->label, "Amount");
    EXPECT_EQ(first->unit, "Unit");
    EXPECT_EQ(first->minimumText, "Lo");
    EXPECT_EQ(first->maximumText, "high");
    EXPECT_FALSE(first->hasDisplayRange);

    // The duplicate name finds the later definition, while the earlier one stays at index 0.
    const SliderDefinition* second = registry.GetByName("amount");
    EXPECT_EQ(second, registry.GetByIndex(1));
    EXPECT_TRUE(second->hasDisplayRange);
    EXPECT_EQ(second->displayMinimum, -2);
    EXPECT_EQ(second->displayMaximum, 2);
    EXPECT_EQ(registry.GetCaption(), "caption");
}
} // namespace
