#pragma once

#include <wx/string.h>

class wxConfigBase;

// Entries "configured language:configured region:language:region:variant", separated by ";".
inline constexpr const char* kApplicationLanguageTable =
    "en:uk:en:us:en;en:gb:en:us:en;en:en:en:us:en;en:us:en:us:us;de:de:de:de:de;es:es:es:es:es;"
    "fr:fr:fr:fr:fr;ja:jp:ja:jp:jp";

// Picks the language, region and variant for the configured language and region from the table
// (empty: "en:us:en:us:us"). True on an entry matching both; else the last entry for the language,
// or "en", "us", "us" when there is none.
bool SelectLocalizationLanguage(const wxString& language, const wxString& region, const wxString& table,
                                wxString& selectedLanguage, wxString& selectedRegion,
                                wxString& selectedVariant);

struct LanguageChoice
{
    wxString language;
    wxString region;
    wxString variant;
};

// The choice for the configuration's "language" (default "en") and "region" (default "us"),
// read from the configuration's current path, through the application's table.
LanguageChoice SelectConfiguredLanguage(const wxConfigBase& config);
