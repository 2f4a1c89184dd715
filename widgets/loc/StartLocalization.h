#pragma once

#include <wx/string.h>

class wxConfigBase;

// Start-up of the text table: chooses the language from the configuration, creates the table with
// lengths in millimetres and fills it, first wins: "loc/DADOdov.loc" (prefix "@RIRHost") and
// "loc/CommonCtrl.loc" (prefix "@CommonCtrl") in the executable's folder when they exist, then the
// application's built-in text from its first "<" (prefix "@RIRHost"), then the widget library's own.
void StartLocalization(const wxConfigBase& config, const wxString& executableFolder, const char* hostText);
