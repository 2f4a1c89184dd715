#pragma once

#include <string_view>

#include <wx/string.h>

// The process-wide text table. The application creates it once at start-up, fills it, and destroys
// it at shut-down after the windows; in between it is only read, on the GUI thread.

// Creates the table unless one exists. Keeps the first two bytes of language and region; the
// variant code becomes the language when the variant is empty.
void CreateLocalization(const wxString& language, const wxString& region, const wxString& variant,
                        bool metric);
void DestroyLocalization();

// Enters a .loc document under the prefix ("@CommonCtrl"); nothing without a table. A text that is
// already in the table stays, so what is loaded first wins.
void LoadLocalizationText(const char* text, const char* prefix);
void LoadLocalizationText(const char* text, const wxString& prefix);
// Reads a .loc file, as it is named, from its first "<"; a faulty file loads nothing and is reported
// on the standard error stream.
void LoadLocalizationFile(const wxString& path, const wxString& prefix);

// The text for a key such as "@CommonCtrl.DialogButtons.OK.Label"; other text passes unchanged.
// Without a table, the part of the key after its last ".".
wxString Localize(const char* key);
wxString Localize(const wxString& key);

// "en" without a table.
wxString GetLocalizationLanguage();
// The variant code handed to the web help and the update checker.
wxString GetLocalizationVariant();
