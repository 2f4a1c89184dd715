/*
 * Checks SelectLocalizationLanguage against the program's table and against hand-written tables,
 * and checks SelectConfiguredLanguage reading the language and region keys, with their defaults,
 * from a configuration.
 */
#include "widgets/loc/LanguageSelection.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/sstream.h>

namespace
{
// The selection as "language:region:variant".
bool Select(const char* language, const char* region, const char* table, wxString& selection)
{
    wxString selectedLanguage, selectedRegion, selectedVariant;
    const bool exact = SelectLocalizationLanguage(language, region, table, selectedLanguage, selectedRegion,
                                                  selectedVariant);
    // Joins the three outputs with colons, so one string comparison checks them all.
    selection = selectedLanguage + ":" + selectedRegion + ":" + selectedVariant;
    return exact;
}
} // namespace

TEST(LanguageSelection, TableEntriesChooseLanguageRegionAndVariant)
{
    struct Case
    {
        const char* language;
        const char* region;
        const char* table;
        const char* selected;
        bool exact;
    };
    // Entries are split at semicolons into colon-separated fields, with empty fields skipped, so
    // fr:ca:fr:fr:qc matches fr and ca and selects fr, fr, qc. An entry with only four fields is
    // passed over. Matching is case-sensitive, an empty table falls back to en:us:us, and a match
    // counts as exact only when both language and region match.
    const Case cases[] = {
        {"en", "gb", kApplicationLanguageTable, "en:us:en", true},
        {"en", "uk", kApplicationLanguageTable, "en:us:en", true},
        {"en", "us", kApplicationLanguageTable, "en:us:us", true},
        {"de", "de", kApplicationLanguageTable, "de:de:de", true},
        {"ja", "jp", kApplicationLanguageTable, "ja:jp:jp", true},
        // The language alone matched: the last such entry's first, second and fifth fields.
        {"en", "au", kApplicationLanguageTable, "en:us:us", false},
        {"de", "at", kApplicationLanguageTable, "de:de:de", false},
        {"it", "it", kApplicationLanguageTable, "en:us:us", false},
        {"EN", "US", kApplicationLanguageTable, "en:us:us", false},
        {"", "", kApplicationLanguageTable, "en:us:us", false},
        {"en", "us", "", "en:us:us", true},
        {"fr", "ca", "", "en:us:us", false},
        {"fr", "ca", ";;fr:ca:fr:fr:qc;;", "fr:fr:qc", true},
        {"fr", "ca", "fr:::ca:fr:fr:qc", "fr:fr:qc", true},
        {"fr", "ca", "fr:ca:fr:fr;fr:ca:de:de:de", "de:de:de", true},
        {"fr", "ca", "fr:be:fr:fr:be;fr:ch:fr:fr:ch", "fr:ch:ch", false},
    };
    for (const Case& c : cases)
    {
        wxString selected;
        EXPECT_EQ(Select(c.language, c.region, c.table, selected), c.exact) << c.language << ":" << c.region;
        EXPECT_EQ(selected, c.selected) << c.language << ":" << c.region << " in " << c.table;
    }
}

// A missing language reads as en, since region gb alone selects the en entry. A language not in
// the table, such as it, falls back to en:us:us.
TEST(LanguageSelection, ConfiguredLanguageAndRegionAreReadWithDefaults)
{
    struct Case
    {
        const char* configuration;
        const char* selected;
    };
    const Case cases[] = {
        {"", "en:us:us"},
        {"language=de\nregion=de\n", "de:de:de"},
        {"region=gb\n", "en:us:en"},
        {"language=ja\n", "ja:jp:jp"},
        {"language=fr\nregion=be\n", "fr:fr:fr"},
        {"language=it\nregion=it\n", "en:us:us"},
    };
    for (const Case& c : cases)
    {
        wxStringInputStream stream(c.configuration);
        wxFileConfig config(stream);
        config.SetExpandEnvVars(false); // as the program reads its configuration
        const LanguageChoice choice = SelectConfiguredLanguage(config);
        EXPECT_EQ(choice.language + ":" + choice.region + ":" + choice.variant, c.selected)
            << c.configuration;
    }
}
