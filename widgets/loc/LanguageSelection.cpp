/*
 * Maps a configured language and region to the language, region and variant used for localization.
 * The mapping is a table of colon-separated entries. SelectConfiguredLanguage reads the two
 * settings from the configuration and passes them to SelectLocalizationLanguage together with the
 * application's table.
 */
#include "widgets/loc/LanguageSelection.h"

#include <wx/confbase.h>
#include <wx/tokenzr.h>

#include <vector>

namespace
{
constexpr int kEntryFields = 5;

// Runs of separators count as one.
std::vector<wxString> Split(const wxString& text, const char* separator)
{
    std::vector<wxString> tokens;
    // wxTOKEN_STRTOK drops empty tokens, so leading, trailing or doubled separators add no
    // entries.
    wxStringTokenizer tokenizer(text, separator, wxTOKEN_STRTOK);
    while (tokenizer.HasMoreTokens())
        tokens.push_back(tokenizer.GetNextToken());
    return tokens;
}
} // namespace

bool SelectLocalizationLanguage(const wxString& language, const wxString& region, const wxString& table,
                                wxString& selectedLanguage, wxString& selectedRegion,
                                wxString& selectedVariant)
{
    // The defaults are set first so the outputs hold values when no entry has the language.
    selectedLanguage = "en";
    selectedRegion = "us";
    selectedVariant = "us";
    for (const wxString& entry : Split(table.empty() ? wxString("en:us:en:us:us") : table, ";"))
    {
        const std::vector<wxString> fields = Split(entry, ":");
        // Entries with fewer than five fields are skipped and extra fields are ignored. The
        // language must match exactly, case included.
        if (fields.size() < kEntryFields || fields[0] != language)
            continue;
        if (fields[1] == region)
        {
            selectedLanguage = fields[2];
            selectedRegion = fields[3];
            selectedVariant = fields[4];
            return true;
        }
        // On a match of language alone, the configured language and region are kept with the
        // entry's variant, and a later such entry overwrites them. With the application table,
        // "en" and "ca" give "en", "us", "us" from the last "en" entry.
        selectedLanguage = fields[0];
        selectedRegion = fields[1];
        selectedVariant = fields[4];
    }
    return false;
}

LanguageChoice SelectConfiguredLanguage(const wxConfigBase& config)
{
    LanguageChoice choice;
    // Whether both parts matched is not kept. The choice holds the fallback values either way.
    SelectLocalizationLanguage(config.Read("language", "en"), config.Read("region", "us"),
                               kApplicationLanguageTable, choice.language, choice.region, choice.variant);
    return choice;
}
