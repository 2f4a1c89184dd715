#pragma once

#include <string>

#include <wx/arrstr.h>
#include <wx/string.h>

// Appends to names the filter names of a filter list file, in document order: one per "param"
// of the groups of every "tab" of the first "twirler" of the start element. With the interface
// language "ja" a start element "localization" whose first child names another language gives
// way to its next sibling. False, appending nothing, when the file is missing or malformed or no
// "twirler" is found.
bool ReadFilterListNames(const wxString& path, const wxString& language, wxArrayString& names);
// The same for the file's text.
bool ParseFilterListNames(const std::string& text, const wxString& language, wxArrayString& names);
