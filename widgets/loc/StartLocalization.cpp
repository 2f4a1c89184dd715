/*
 * Builds the text table at start-up with lengths always in millimetres. Texts already in the table
 * stay, so the order of loading matters. Files in the executable's "loc" folder therefore win over
 * the host's built-in text and the widget library's texts for the same keys.
 */
#include "widgets/loc/StartLocalization.h"

#include "widgets/loc/CommonCtrlTexts.h"
#include "widgets/loc/LanguageSelection.h"
#include "widgets/loc/Localize.h"

#include <wx/filename.h>

#include <cstring>

namespace
{
void LoadFileIfPresent(const wxString& executableFolder, const wxString& name, const wxString& prefix)
{
    wxFileName file(executableFolder, name);
    // The file is looked for in a "loc" subfolder of executableFolder, not in the folder itself.
    file.AppendDir("loc");
    if (file.FileExists())
        LoadLocalizationFile(file.GetFullPath(), prefix);
}
} // namespace

void StartLocalization(const wxConfigBase& config, const wxString& executableFolder, const char* hostText)
{
    const LanguageChoice choice = SelectConfiguredLanguage(config);
    CreateLocalization(choice.language, choice.region, choice.variant, true);
    LoadFileIfPresent(executableFolder, "DADOdov.loc", "@RIRHost");
    LoadFileIfPresent(executableFolder, "CommonCtrl.loc", "@CommonCtrl");
    if (hostText)
        if (const char* start = std::strchr(hostText, '<'))
            LoadLocalizationText(start, "@RIRHost");
    LoadLocalizationText(CommonCtrlLocalizationText(), "@CommonCtrl");
}
