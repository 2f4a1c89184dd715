#pragma once

#include <wx/string.h>

// The text table in the configured language: files in the data folder's "loc" first, then the
// built-in texts. Needs the configuration installed.
void LoadLocalisation(const wxString& dataDirectory);
void ReleaseLocalisation();
